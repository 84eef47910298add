#include "supports/edge_restraints.h"

namespace slab {}  // namespace slab
