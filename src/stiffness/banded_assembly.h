// The global stiffness of the whole slab in band storage: the upper triangle
// by rows, global entry (i, j >= i) at K(i, j - i + 1), the diagonal in
// column 1, with i and j the band rows of the equations (bandEquation: the
// equations themselves unless the grid is solved up the columns). Row i is
// therefore column i of the lower band in LAPACK's layout.
#pragma once

#include "model/slab_model.h"

namespace slab {

// Zeroes the band, sets model.rigidityFactor and adds every plate.
void assembleStiffness(SlabModel& model);

}  // namespace slab
