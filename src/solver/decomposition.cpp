#include "solver/decomposition.h"

namespace slab {}  // namespace slab
