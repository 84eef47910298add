#include "model/model_reader.h"

namespace slab {}  // namespace slab
