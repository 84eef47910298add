#include "stiffness/element_stiffness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/grid_model.h"

namespace slab {
namespace {

// The 12-term rectangle derived from scratch: w is a combination of the
// monomials 1, x, y, x^2, xy, y^2, x^3, x^2 y, x y^2, y^3, x^3 y, x y^3; the
// coefficients follow from the corner freedoms (thetaX = -w_y, thetaY = w_x,
// w) and the bending energy is integrated by Gauss quadrature, which is exact
// for these polynomials.
namespace polynomial_rectangle {

using Matrix = std::array<std::array<double, 12>, 12>;

constexpr int kPowers[12][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2},
                                {3, 0}, {2, 1}, {1, 2}, {0, 3}, {3, 1}, {1, 3}};

// d^(dx + dy) / dx^dx dy^dy of x^i y^j at (x, y).
double derivative(int k, int dx, int dy, double x, double y) {
  int i = kPowers[k][0];
  int j = kPowers[k][1];
  double factor = 1;
  for (int n = 0; n < dx; ++n) factor *= i--;
  for (int n = 0; n < dy; ++n) factor *= j--;
  if (i < 0 || j < 0) return 0;
  return factor * std::pow(x, i) * std::pow(y, j);
}

Matrix inverse(Matrix m) {
  Matrix inv{};
  for (int i = 0; i < 12; ++i) inv[i][i] = 1;
  for (int col = 0; col < 12; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 12; ++r) {
      if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
    }
    std::swap(m[col], m[pivot]);
    std::swap(inv[col], inv[pivot]);
    const double d = m[col][col];
    for (int c = 0; c < 12; ++c) {
      m[col][c] /= d;
      inv[col][c] /= d;
    }
    for (int r = 0; r < 12; ++r) {
      if (r == col) continue;
      const double f = m[r][col];
      for (int c = 0; c < 12; ++c) {
        m[r][c] -= f * m[col][c];
        inv[r][c] -= f * inv[col][c];
      }
    }
  }
  return inv;
}

// Stiffness for flexural rigidity D = 1/12, i.e. per unit E t^3 / (1 - nu^2).
Matrix stiffness(double a, double b, double nu) {
  const double xs[4] = {a, 0, 0, a};  // corners counterclockwise from upper right
  const double ys[4] = {b, b, 0, 0};
  Matrix c{};
  for (int m = 0; m < 4; ++m) {
    for (int k = 0; k < 12; ++k) {
      c[3 * m][k] = -derivative(k, 0, 1, xs[m], ys[m]);
      c[3 * m + 1][k] = derivative(k, 1, 0, xs[m], ys[m]);
      c[3 * m + 2][k] = derivative(k, 0, 0, xs[m], ys[m]);
    }
  }
  const Matrix ci = inverse(c);

  const double g[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
  const double gw[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  const double d = 1.0 / 12.0;
  Matrix h{};
  for (int gx = 0; gx < 3; ++gx) {
    for (int gy = 0; gy < 3; ++gy) {
      const double x = a * (1 + g[gx]) / 2;
      const double y = b * (1 + g[gy]) / 2;
      const double weight = gw[gx] * gw[gy] * a * b / 4;
      for (int k = 0; k < 12; ++k) {
        for (int l = 0; l < 12; ++l) {
          const double kxx = derivative(k, 2, 0, x, y), lxx = derivative(l, 2, 0, x, y);
          const double kyy = derivative(k, 0, 2, x, y), lyy = derivative(l, 0, 2, x, y);
          const double kxy = derivative(k, 1, 1, x, y), lxy = derivative(l, 1, 1, x, y);
          h[k][l] +=
              weight * d *
              (kxx * lxx + kyy * lyy + nu * (kxx * lyy + kyy * lxx) + 2 * (1 - nu) * kxy * lxy);
        }
      }
    }
  }
  Matrix result{};
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      for (int k = 0; k < 12; ++k) {
        for (int l = 0; l < 12; ++l) result[i][j] += ci[k][i] * h[k][l] * ci[l][j];
      }
    }
  }
  return result;
}

}  // namespace polynomial_rectangle

struct PlateCase {
  double a, b, nu;  // inches, inches, Poisson's ratio
};

constexpr PlateCase kPlates[] = {
    {60, 60, 0.3}, {60, 72, 0.2}, {30, 90, 0.0}, {120, 45, -0.4}, {7.5, 13, 0.49}};

TEST(ElementStiffness, MatchesThePolynomialRectangleDerivedFromItsEnergy) {
  for (const PlateCase& pc : kPlates) {
    SCOPED_TRACE(testing::Message() << "a=" << pc.a << " b=" << pc.b << " nu=" << pc.nu);
    const ElementStiffness s = formElementStiffness(pc.a, pc.b, pc.nu);
    const auto expected = polynomial_rectangle::stiffness(pc.a, pc.b, pc.nu);
    for (int i = 1; i <= 12; ++i) {
      for (int j = 1; j <= 12; ++j) {
        // Freedoms differ in units (rotations, inches): scale by the diagonals.
        const double scale = std::sqrt(expected[i - 1][i - 1] * expected[j - 1][j - 1]);
        EXPECT_NEAR(s(i, j), expected[i - 1][j - 1], 1e-10 * scale) << "entry " << i << "," << j;
      }
    }
  }
}

