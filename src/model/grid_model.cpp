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
  // The widest coupling inside a plate: thetaX of its lower-left corner with
  // deflZ of its upper-right corner, 3 (NC + 1) + 2 equations apart.
  model.bandWidth = 3 * nc + 6;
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
