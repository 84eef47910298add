#include <gtest/gtest.h>

#include "solver/decomposition.h"
#include "solver/test_slab.h"

namespace slab {
namespace {

using fixture::SlabShape;

TEST(RigidBodyCheck, EdgeConditions) {
  struct Case {
    const char* name;
    std::array<int, 4> edges;  // bottom, left, top, right
    bool unstable;
  };
  const Case cases[] = {
      {"all free", {0, 0, 0, 0}, true},
      {"bottom pinned only: hinge along it", {1, 0, 0, 0}, true},
      {"left pinned only: hinge along it", {0, 1, 0, 0}, true},
      {"right pinned only", {0, 0, 0, 1}, true},
      {"unknown codes restrain nothing", {3, -1, 5, 9}, true},
      {"bottom and left pinned", {1, 1, 0, 0}, false},
      {"top and right pinned", {0, 0, 1, 1}, false},
      {"bottom and top pinned", {1, 0, 1, 0}, false},
      {"left and right pinned", {0, 1, 0, 1}, false},
      {"bottom fixed only: a cantilever", {2, 0, 0, 0}, false},
      {"right fixed only", {0, 0, 0, 2}, false},
      {"all pinned", {1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlabShape shape;
    shape.rows = 4;
    shape.columns = 5;
    shape.edges = c.edges;
    EXPECT_EQ(allowsRigidBodyMotion(fixture::buildSlab(shape)), c.unstable);
  }
}

TEST(RigidBodyCheck, SingleRestraintsDecideExactly) {
  struct Held {
    int row, column, component;  // component 1 thetaX, 2 thetaY, 3 deflZ
  };
  struct Case {
    const char* name;
    std::vector<Held> held;
    bool unstable;
  };
  const Case cases[] = {
      {"one corner deflection", {{1, 1, 3}}, true},
      {"three deflections on one row", {{2, 1, 3}, {2, 2, 3}, {2, 4, 3}}, true},
      {"three deflections on a diagonal", {{1, 1, 3}, {2, 2, 3}, {4, 4, 3}}, true},
      {"three deflections on a steep line", {{1, 2, 3}, {3, 3, 3}, {5, 4, 3}}, true},
      {"three deflections off one line", {{1, 1, 3}, {2, 2, 3}, {4, 3, 3}}, false},
      {"rotations everywhere but no deflection",
       {{1, 1, 1}, {1, 1, 2}, {3, 2, 1}, {5, 4, 2}},
       true},
      {"one deflection and both rotations", {{3, 3, 3}, {1, 1, 1}, {5, 4, 2}}, false},
      {"two deflections across x, thetaX held", {{1, 1, 3}, {1, 4, 3}, {3, 2, 1}}, false},
      {"two deflections across x, thetaY held", {{1, 1, 3}, {1, 4, 3}, {3, 2, 2}}, true},
      {"two deflections on a diagonal and thetaX", {{1, 1, 3}, {2, 2, 3}, {4, 4, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlabShape shape;
    shape.rows = 5;
    shape.columns = 4;
    SlabModel model = fixture::buildSlab(shape);
    for (const Held& h : c.held)
      model.restraintTable(jointNumber(model, h.row, h.column), h.component) = 1;
    EXPECT_EQ(allowsRigidBodyMotion(model), c.unstable);
    if (!c.unstable) {
      // A slab held against every rigid motion has positive pivots throughout.
      assembleStiffness(model);
      applyStiffnessRestraints(model);
      EXPECT_TRUE(
          decomposeBandReference(model.bandedStiffness, model.equationCount, model.bandWidth));
    }
  }
}

TEST(RigidBodyCheck, UnstableSlabThrowsBeforeFactoring) {
  // All edges free on 17 x 17 joints: rounding alone would leave positive pivots.
  for (std::array<int, 4> edges : {std::array{0, 0, 0, 0}, std::array{1, 0, 0, 0}}) {
    SlabShape shape;
    shape.rows = 17;
    shape.columns = 17;
    shape.edges = edges;
    SlabModel model = fixture::buildSlab(shape);
    assembleStiffness(model);
    applyStiffnessRestraints(model);
    const double before = model.bandedStiffness(1, 1);
    EXPECT_THROW(decomposeBand(model, nullptr), UnstableStructure);
    EXPECT_EQ(model.bandedStiffness(1, 1), before) << "nothing factored";
  }
}

}  // namespace
}  // namespace slab
