#include "model/input_reader.h"

namespace slab {}  // namespace slab
