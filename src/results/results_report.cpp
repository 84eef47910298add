#include "results/results_report.h"

namespace slab {}  // namespace slab
