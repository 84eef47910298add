#include "design/case_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "design/combination.h"
#include "loads/load_vector.h"
#include "model/grid_model.h"
#include "report/report_writer.h"
#include "results/reactions.h"
#include "results/solved_slab.h"

namespace slab {
namespace {

using testing::factoredSlab;
using testing::LoadSet;
using testing::SlabShape;
using testing::solveCase;

// Solves one load case on the slab and gathers its results as a run does.
CaseResults solveAndGather(SlabModel& model, const LoadSet& loads, int number) {
  resetLoads(model);
  model.uniformLoad = loads.uniform;
  if (loads.uniform != 0.0f) addUniformLoad(model);
  for (const ConcentratedLoad& load : loads.points) addConcentratedLoad(model, load);
  for (const LineLoad& load : loads.lines) addLineLoad(model, load);
  LoadCase loadCase;
  loadCase.title = "CASE " + std::to_string(number);
  loadCase.appliedLoad = totalVerticalLoad(model);
  applyLoadRestraints(model);
  solveLoadCase(model);
  accumulateReactions(model);
  return gatherCaseResults(model, number, loadCase);
}

SlabShape mixedShape() {
  SlabShape shape;
  shape.rows = 6;
  shape.columns = 7;
  shape.rowSpacingFeet = 4;
  shape.columnSpacingFeet = 5;
  shape.edges = {kFixed, kPinned, kPinned, kFree};
  return shape;
}

TEST(CaseResults, ReportValuesReactionsAndTheirSumAsTheReportHasThem) {
  SlabModel model = factoredSlab(mixedShape());
  const CaseResults results = solveAndGather(model, {0.2f, {testing::pointLoad(3, 4, 10)}, {}}, 1);
  EXPECT_EQ(results.name, "case1");
  EXPECT_EQ(results.number, 1);
  ASSERT_EQ(results.joints.size(), static_cast<std::size_t>(model.jointCount));

  StringSink sink;
  ReportWriter report(sink);
  EXPECT_EQ(results.sumOfReactions, printReactions(report, model));

  for (const JointResult& j : results.joints) {
    ASSERT_EQ(j.joint, jointNumber(model, j.row, j.column));
    EXPECT_EQ(j.deflZ, model.displacementVector(3 * j.joint));
    EXPECT_EQ(j.thetaX, model.displacementVector(3 * j.joint - 2));
    const JointMoments printed = momentsAtJoint(model, j.row, j.column);
    EXPECT_EQ(j.moments.mx, printed.mx);
    EXPECT_EQ(j.moments.mxy, printed.mxy);
    // A reaction is there exactly where its freedom is restrained.
    EXPECT_EQ(j.rmx.has_value(), model.restraintTable(j.joint, 1) != 0);
    EXPECT_EQ(j.rmy.has_value(), model.restraintTable(j.joint, 2) != 0);
    EXPECT_EQ(j.rz.has_value(), model.restraintTable(j.joint, 3) != 0);
    if (j.rmy) {
      EXPECT_EQ(*j.rmy, model.reactionVector(3 * j.joint - 1) / 12);
    }
  }
  // The free right edge has no reactions; the fixed bottom edge has all three.
  const JointResult& rightEdge = results.joints[static_cast<std::size_t>(3 * 7 - 1)];
  EXPECT_FALSE(rightEdge.rz || rightEdge.rmx || rightEdge.rmy);
  const JointResult& bottomEdge = results.joints[2];
  EXPECT_TRUE(bottomEdge.rz && bottomEdge.rmx && bottomEdge.rmy);
}

// Under a constant curvature every plate has the same moments everywhere,
// so the smoothed moments are the report's; under a real load they differ
// and lie between the corner values they average.
TEST(CaseResults, SmoothedMomentsAreTheMeanOfThePlatesAtTheJoint) {
  SlabShape shape = mixedShape();
  SlabModel model = testing::gridOnly(shape);
  const double a = model.horizontalSpacing;
  const double k = 1e-5;
  for (int row = 1; row <= shape.rows; ++row) {
    for (int column = 1; column <= shape.columns; ++column) {
      const int joint = jointNumber(model, row, column);
      const double x = (column - 1) * a;
      model.displacementVector(3 * joint - 1) = 2 * k * x;  // thetaY = dw/dx
      model.displacementVector(3 * joint) = k * x * x;
    }
  }
  for (int row = 1; row <= shape.rows; ++row) {
    for (int column = 1; column <= shape.columns; ++column) {
      const JointMoments smoothed = smoothedMomentsAtJoint(model, row, column);
      const JointMoments printed = momentsAtJoint(model, row, column);
      EXPECT_NEAR(smoothed.mx, printed.mx, 1e-9 * std::abs(printed.mx));
      EXPECT_NEAR(smoothed.my, printed.my, 1e-9 * std::abs(printed.my));
      EXPECT_NEAR(smoothed.mxy, 0, 1e-9 * std::abs(printed.mx));
    }
  }

  SlabModel loaded = factoredSlab(shape);
  solveCase(loaded, {0.3f, {testing::pointLoad(3, 3, 8)}, {}});
  const int nc = shape.columns;
  // An inside joint: its four plates in plate order.
  const int row = 3;
  const int column = 3;
  const int above = (row - 1) * (nc - 1) + column;
  const int below = above - (nc - 1);
  const JointMoments corners[] = {
      momentsAtCorner(loaded, {below - 1, 1}), momentsAtCorner(loaded, {below, 2}),
      momentsAtCorner(loaded, {above - 1, 4}), momentsAtCorner(loaded, {above, 3})};
  const JointMoments mean = smoothedMomentsAtJoint(loaded, row, column);
  EXPECT_EQ(mean.mx, (((corners[0].mx + corners[1].mx) + corners[2].mx) + corners[3].mx) / 4);
  EXPECT_EQ(mean.mxy, (((corners[0].mxy + corners[1].mxy) + corners[2].mxy) + corners[3].mxy) / 4);
  // A slab corner has one plate: the report's own value.
  const JointMoments corner = smoothedMomentsAtJoint(loaded, 1, 1);
  EXPECT_EQ(corner.my, momentsAtJoint(loaded, 1, 1).my);
  // An edge joint has two.
  const JointMoments edge = smoothedMomentsAtJoint(loaded, 1, 3);
  EXPECT_EQ(edge.mx, (momentsAtCorner(loaded, {2, 4}).mx + momentsAtCorner(loaded, {3, 3}).mx) / 2);
}

// The analysis is linear: the combination of two solved cases is the case
// of the combined loads, to rounding.
TEST(Combination, EqualsTheFactoredSumOfItsCases) {
  SlabModel model = factoredSlab(mixedShape());
  const LoadSet dead{0.25f, {}, {testing::lineLoad("ROW", 4, 1, 7, 0.5f)}};
  const LoadSet live{0, {testing::pointLoad(2.5f, 3.5f, 12), testing::pointLoad(5, 2, 4)}, {}};
  std::vector<CaseResults> cases;
  cases.push_back(solveAndGather(model, dead, 1));
  cases.push_back(solveAndGather(model, live, 2));

  const Combination uls = parseCombination("ULS=1.5*1-0.5*2");
  checkCombinationCases({uls}, 2, "test");
  const CaseResults combined = combineResults(uls, cases);
  EXPECT_EQ(combined.name, "ULS");
  EXPECT_EQ(combined.title, "1.5*1-0.5*2");
  EXPECT_EQ(combined.number, 0);

  // The same loads in one case (factors exact in binary, so the loads are).
  LoadSet together{1.5f * 0.25f, {}, {testing::lineLoad("ROW", 4, 1, 7, 1.5f * 0.5f)}};
  for (ConcentratedLoad p : live.points) {
    p.load = -0.5f * p.load;
    together.points.push_back(p);
  }
  const CaseResults direct = solveAndGather(model, together, 3);

  double largest = 0;
  for (const JointResult& j : direct.joints) {
    largest = std::max({largest, std::abs(j.smoothed.mx), std::abs(j.smoothed.my)});
  }
  auto near = [&](double got, double want, double scale, const char* what, int joint) {
    EXPECT_NEAR(got, want, 1e-9 * scale) << what << " at joint " << joint;
  };
  ASSERT_GT(std::abs(direct.appliedLoad), 10);
  EXPECT_NEAR(combined.appliedLoad, direct.appliedLoad, 1e-9 * std::abs(direct.appliedLoad));
  EXPECT_NEAR(combined.sumOfReactions, direct.sumOfReactions, 1e-9 * std::abs(direct.appliedLoad));
  // The reactions carry the load.
  EXPECT_NEAR(combined.sumOfReactions, -combined.appliedLoad, 1e-6 * std::abs(direct.appliedLoad));
  for (std::size_t k = 0; k < direct.joints.size(); ++k) {
    const JointResult& c = combined.joints[k];
    const JointResult& d = direct.joints[k];
    ASSERT_EQ(c.joint, d.joint);
    near(c.deflZ, d.deflZ, 1, "deflZ", c.joint);
    near(c.thetaY, d.thetaY, 1, "thetaY", c.joint);
    near(c.moments.mx, d.moments.mx, largest, "MX", c.joint);
    near(c.moments.mxy, d.moments.mxy, largest, "MXY", c.joint);
    near(c.smoothed.my, d.smoothed.my, largest, "smoothed MY", c.joint);
    near(c.design.bottomX, d.design.bottomX, largest, "bottom x", c.joint);
    near(c.design.topY, d.design.topY, largest, "top y", c.joint);
    ASSERT_EQ(c.rz.has_value(), d.rz.has_value());
    if (c.rz) near(*c.rz, *d.rz, std::abs(direct.appliedLoad), "RZ", c.joint);
    if (c.rmx) near(*c.rmx, *d.rmx, std::abs(direct.appliedLoad) * 60, "RMX", c.joint);
    // Design moments are those of the combined moments, not combined design moments.
    const DesignMoments fromCombined = woodArmer(c.smoothed.mx, c.smoothed.my, c.smoothed.mxy);
    EXPECT_EQ(c.design.bottomY, fromCombined.bottomY);
  }
}

}  // namespace
}  // namespace slab
