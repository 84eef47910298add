// The assembled, restrained stiffness band of a square slab with every edge
// pinned, built the way a run builds it, and a load vector for it: the
// matrices the benchmarks time.
#pragma once

#include "model/slab_model.h"

namespace slab::bench {

// grid x grid joints, 0.5 ft spacing, 8 in slab, E 3600 ksi, nu 0.2; a
// uniform load of 0.15 ksf and a point load near the middle.
SlabModel plateBand(int grid);

}  // namespace slab::bench
