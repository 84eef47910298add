#include "report/dialogue.h"

namespace slab {}  // namespace slab
