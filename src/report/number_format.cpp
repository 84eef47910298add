#include "report/number_format.h"

namespace slab {}  // namespace slab
