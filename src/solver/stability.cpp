// Whether the restraints hold the slab against moving as a rigid body.
//
// A rigid motion is w = c0 + c1 x + c2 y with thetaX = -c2 and thetaY = c1 at
// every joint. With x = (column - 1) a and y = (row - 1) b and the unknowns
// scaled to d1 = c1 a, d2 = c2 b (a, b > 0, so nothing is lost), every
// restrained freedom is a linear condition with small integer coefficients on
// (c0, d1, d2):
//   thetaX held:  d2 = 0                          -> (0, 0, 1)
//   thetaY held:  d1 = 0                          -> (0, 1, 0)
//   deflZ held:   c0 + (column - 1) d1 + (row - 1) d2 = 0 -> (1, column - 1, row - 1)
// A motion other than zero survives exactly when these vectors do not span
// three dimensions, which integer cross products and determinants decide
// without rounding.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/decomposition.h"

namespace slab {

namespace {

using Condition = std::array<std::int64_t, 3>;

Condition cross(const Condition& u, const Condition& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

std::int64_t dot(const Condition& u, const Condition& v) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

bool isZero(const Condition& u) { return u[0] == 0 && u[1] == 0 && u[2] == 0; }

}  // namespace

bool allowsRigidBodyMotion(const SlabModel& model) {
  const int nc = model.verticalLineCount;
  std::vector<Condition> conditions;
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    const std::int64_t row = (joint - 1) / nc + 1;
    const std::int64_t column = (joint - 1) % nc + 1;
    if (model.restraintTable(joint, 1) != 0) conditions.push_back({0, 0, 1});
    if (model.restraintTable(joint, 2) != 0) conditions.push_back({0, 1, 0});
    if (model.restraintTable(joint, 3) != 0) conditions.push_back({1, column - 1, row - 1});
  }
  // Grid indices stay below 2^15, so cross products stay below 2^31 and the
  // determinants below 2^48: no overflow.
  const Condition* first = nullptr;
  Condition normal{};  // first x second, once two independent conditions are found
  for (const Condition& c : conditions) {
    if (first == nullptr) {
      if (!isZero(c)) first = &c;
    } else if (isZero(normal)) {
      normal = cross(*first, c);
    } else if (dot(normal, c) != 0) {
      return false;  // three independent conditions: only the zero motion is left
    }
  }
  return true;
}

}  // namespace slab
