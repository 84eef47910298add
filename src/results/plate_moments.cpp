#include "results/plate_moments.h"

namespace slab {}  // namespace slab
