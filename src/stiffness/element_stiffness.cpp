#include "stiffness/element_stiffness.h"

namespace slab {

namespace {

// Where each of the 21 distinct terms stands in the 12 x 12 matrix: entry k
// means +s_k, -k means -s_k, 0 a zero coupling (thetaX with thetaY of another
// corner). Only the lower triangle is read; the upper one is the mirror image
// and is kept so that the table reads as the whole matrix.
constexpr int kLayout[12][12] = {
    {1, -2, 3, 4, 0, 5, 6, 0, -7, 8, 0, -9},
    {-2, 10, -11, 0, 12, 13, 0, 14, 15, 0, 16, -17},
    {3, -11, 21, 5, -13, 18, 7, -15, 19, 9, -17, 20},
    {4, 0, 5, 1, 2, 3, 8, 0, -9, 6, 0, -7},
    {0, 12, -13, 2, 10, 11, 0, 16, 17, 0, 14, -15},
    {5, 13, 18, 3, 11, 21, 9, 17, 20, 7, 15, 19},
    {6, 0, 7, 8, 0, 9, 1, -2, -3, 4, 0, -5},
    {0, 14, -15, 0, 16, 17, -2, 10, 11, 0, 12, -13},
    {-7, 15, 19, -9, 17, 20, -3, 11, 21, -5, 13, 18},
    {8, 0, 9, 6, 0, 7, 4, 0, -5, 1, 2, -3},
    {0, 16, -17, 0, 14, 15, 0, 12, 13, 2, 10, -11},
    {-9, -17, 20, -7, -15, 19, -5, -13, 18, -3, -11, 21},
};

constexpr bool layoutIsSymmetric() {
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      if (kLayout[i][j] != kLayout[j][i]) return false;
    }
  }
  return true;
}
static_assert(layoutIsSymmetric(), "the two triangles of the layout must mirror each other");

}  // namespace

ElementStiffness formElementStiffness(double a, double b, double nu) {
  // Aspect ratios and the Poisson combinations of the closed form.
  const double p = a / b;
  const double q = b / a;
  const double pp = (1.0 - nu) * p;
  const double qp = (1.0 - nu) * q;
  const double c1 = 4.0 * nu + 1.0;
  const double c2 = 1.0 - nu;
  const double c3 = 14.0 - 4.0 * nu;
  const double aa = a * a;
  const double bb = b * b;
  const double ab60 = (60.0 * a) * b;

  std::array<double, 22> s{};  // s[1] .. s[21]; s[0] is the zero coupling
  // thetaX blocks: same corner, along a horizontal side, diagonal, along a
  // vertical side.
  s[1] = p / 9.0 + qp / 45.0;
  s[2] = nu / 12.0;
  s[3] = p / (6.0 * b) + c1 / (60.0 * a);
  s[4] = p / 18.0 - qp / 45.0;
  s[5] = p / (12.0 * b) - c1 / (60.0 * a);
  s[6] = p / 36.0 + qp / 180.0;
  s[7] = p / (12.0 * b) - c2 / (60.0 * a);
  s[8] = p / 18.0 - qp / 180.0;
  s[9] = p / (6.0 * b) + c2 / (60.0 * a);
  // thetaY blocks, in the same order.
  s[10] = q / 9.0 + pp / 45.0;
  s[11] = q / (6.0 * a) + c1 / (60.0 * b);
  s[12] = q / 18.0 - pp / 180.0;
  s[13] = q / (6.0 * a) + c2 / (60.0 * b);
  s[14] = q / 36.0 + pp / 180.0;
  s[15] = q / (12.0 * a) - c2 / (60.0 * b);
  s[16] = q / 18.0 - pp / 45.0;
  s[17] = q / (12.0 * a) - c1 / (60.0 * b);
  // deflZ with deflZ: along a horizontal side, diagonal, along a vertical
  // side, same corner.
  s[18] = -q / (3.0 * aa) + (p / (6.0 * bb) - c3 / ab60);
  s[19] = -q / (6.0 * aa) - p / (6.0 * bb) + c3 / ab60;
  s[20] = -p / (3.0 * bb) + (q / (6.0 * aa) - c3 / ab60);
  s[21] = q / (3.0 * aa) + p / (3.0 * bb) + c3 / ab60;

  ElementStiffness k;
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= i; ++j) {
      const int term = kLayout[i - 1][j - 1];
      k(i, j) = term < 0 ? -s[static_cast<std::size_t>(-term)] : s[static_cast<std::size_t>(term)];
    }
  }
  // The upper triangle is a copy, so the matrix is symmetric bit for bit.
  for (int i = 1; i <= 11; ++i) {
    for (int j = i + 1; j <= 12; ++j) k(i, j) = k(j, i);
  }
  return k;
}

ElementStiffness formElementStiffness(const SlabModel& model) {
  return formElementStiffness(static_cast<double>(model.horizontalSpacing),
                              static_cast<double>(model.verticalSpacing),
                              static_cast<double>(model.poissonRatio));
}

double computeRigidityFactor(const SlabModel& model) {
  const double t = model.thickness;
  const double nu = model.poissonRatio;
  const double e = model.elasticModulus;
  return (((t * t) * t) / (1.0 - nu * nu)) * e;
}

std::array<int, 12> elementEquations(const SlabModel& model, int plate) {
  std::array<int, 12> equations{};
  for (int corner = 1; corner <= 4; ++corner) {
    const int joint = model.plateTable(plate, corner);
    for (int n = 1; n <= 3; ++n) {
      equations[static_cast<std::size_t>(3 * (corner - 1) + n - 1)] = 3 * joint - 3 + n;
    }
  }
  return equations;
}

}  // namespace slab
