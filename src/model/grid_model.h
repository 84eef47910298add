// Numbering of joints, plates and equations, the plate table and the array
// sizes. Joint of grid row r (1 = bottom) and column c (1 = left) is
// (r - 1) * NC + c; plates run across, then up; plate corners go
// counterclockwise from the upper right.
#pragma once

#include "model/slab_model.h"

namespace slab {

// jointCount, equationCount, plate counts and bandWidth from the grid lines.
void deriveCounts(SlabModel& model);
// The plate table, restraint table and the three vectors, zero-filled.
// Throws RunError when the memory cannot be had.
void createArrays(SlabModel& model);
void fillPlateTable(SlabModel& model);
// The band storage, equationCount x bandWidth, zero-filled.
void createBandedStiffness(SlabModel& model);
// Both spacings from feet to inches (after the lengths are echoed).
void convertSpacingsToInches(SlabModel& model);

inline int jointNumber(const SlabModel& model, int row, int column) {
  return (row - 1) * model.verticalLineCount + column;
}

}  // namespace slab
