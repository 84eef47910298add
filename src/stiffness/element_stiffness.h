// The 12 x 12 stiffness of the rectangular plate-bending element with three
// freedoms per corner (the non-conforming 12-term rectangle), in closed form,
// per unit rigidity factor E t^3 / (1 - nu^2). Element freedom 3(m-1)+n is
// freedom n (1 thetaX, 2 thetaY, 3 deflZ) of corner m, corners
// counterclockwise from the upper right. thetaX = -dw/dy, thetaY = +dw/dx.
#pragma once

#include <array>

#include "model/slab_model.h"

namespace slab {

class ElementStiffness {
 public:
  double& operator()(int i, int j) { return s_[i - 1][j - 1]; }
  double operator()(int i, int j) const { return s_[i - 1][j - 1]; }

 private:
  std::array<std::array<double, 12>, 12> s_{};
};

// a = horizontalSpacing, b = verticalSpacing (inches), nu = poissonRatio.
ElementStiffness formElementStiffness(double a, double b, double nu);
ElementStiffness formElementStiffness(const SlabModel& model);

// E t^3 / (1 - nu^2) in kip-inches.
double computeRigidityFactor(const SlabModel& model);

// Global equation numbers of the plate's 12 element freedoms.
std::array<int, 12> elementEquations(const SlabModel& model, int plate);

}  // namespace slab
