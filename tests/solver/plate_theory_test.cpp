// The whole chain (restraints, assembly, decomposition, uniform load,
// substitution) against the classical solutions for a square plate.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "solver/test_slab.h"

namespace slab {
namespace {

// Classical plate theory, independent of the program.
namespace plate_theory {

// Navier's double series for the simply supported a x b plate under a uniform
// load q: deflection at the centre.
double navierCentreDeflection(double q, double a, double b, double d) {
  const double pi = std::numbers::pi;
  double sum = 0;
  for (int m = 1; m <= 401; m += 2) {
    for (int n = 1; n <= 401; n += 2) {
      // sin(m pi/2) sin(n pi/2) for odd m and n
      const double sign = ((m + n) / 2 - 1) % 2 == 0 ? 1.0 : -1.0;
      const double k = (m * m) / (a * a) + (n * n) / (b * b);
      sum += sign / (m * n * k * k);
    }
  }
  return 16.0 * q / (std::pow(pi, 6) * d) * sum;
}

// Clamped square plate, centre deflection w = 0.00126 q a^4 / D.
double clampedSquareCentreDeflection(double q, double a, double d) {
  return 0.00126 * q * a * a * a * a / d;
}

double flexuralRigidity(double e, double t, double nu) {
  return e * t * t * t / (12 * (1 - nu * nu));
}

}  // namespace plate_theory

struct SquareSlab {
  int lines;     // grid lines each way
  float sideFt;  // side of the slab
  int edge;      // the same condition on all four edges
};

// Centre deflection in inches under q kips per square foot, with the
// classical value for comparison.
std::pair<double, double> centreDeflection(const SquareSlab& s, float q) {
  fixture::SlabShape shape;
  shape.rows = s.lines;
  shape.columns = s.lines;
  shape.rowSpacingFt = s.sideFt / static_cast<float>(s.lines - 1);
  shape.columnSpacingFt = shape.rowSpacingFt;
  shape.edges = {s.edge, s.edge, s.edge, s.edge};
  shape.thickness = 6;
  shape.modulus = 3000;
  shape.poisson = 0.3f;
  SlabModel model = fixture::buildSlab(shape);
  fixture::formAndFactor(model);
  fixture::solveUniform(model, q);
  const int middle = (s.lines + 1) / 2;
  const double computed = fixture::deflection(model, middle, middle);

  const double a = 12.0 * s.sideFt;  // inches
  const double qIn = q / 144.0;      // kips per square inch
  const double d = plate_theory::flexuralRigidity(shape.modulus, shape.thickness, shape.poisson);
  const double classical = s.edge == kPinned
                               ? plate_theory::navierCentreDeflection(qIn, a, a, d)
                               : plate_theory::clampedSquareCentreDeflection(qIn, a, d);
  return {computed, classical};
}

TEST(PlateTheory, PinnedSquareOnNineByNineWithinOnePercent) {
  const auto [computed, navier] = centreDeflection({9, 16, kPinned}, 0.1f);
  EXPECT_NEAR(computed, navier, 0.01 * navier);
}

TEST(PlateTheory, PinnedSquareOnSixtyFiveBySixtyFiveWithinATenthOfAPercent) {
  // 12675 equations: single precision loses a quarter of the deflection here.
  const auto [computed, navier] = centreDeflection({65, 16, kPinned}, 0.1f);
  EXPECT_NEAR(computed, navier, 0.001 * navier);
}

TEST(PlateTheory, FixedSquareOnSeventeenBySeventeenWithinTwoPercent) {
  const auto [computed, classical] = centreDeflection({17, 16, kFixed}, 0.2f);
  EXPECT_NEAR(computed, classical, 0.02 * classical);
}

}  // namespace
}  // namespace slab
