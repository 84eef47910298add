#include "solver/substitution.h"

namespace slab {}  // namespace slab
