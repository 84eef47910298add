// Numbering of joints, plates and equations, the plate table and the array
// sizes. Joint of grid row r (1 = bottom) and column c (1 = left) is
// (r - 1) * NC + c; plates run across, then up; plate corners go
// counterclockwise from the upper right.
#pragma once

#include "model/slab_model.h"

namespace slab {

// jointCount, equationCount, plate counts, the equation order of the band
// (equationOrderFor) and its bandWidth from the grid lines.
void deriveCounts(SlabModel& model);

// The factorisation costs about equationCount x bandWidth^2 / 2
// multiply-subtracts and the band equationCount x bandWidth doubles. Up to
// this much band work (equations x band width^2) the band keeps the
// program's numbering, so every grid up to it is factored and solved exactly
// as written, bit for bit: a third of a second on one core and at most
// 87 MiB of band for any legal grid. Above it, a grid whose band up the
// columns is narrower is solved in that order (solving in another order
// rounds differently in the last bits).
inline constexpr double kAcrossRowsWorkLimit = 4e9;

// kUpColumns when the band across the rows (3 columns + 6 wide) is worth more
// than kAcrossRowsWorkLimit and the band up the columns (3 rows + 6) is
// narrower; kAcrossRows otherwise.
EquationOrder equationOrderFor(int rows, int columns);
int bandWidthFor(EquationOrder order, int rows, int columns);
// Sets the order and the bandWidth that goes with it (before the band is
// created); deriveCounts uses equationOrderFor, tests may choose.
void useEquationOrder(SlabModel& model, EquationOrder order);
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

// The row of the band that holds equation `equation` (numbered across the
// rows, 3 per joint). Up the columns, joint (r, c) is the ((c - 1) NR + r)th
// and keeps its three freedoms in the same order.
inline int bandEquation(const SlabModel& model, int equation) {
  if (model.equationOrder == EquationOrder::kAcrossRows) return equation;
  const int joint = (equation - 1) / 3;  // counted from 0, as the rest
  const int freedom = (equation - 1) % 3;
  const int row = joint / model.verticalLineCount;
  const int column = joint % model.verticalLineCount;
  return 3 * (column * model.horizontalLineCount + row) + freedom + 1;
}

}  // namespace slab
