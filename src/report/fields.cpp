#include "report/fields.h"

namespace slab {}  // namespace slab
