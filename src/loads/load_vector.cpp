#include "loads/load_vector.h"

namespace slab {}  // namespace slab
