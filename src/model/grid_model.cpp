#include "model/grid_model.h"

namespace slab {}  // namespace slab
