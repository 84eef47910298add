#include "model/grid_model.h"

#include <new>

#include "platform/run_error.h"

namespace slab {

void deriveCounts(SlabModel& model) {
  const int nr = model.horizontalLineCount;
  const int nc = model.verticalLineCount;
  model.jointCount = nr * nc;
  model.equationCount = 3 * model.jointCount;
  model.plateRowCount = nr - 1;
  model.plateColumnCount = nc - 1;
  model.interiorRowCount = nr - 2;
  model.plateCount = model.plateColumnCount * model.plateRowCount;
  useEquationOrder(model, equationOrderFor(nr, nc));
}

EquationOrder equationOrderFor(int rows, int columns) {
  const double equations = 3.0 * rows * columns;
  const double acrossRows = bandWidthFor(EquationOrder::kAcrossRows, rows, columns);
  const double upColumns = bandWidthFor(EquationOrder::kUpColumns, rows, columns);
  const bool slow = equations * acrossRows * acrossRows > kAcrossRowsWorkLimit;
  return slow && upColumns < acrossRows ? EquationOrder::kUpColumns : EquationOrder::kAcrossRows;
}

int bandWidthFor(EquationOrder order, int rows, int columns) {
  // The widest coupling inside a plate: thetaX of its lower-left corner with
  // deflZ of its upper-right corner, 3 (NC + 1) + 2 equations apart across
  // the rows, 3 (NR + 1) + 2 up the columns.
  return order == EquationOrder::kAcrossRows ? 3 * columns + 6 : 3 * rows + 6;
}

void useEquationOrder(SlabModel& model, EquationOrder order) {
  model.equationOrder = order;
  model.bandWidth = bandWidthFor(order, model.horizontalLineCount, model.verticalLineCount);
}

void createArrays(SlabModel& model) {
  try {
    model.plateTable = OneBasedMatrix<int>(model.plateCount, 4);
    model.displacementVector = OneBased<double>(model.equationCount);
    model.loadVector = OneBased<float>(model.equationCount);
    model.restraintTable = OneBasedMatrix<int>(model.jointCount, 3);
    model.reactionVector = OneBased<double>(model.equationCount);
  } catch (const std::bad_alloc&) {
    throw RunError("not enough memory for the arrays of a grid of " +
                   std::to_string(model.jointCount) + " joints");
  }
}

void fillPlateTable(SlabModel& model) {
  const int nc = model.verticalLineCount;
  for (int i = 1; i <= model.plateRowCount; ++i) {
    for (int j = 1; j <= model.plateColumnCount; ++j) {
      const int plate = (i - 1) * model.plateColumnCount + j;
      const int upperRight = nc * i + j + 1;
      model.plateTable(plate, 1) = upperRight;
      model.plateTable(plate, 2) = upperRight - 1;
      model.plateTable(plate, 3) = upperRight - 1 - nc;
      model.plateTable(plate, 4) = upperRight - nc;
    }
  }
}

void createBandedStiffness(SlabModel& model) {
  try {
    model.bandedStiffness = OneBasedMatrix<double>(model.equationCount, model.bandWidth);
  } catch (const std::bad_alloc&) {
    throw RunError("not enough memory for the stiffness matrix (" +
                   std::to_string(model.equationCount) + " equations, band width " +
                   std::to_string(model.bandWidth) + ")");
  }
}

void convertSpacingsToInches(SlabModel& model) {
  model.horizontalSpacing = model.horizontalSpacing * 12.0f;
  model.verticalSpacing = model.verticalSpacing * 12.0f;
}

}  // namespace slab
