#include "solver/substitution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solver/test_slab.h"

namespace slab {
namespace {

using fixture::SlabShape;

SlabShape mixedSlab() {
  SlabShape shape;
  shape.rows = 5;
  shape.columns = 6;
  shape.rowSpacingFt = 6;
  shape.columnSpacingFt = 5;
  shape.edges = {2, 1, 0, 1};
  return shape;
}

void addPointLoad(SlabModel& model, float r, float c, float p) {
  ConcentratedLoad load;
  load.rowPosition = r;
  load.columnPosition = c;
  load.load = p;
  addConcentratedLoad(model, load);
}

TEST(Substitution, SolvesTheRestrainedSystem) {
  SlabModel model = fixture::buildSlab(mixedSlab());
  assembleStiffness(model);
  applyStiffnessRestraints(model);
  const OneBasedMatrix<double> k = model.bandedStiffness;  // before factoring
  decomposeBand(model, nullptr);
  resetLoads(model);
  model.uniformLoad = 0.15f;
  addUniformLoad(model);
  addPointLoad(model, 2.5f, 4.5f, 8);
  addPointLoad(model, 4, 2, -3);
  applyLoadRestraints(model);
  solveLoadCase(model);

  const int n = model.equationCount;
  const int bw = model.bandWidth;
  auto entry = [&](int i, int j) {  // the symmetric matrix from its upper band
    if (i > j) std::swap(i, j);
    return j - i + 1 <= bw ? k(i, j - i + 1) : 0.0;
  };
  for (int i = 1; i <= n; ++i) {
    double force = 0, size = 0;
    for (int j = std::max(1, i - bw + 1); j <= std::min(n, i + bw - 1); ++j) {
      force += entry(i, j) * model.displacementVector(j);
      size += std::abs(entry(i, j) * model.displacementVector(j));
    }
    EXPECT_NEAR(force, model.loadVector(i), 1e-9 * size + 1e-12) << "equation " << i;
  }
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    for (int c = 1; c <= 3; ++c) {
      if (model.restraintTable(joint, c) != 0) {
        EXPECT_EQ(model.displacementVector(3 * joint + c - 3), 0.0) << "joint " << joint;
      }
    }
  }
  EXPECT_GT(fixture::deflection(model, 3, 4), 0.0) << "loads push the slab down (positive deflZ)";
}

TEST(Substitution, LeavesLoadsAndFactorsAsTheyWereAndRepeatsExactly) {
  SlabModel model = fixture::buildSlab(mixedSlab());
  fixture::formAndFactor(model);
  resetLoads(model);
  addPointLoad(model, 3.5f, 3.5f, 6);
  applyLoadRestraints(model);
  const OneBased<float> loads = model.loadVector;
  const OneBasedMatrix<double> factors = model.bandedStiffness;
  solveLoadCase(model);
  const OneBased<double> first = model.displacementVector;
  model.displacementVector.fill(123.0);  // nothing of an earlier solution is used
  solveLoadCase(model);
  for (int i = 1; i <= model.equationCount; ++i) {
    EXPECT_EQ(model.displacementVector(i), first(i));
    EXPECT_EQ(model.loadVector(i), loads(i));
    for (int j = 1; j <= model.bandWidth; ++j)
      ASSERT_EQ(model.bandedStiffness(i, j), factors(i, j));
  }
}

TEST(Substitution, NoLoadsGiveNoDisplacements) {
  SlabModel model = fixture::buildSlab(mixedSlab());
  fixture::formAndFactor(model);
  model.displacementVector.fill(1.0);
  resetLoads(model);
  applyLoadRestraints(model);
  solveLoadCase(model);
  for (int i = 1; i <= model.equationCount; ++i) EXPECT_EQ(model.displacementVector(i), 0.0);
}

TEST(Substitution, OneByOneSystem) {
  SlabModel model;
  model.equationCount = 1;
  model.bandWidth = 1;
  model.bandedStiffness = OneBasedMatrix<double>(1, 1);
  model.bandedStiffness(1, 1) = 4.0;
  model.loadVector = OneBased<float>(1);
  model.displacementVector = OneBased<double>(1);
  model.loadVector(1) = 2.0f;
  ASSERT_TRUE(decomposeBandReference(model.bandedStiffness, 1, 1));
  solveLoadCase(model);
  EXPECT_EQ(model.displacementVector(1), 0.5);  // 2 / 4, through 0.5 * (0.5 * 2)
}

}  // namespace
}  // namespace slab
