#include "solver/restraints.h"

#include "model/grid_model.h"

namespace slab {

void applyStiffnessRestraints(SlabModel& model) {
  OneBasedMatrix<double>& k = model.bandedStiffness;
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    for (int c = 1; c <= 3; ++c) {
      if (model.restraintTable(joint, c) == 0) continue;
      const int n = bandEquation(model, 3 * joint + c - 3);  // its row in the band
      int m = n;
      for (int j = 2; j <= model.bandWidth; ++j) {
        k(n, j) = 0.0;  // row n right of the diagonal
        m = m - 1;      // m = n - j + 1: column n above the diagonal
        if (m > 0) k(m, j) = 0.0;
      }
      k(n, 1) = 1.0;
    }
  }
}

void applyLoadRestraints(SlabModel& model) {
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    for (int c = 1; c <= 3; ++c) {
      if (model.restraintTable(joint, c) == 0) continue;
      const int n = 3 * joint + c - 3;
      // A load straight onto a support goes into the support: it starts the
      // reaction, negated, and never enters the solution.
      model.reactionVector(n) = -static_cast<double>(model.loadVector(n));
      model.loadVector(n) = 0.0f;
    }
  }
}

}  // namespace slab
