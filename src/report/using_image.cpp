#include "report/using_image.h"

namespace slab {}  // namespace slab
