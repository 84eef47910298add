// The interactive run of `slab`: start-up screens, report destination, input
// data file, then the analysis phases and, per load case, the results
// dialogue. Returns the exit status: 0 normal end, 1 input error, end of
// input, a file or device that failed, 2 unstable structure.
#pragma once

#include "platform/console.h"

namespace slab {

int runSlabProgram(Console& console);

}  // namespace slab