TEST(ElementStiffness, RigidBodyMotionsGiveNoForces) {
  for (const PlateCase& pc : kPlates) {
    SCOPED_TRACE(testing::Message() << "a=" << pc.a << " b=" << pc.b << " nu=" << pc.nu);
    const ElementStiffness s = formElementStiffness(pc.a, pc.b, pc.nu);
    const double xs[4] = {pc.a, 0, 0, pc.a};
    const double ys[4] = {pc.b, pc.b, 0, 0};
    // Translation; rotation about x (w = y, thetaX = -1); about y (w = x, thetaY = 1).
    std::array<std::array<double, 12>, 3> motions{};
    for (int m = 0; m < 4; ++m) {
      motions[0][3 * m + 2] = 1;
      motions[1][3 * m] = -1;
      motions[1][3 * m + 2] = ys[m];
      motions[2][3 * m + 1] = 1;
      motions[2][3 * m + 2] = xs[m];
    }
    for (std::size_t n = 0; n < motions.size(); ++n) {
      for (int i = 1; i <= 12; ++i) {
        double force = 0, size = 0;
        for (int j = 1; j <= 12; ++j) {
          force += s(i, j) * motions[n][j - 1];
          size += std::abs(s(i, j) * motions[n][j - 1]);
        }
        EXPECT_LE(std::abs(force), 1e-13 * size) << "motion " << n << " row " << i;
      }
    }
  }
}

TEST(ElementStiffness, IsSymmetricBitForBit) {
  for (const PlateCase& pc : kPlates) {
    const ElementStiffness s = formElementStiffness(pc.a, pc.b, pc.nu);
    for (int i = 1; i <= 12; ++i) {
      for (int j = 1; j <= 12; ++j) EXPECT_EQ(s(i, j), s(j, i)) << i << "," << j;
    }
  }
}

TEST(ElementStiffness, SquarePlateMirrorsAboutItsDiagonal) {
  // Reflecting w(x, y) to w(y, x) maps corner 2 onto corner 4 and turns
  // thetaX into -thetaY and thetaY into -thetaX; on a square the stiffness
  // cannot tell the two apart.
  const int mirrorCorner[4] = {1, 4, 3, 2};
  auto image = [&](int freedom, double& sign) {
    const int corner = (freedom - 1) / 3;
    const int n = (freedom - 1) % 3;  // 0 thetaX, 1 thetaY, 2 deflZ
    const int other = n == 2 ? 2 : 1 - n;
    sign = n == 2 ? 1.0 : -1.0;
    return 3 * (mirrorCorner[corner] - 1) + other + 1;
  };
  for (double nu : {0.0, 0.25, 0.3}) {
    const ElementStiffness s = formElementStiffness(48, 48, nu);
    for (int i = 1; i <= 12; ++i) {
      for (int j = 1; j <= 12; ++j) {
        double si = 0, sj = 0;
        const int mi = image(i, si);
        const int mj = image(j, sj);
        EXPECT_EQ(s(i, j), si * sj * s(mi, mj)) << "nu=" << nu << " entry " << i << "," << j;
      }
    }
  }
}

TEST(ElementStiffness, ModelFormUsesTheSpacingsInInches) {
  SlabModel model;
  model.horizontalSpacing = 5;
  model.verticalSpacing = 6.5f;
  model.poissonRatio = 0.2f;
  convertSpacingsToInches(model);
  const ElementStiffness fromModel = formElementStiffness(model);
  const ElementStiffness direct = formElementStiffness(60.0, 78.0, double(0.2f));
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(fromModel(i, j), direct(i, j));
  }
}

TEST(RigidityFactor, IsModulusTimesCubeOfThicknessOverOneMinusNuSquared) {
  struct Case {
    float t, e, nu;
  };
  for (const Case c : {Case{8, 3000, 0.3f}, Case{6.5f, 4000, 0.15f}, Case{12, 29000, 0}}) {
    SlabModel model;
    model.thickness = c.t;
    model.elasticModulus = c.e;
    model.poissonRatio = c.nu;
    const double t = c.t, nu = c.nu;
    EXPECT_NEAR(computeRigidityFactor(model), c.e * t * t * t / (1 - nu * nu),
                1e-13 * c.e * t * t * t);
  }
}

TEST(ElementEquations, FollowThePlateCornersCounterclockwiseFromUpperRight) {
  SlabModel model;
  model.horizontalLineCount = 2;
  model.verticalLineCount = 3;
  deriveCounts(model);
  createArrays(model);
  fillPlateTable(model);
  // Plate 1 has corners 5, 4, 1, 2; plate 2 has 6, 5, 2, 3.
  EXPECT_EQ(elementEquations(model, 1),
            (std::array<int, 12>{13, 14, 15, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(elementEquations(model, 2),
            (std::array<int, 12>{16, 17, 18, 13, 14, 15, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace slab
