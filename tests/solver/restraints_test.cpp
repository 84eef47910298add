#include "solver/restraints.h"

#include <gtest/gtest.h>

#include <set>

#include "solver/test_slab.h"

namespace slab {
namespace {

using fixture::SlabShape;

// 2 rows x 3 columns: 18 equations, band width 15, so restraints near both
// ends of the band show.
SlabModel smallGrid() {
  SlabShape shape;
  shape.rows = 2;
  shape.columns = 3;
  return fixture::buildSlab(shape);
}

TEST(StiffnessRestraints, DecoupleRestrainedEquationsAndLeaveTheRestAlone) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> restrained;  // (joint, component)
  };
  const Case cases[] = {
      {"none", {}},
      {"thetaX of joint 1: no row above it", {{1, 1}}},
      {"deflZ of a middle joint", {{4, 3}}},
      {"the last equation", {{6, 3}}},
      {"several", {{1, 1}, {2, 3}, {4, 2}, {5, 1}, {5, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlabModel model = smallGrid();
    std::set<int> held;
    for (auto [joint, component] : c.restrained) {
      model.restraintTable(joint, component) = 1;
      held.insert(3 * joint + component - 3);
    }
    OneBasedMatrix<double>& k = model.bandedStiffness;
    for (int i = 1; i <= k.rows(); ++i) {
      for (int j = 1; j <= k.cols(); ++j) k(i, j) = 1000.0 * i + j;
    }
    applyStiffnessRestraints(model);
    // Cell (i, j) is the coupling of equations i and i + j - 1: zero when either
    // is held, except the unit diagonal of a held equation.
    for (int i = 1; i <= k.rows(); ++i) {
      for (int j = 1; j <= k.cols(); ++j) {
        const int other = i + j - 1;
        double expected = 1000.0 * i + j;
        if (held.count(i) != 0 || held.count(other) != 0) expected = (j == 1) ? 1.0 : 0.0;
        EXPECT_EQ(k(i, j), expected) << "K(" << i << "," << j << ")";
      }
    }
  }
}

TEST(LoadRestraints, MoveLoadsOnHeldFreedomsIntoTheReactions) {
  SlabModel model = smallGrid();
  model.restraintTable(1, 3) = 1;
  model.restraintTable(2, 1) = 2;  // any nonzero code holds
  model.restraintTable(6, 3) = 1;
  for (int n = 1; n <= model.equationCount; ++n) model.loadVector(n) = 0.5f * n;
  model.loadVector(3) = 2.5f;
  model.loadVector(18) = -1.25f;
  applyLoadRestraints(model);
  for (int n = 1; n <= model.equationCount; ++n) {
    SCOPED_TRACE(testing::Message() << "equation " << n);
    switch (n) {
      case 3:
        EXPECT_EQ(model.loadVector(n), 0.0f);
        EXPECT_EQ(model.reactionVector(n), -2.5);
        break;
      case 4:
        EXPECT_EQ(model.loadVector(n), 0.0f);
        EXPECT_EQ(model.reactionVector(n), -2.0);
        break;
      case 18:
        EXPECT_EQ(model.loadVector(n), 0.0f);
        EXPECT_EQ(model.reactionVector(n), 1.25);
        break;
      default:
        EXPECT_EQ(model.loadVector(n), 0.5f * n);
        EXPECT_EQ(model.reactionVector(n), 0.0);
    }
  }
}

TEST(LoadRestraints, FloatLoadEntersTheReactionExactly) {
  SlabModel model = smallGrid();
  model.restraintTable(2, 3) = 1;
  model.loadVector(6) = 0.1f;
  applyLoadRestraints(model);
  EXPECT_EQ(model.reactionVector(6), -static_cast<double>(0.1f));
}

}  // namespace
}  // namespace slab
