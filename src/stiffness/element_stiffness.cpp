#include "stiffness/element_stiffness.h"

namespace slab {}  // namespace slab
