#include "results/plate_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/grid_model.h"
#include "results/solved_slab.h"

namespace slab {
namespace {

using testing::factoredSlab;
using testing::gridOnly;
using testing::LoadSet;
using testing::SlabShape;
using testing::solveCase;

// ---------------------------------------------------------------------------
// Which plate and corner serve a joint.

struct JointCase {
  int rows, columns;  // grid lines
  int row, column;    // the joint
  int plate, corner;  // expected
};

TEST(PlateForJoint, LeftHalfUsesPlateToTheRightRightHalfToTheLeftTopRowFromBelow) {
  const JointCase cases[] = {
      // Two columns: column 1 leans right, column 2 left.
      {3, 2, 1, 1, 1, 3},
      {3, 2, 1, 2, 1, 4},
      {3, 2, 2, 1, 2, 3},
      {3, 2, 2, 2, 2, 4},
      {3, 2, 3, 1, 2, 2},
      {3, 2, 3, 2, 2, 1},
      // Five columns: half = 3, so the middle column leans right.
      {4, 5, 1, 1, 1, 3},
      {4, 5, 1, 3, 3, 3},
      {4, 5, 1, 4, 3, 4},
      {4, 5, 1, 5, 4, 4},
      {4, 5, 2, 3, 7, 3},
      {4, 5, 3, 5, 12, 4},
      // Top row of five columns: the top row of plates, upper corners.
      {4, 5, 4, 1, 9, 2},
      {4, 5, 4, 3, 11, 2},
      {4, 5, 4, 4, 11, 1},
      {4, 5, 4, 5, 12, 1},
      // Four columns: half = 2.
      {2, 4, 1, 2, 2, 3},
      {2, 4, 1, 3, 2, 4},
      {2, 4, 2, 2, 2, 2},
      {2, 4, 2, 3, 2, 1},
  };
  for (const JointCase& c : cases) {
    SlabShape shape;
    shape.rows = c.rows;
    shape.columns = c.columns;
    const SlabModel model = gridOnly(shape);
    const PlateCorner where = plateForJoint(model, c.row, c.column);
    EXPECT_EQ(where.plate, c.plate)
        << c.rows << "x" << c.columns << " joint row " << c.row << " column " << c.column;
    EXPECT_EQ(where.corner, c.corner)
        << c.rows << "x" << c.columns << " joint row " << c.row << " column " << c.column;
  }
}

TEST(PlateForJoint, TheChosenCornerIsTheJointItselfOnEveryGrid) {
  const int grids[][2] = {{2, 2}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {7, 6}};
  for (const auto& grid : grids) {
    SlabShape shape;
    shape.rows = grid[0];
    shape.columns = grid[1];
    const SlabModel model = gridOnly(shape);
    for (int row = 1; row <= shape.rows; ++row) {
      for (int column = 1; column <= shape.columns; ++column) {
        const PlateCorner where = plateForJoint(model, row, column);
        ASSERT_GE(where.plate, 1);
        ASSERT_LE(where.plate, model.plateCount);
        EXPECT_EQ(model.plateTable(where.plate, where.corner), jointNumber(model, row, column))
            << shape.rows << "x" << shape.columns << " row " << row << " column " << column;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Moments from corner values of the polynomials the element reproduces
// exactly: w and its slopes fed in at every joint must give back
// MX = -D (w,xx + nu w,yy), MY = -D (w,yy + nu w,xx), MXY = -D (1 - nu) w,xy.

struct Field {
  double w, wx, wy;
};

struct Polynomial {
  const char* name;
  double k;
  Field (*at)(double k, double x, double y);
  JointMoments (*moments)(double k, double d, double nu, double x, double y);
};

const Polynomial kPolynomials[] = {
    {"rigid c0 + c1 x + c2 y", 0.01,
     [](double k, double x, double y) {
       return Field{k * (30 + 0.2 * x - 0.1 * y), k * 0.2, -k * 0.1};
     },
     [](double, double, double, double, double) {
       return JointMoments{0, 0, 0};
     }},
    {"k x^2", 1e-5,
     [](double k, double x, double) {
       return Field{k * x * x, 2 * k * x, 0};
     },
     [](double k, double d, double nu, double, double) {
       return JointMoments{-2 * k * d, -2 * nu * k * d, 0};
     }},
    {"k y^2", 1e-5,
     [](double k, double, double y) {
       return Field{k * y * y, 0, 2 * k * y};
     },
     [](double k, double d, double nu, double, double) {
       return JointMoments{-2 * nu * k * d, -2 * k * d, 0};
     }},
    {"k x y", 1e-5,
     [](double k, double x, double y) {
       return Field{k * x * y, k * y, k * x};
     },
     [](double k, double d, double nu, double, double) {
       return JointMoments{0, 0, -k * d * (1 - nu)};
     }},
    {"k x^3", 1e-7,
     [](double k, double x, double) {
       return Field{k * x * x * x, 3 * k * x * x, 0};
     },
     [](double k, double d, double nu, double x, double) {
       return JointMoments{-6 * k * d * x, -6 * nu * k * d * x, 0};
     }},
    {"k y^3", 1e-7,
     [](double k, double, double y) {
       return Field{k * y * y * y, 0, 3 * k * y * y};
     },
     [](double k, double d, double nu, double, double y) {
       return JointMoments{-6 * nu * k * d * y, -6 * k * d * y, 0};
     }},
    {"k x^2 y", 1e-7,
     [](double k, double x, double y) {
       return Field{k * x * x * y, 2 * k * x * y, k * x * x};
     },
     [](double k, double d, double nu, double x, double y) {
       return JointMoments{-2 * k * d * y, -2 * nu * k * d * y, -2 * k * d * (1 - nu) * x};
     }},
    {"k x y^2", 1e-7,
     [](double k, double x, double y) {
       return Field{k * x * y * y, k * y * y, 2 * k * x * y};
     },
     [](double k, double d, double nu, double x, double y) {
       return JointMoments{-2 * nu * k * d * x, -2 * k * d * x, -2 * k * d * (1 - nu) * y};
     }},
    {"k x^3 y", 1e-9,
     [](double k, double x, double y) {
       return Field{k * x * x * x * y, 3 * k * x * x * y, k * x * x * x};
     },
     [](double k, double d, double nu, double x, double y) {
       return JointMoments{-6 * k * d * x * y, -6 * nu * k * d * x * y,
                           -3 * k * d * (1 - nu) * x * x};
     }},
    {"k x y^3", 1e-9,
     [](double k, double x, double y) {
       return Field{k * x * y * y * y, k * y * y * y, 3 * k * x * y * y};
     },
     [](double k, double d, double nu, double x, double y) {
       return JointMoments{-6 * nu * k * d * x * y, -6 * k * d * x * y,
                           -3 * k * d * (1 - nu) * y * y};
     }},
};

// A grid, and where its coordinate origin lies (inches right of and above
// the lower-left joint).
struct GridCase {
  const char* name;
  SlabShape shape;
  double originX, originY;
};

SlabShape shapeOf(int rows, int columns, float rowFeet, float columnFeet, float poisson) {
  SlabShape shape;
  shape.rows = rows;
  shape.columns = columns;
  shape.rowSpacingFeet = rowFeet;
  shape.columnSpacingFeet = columnFeet;
  shape.poisson = poisson;
  return shape;
}

const GridCase kGrids[] = {
    // One plate, origin at its centre: every corner at (+-a/2, +-b/2).
    {"2x2 centred", shapeOf(2, 2, 6, 5, 0.2f), 30, 36},
    {"4x5 from the lower left", shapeOf(4, 5, 6, 5, 0.15f), 0, 0},
    {"5x4 origin inside", shapeOf(5, 4, 2.5f, 4, 0.3f), 70, 50},
};

TEST(MomentsAtJoint, ReproduceTheMomentsOfEveryPolynomialTheElementHolds) {
  for (const GridCase& grid : kGrids) {
    for (const Polynomial& p : kPolynomials) {
      SlabModel model = gridOnly(grid.shape);
      const double a = model.horizontalSpacing;
      const double b = model.verticalSpacing;
      const double nu = model.poissonRatio;
      const double t = model.thickness;
      const double d = model.elasticModulus * t * t * t / (12 * (1 - nu * nu));
      for (int row = 1; row <= model.horizontalLineCount; ++row) {
        for (int column = 1; column <= model.verticalLineCount; ++column) {
          const int joint = jointNumber(model, row, column);
          const Field f = p.at(p.k, (column - 1) * a - grid.originX, (row - 1) * b - grid.originY);
          model.displacementVector(3 * joint - 2) = -f.wy;  // thetaX = -dw/dy
          model.displacementVector(3 * joint - 1) = f.wx;   // thetaY = +dw/dx
          model.displacementVector(3 * joint) = f.w;
        }
      }
      for (int row = 1; row <= model.horizontalLineCount; ++row) {
        for (int column = 1; column <= model.verticalLineCount; ++column) {
          const double x = (column - 1) * a - grid.originX;
          const double y = (row - 1) * b - grid.originY;
          const JointMoments expected = p.moments(p.k, d, nu, x, y);
          const JointMoments got = momentsAtJoint(model, row, column);
          const double tolerance =
              1e-9 * (1 + std::abs(expected.mx) + std::abs(expected.my) + std::abs(expected.mxy));
          SCOPED_TRACE(::testing::Message() << grid.name << ", w = " << p.name << ", row " << row
                                            << " column " << column);
          EXPECT_NEAR(got.mx, expected.mx, tolerance);
          EXPECT_NEAR(got.my, expected.my, tolerance);
          EXPECT_NEAR(got.mxy, expected.mxy, tolerance);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The exact bending moment of a simply supported square plate under uniform
// load, from the double sine series of the deflection:
//   w = sum over odd m, n of W(m,n) sin(m pi x / a) sin(n pi y / a),
//   W(m,n) = 16 q a^4 / (pi^6 D m n (m^2 + n^2)^2),
// so MX = -D (w,xx + nu w,yy) = sum 16 q a^2 (m^2 + nu n^2) / (pi^4 m n (m^2 + n^2)^2)
// sin(m pi x / a) sin(n pi y / a); at the centre each sine is +-1.
namespace navier {

double centreMomentX(double q, double a, double nu, int terms) {
  const double pi4 = std::pow(std::numbers::pi, 4);
  double sum = 0;
  for (int m = 1; m <= terms; m += 2) {
    for (int n = 1; n <= terms; n += 2) {
      const double sign = (((m - 1) / 2 + (n - 1) / 2) % 2 == 0) ? 1.0 : -1.0;
      const double mm = double(m) * m;
      const double nn = double(n) * n;
      sum += sign * (mm + nu * nn) / (double(m) * n * (mm + nn) * (mm + nn));
    }
  }
  return 16 * q * a * a / pi4 * sum;
}

}  // namespace navier

TEST(MomentsAtJoint, CentreOfAPinnedSquareSlabUnderUniformLoadMatchesTheNavierSeries) {
  // 20 ft square, 32 x 32 plates, 0.1 kips per square foot.
  SlabShape shape;
  shape.rows = 33;
  shape.columns = 33;
  shape.rowSpacingFeet = 20.0f / 32;
  shape.columnSpacingFeet = 20.0f / 32;
  SlabModel model = factoredSlab(shape);
  LoadSet loads;
  loads.uniform = 0.1f;
  solveCase(model, loads);

  // q in kips per square inch, a in inches: the moment in kip-inches per inch.
  const double exact = navier::centreMomentX(0.1 / 144, 240, 0.15, 401);
  EXPECT_NEAR(exact, 1.69, 0.01);  // the series itself: about 0.0423 q a^2
  const JointMoments centre = momentsAtJoint(model, 17, 17);
  EXPECT_NEAR(centre.mx, exact, 0.01 * exact);
  EXPECT_NEAR(centre.my, exact, 0.01 * exact);
}

}  // namespace
}  // namespace slab
