#include "design/wood_armer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace slab {
namespace {

// Moments whose reinforcement moments are known by hand.
struct HandCase {
  const char* what;
  double mx, my, mxy;
  double bottomX, bottomY, topX, topY;
};

TEST(WoodArmer, HandWorkedCases) {
  const HandCase cases[] = {
      {"no twist, sagging", 3, 2, 0, 3, 2, 0, 0},
      {"no twist, hogging", -3, -2, 0, 0, 0, -3, -2},
      {"pure twist", 0, 0, 2, 2, 2, -2, -2},
      {"pure twist, other sign", 0, 0, -2, 2, 2, -2, -2},
      // my + |mxy| < 0: no bottom steel in y, x carries mx + mxy^2/|my|;
      // on top mx - |mxy| > 0, so ty = my - mxy^2/mx.
      {"one negative", 4, -3, 2, 4 + 4.0 / 3, 0, 0, -4},
      // mx + |mxy| < 0: bottom x none, by = my + mxy^2/|mx|.
      {"x negative", -2, 1, 1, 0, 1.5, -3, 0},
      // Both hogging beyond the twist: no bottom steel at all.
      {"both negative", -4, -3, 1, 0, 0, -5, -4},
      // Both negative but twist-dominated: steel on both faces.
      {"both negative, large twist", -1, -1, 2, 1, 1, -3, -3},
      {"top and bottom", 1, 1, 2, 3, 3, -1, -1},
      {"both large positive", 5, 4, 1, 6, 5, 0, 0},
  };
  for (const HandCase& c : cases) {
    const DesignMoments d = woodArmer(c.mx, c.my, c.mxy);
    EXPECT_DOUBLE_EQ(d.bottomX, c.bottomX) << c.what;
    EXPECT_DOUBLE_EQ(d.bottomY, c.bottomY) << c.what;
    EXPECT_DOUBLE_EQ(d.topX, c.topX) << c.what;
    EXPECT_DOUBLE_EQ(d.topY, c.topY) << c.what;
  }
}

// Whatever the moments, the steel of each face covers the normal moment on
// every section through the point: for a section at angle a, the applied
// moment mx c^2 + my s^2 + 2 mxy s c is no more than the resisted
// bx c^2 + by s^2 (bottom) and no less than tx c^2 + ty s^2 (top).
TEST(WoodArmer, EverySectionIsCoveredAndNoZeroIsNegative) {
  const double values[] = {-7, -2.5, -1, -0.0, 0, 0.3, 1, 4, 9};
  for (const double mx : values) {
    for (const double my : values) {
      for (const double mxy : values) {
        const DesignMoments d = woodArmer(mx, my, mxy);
        ASSERT_GE(d.bottomX, 0);
        ASSERT_GE(d.bottomY, 0);
        ASSERT_LE(d.topX, 0);
        ASSERT_LE(d.topY, 0);
        for (const double* v : {&d.bottomX, &d.bottomY, &d.topX, &d.topY}) {
          ASSERT_FALSE(*v == 0 && std::signbit(*v)) << mx << " " << my << " " << mxy;
        }
        for (int step = 0; step < 180; step += 5) {
          const double a = step * 3.141592653589793 / 180;
          const double c = std::cos(a);
          const double s = std::sin(a);
          const double applied = mx * c * c + my * s * s + 2 * mxy * s * c;
          const double scale = 1e-12 * (1 + std::abs(mx) + std::abs(my) + std::abs(mxy));
          ASSERT_LE(applied, d.bottomX * c * c + d.bottomY * s * s + scale)
              << mx << " " << my << " " << mxy << " at " << step;
          ASSERT_GE(applied, d.topX * c * c + d.topY * s * s - scale)
              << mx << " " << my << " " << mxy << " at " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace slab
