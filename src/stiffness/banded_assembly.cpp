#include "stiffness/banded_assembly.h"

#include <cassert>

#include "stiffness/element_stiffness.h"

namespace slab {

void assembleStiffness(SlabModel& model) {
  OneBasedMatrix<double>& k = model.bandedStiffness;
  assert(k.rows() == model.equationCount && k.cols() == model.bandWidth);
  k.fill(0.0);
  const double rf = computeRigidityFactor(model);
  model.rigidityFactor = rf;
  const ElementStiffness s = formElementStiffness(model);
  for (int plate = 1; plate <= model.plateCount; ++plate) {
    const std::array<int, 12> e = elementEquations(model, plate);
    for (int i = 1; i <= 12; ++i) {
      const int row = e[static_cast<std::size_t>(i - 1)];
      for (int j = 1; j <= 12; ++j) {
        const int col = e[static_cast<std::size_t>(j - 1)];
        // Only the upper triangle is stored; the pair (j, i) supplies it
        // when row > col.
        if (row <= col) k(row, col - row + 1) += s(i, j) * rf;
      }
    }
  }
}

}  // namespace slab
