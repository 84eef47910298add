#include "stiffness/banded_assembly.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "model/grid_model.h"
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
    std::array<int, 12> b{};  // the band rows of those equations
    for (std::size_t m = 0; m < 12; ++m) b[m] = bandEquation(model, e[m]);
    for (int i = 1; i <= 12; ++i) {
      const std::size_t iu = static_cast<std::size_t>(i - 1);
      for (int j = 1; j <= 12; ++j) {
        const std::size_t ju = static_cast<std::size_t>(j - 1);
        // Only the upper triangle is stored; the pair (j, i) supplies it
        // when e[i] > e[j]. Up the columns the same term lands on the same
        // global entry, in its place there, so that band holds the very
        // same sums, only with rows and columns renumbered.
        if (e[iu] > e[ju]) continue;
        const int row = std::min(b[iu], b[ju]);
        const int col = std::max(b[iu], b[ju]);
        k(row, col - row + 1) += s(i, j) * rf;
      }
    }
  }
}

}  // namespace slab
