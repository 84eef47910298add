#include "solver/restraints.h"

namespace slab {}  // namespace slab
