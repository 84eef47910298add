#include "solver/finite_values.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/run_error.h"
#include "stiffness/element_stiffness.h"

namespace slab {

namespace {

// The first joint whose entry is not finite, or 0.
template <class Vector>
int firstJointNotFinite(const Vector& values, int equationCount) {
  for (int equation = 1; equation <= equationCount; ++equation) {
    if (!std::isfinite(static_cast<double>(values(equation)))) return (equation + 2) / 3;
  }
  return 0;
}

}  // namespace

void requireFiniteStiffness(const SlabModel& model) {
  const double rf = computeRigidityFactor(model);
  const ElementStiffness s = formElementStiffness(model);
  const double limit = std::numeric_limits<double>::max() / 4;
  bool finite = std::isfinite(rf);
  for (int i = 1; finite && i <= 12; ++i) {
    for (int j = 1; finite && j <= 12; ++j) {
      const double entry = s(i, j) * rf;
      finite = std::isfinite(entry) && std::fabs(entry) <= limit;
    }
  }
  if (!finite) {
    throw RunError(
        "the plate stiffness overflows (not a finite number): the grid spacings, thickness or "
        "modulus are too large, or too far apart, to analyse");
  }
}

void requireFiniteLoads(const SlabModel& model, int loadCaseNumber) {
  if (const int joint = firstJointNotFinite(model.loadVector, model.equationCount)) {
    throw RunError("the loads of load case " + std::to_string(loadCaseNumber) +
                   " overflow (not a finite number at joint " + std::to_string(joint) +
                   "): the loads or the grid spacings are too large");
  }
}

void requireFiniteDisplacements(const SlabModel& model, int loadCaseNumber) {
  if (const int joint = firstJointNotFinite(model.displacementVector, model.equationCount)) {
    throw RunError("the displacements of load case " + std::to_string(loadCaseNumber) +
                   " overflow (not a finite number at joint " + std::to_string(joint) +
                   "): the loads are too large for the slab's stiffness");
  }
}

}  // namespace slab
