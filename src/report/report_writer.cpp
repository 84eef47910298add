#include "report/report_writer.h"

namespace slab {}  // namespace slab
