#include "model/echo.h"

namespace slab {}  // namespace slab
