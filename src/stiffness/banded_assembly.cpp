#include "stiffness/banded_assembly.h"

namespace slab {}  // namespace slab
