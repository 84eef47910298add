#include "results/reactions.h"

namespace slab {}  // namespace slab
