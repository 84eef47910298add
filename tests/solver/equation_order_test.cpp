// The band up the columns: which grids get it, that it holds exactly the
// entries of the band across the rows under the renumbering, and that a
// slab solved in it has the displacements of the one solved across the rows
// (to rounding), in the program's numbering, with the same progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "report/byte_sink.h"
#include "report/report_writer.h"
#include "solver/test_slab.h"

namespace slab {
namespace {

using fixture::SlabShape;

TEST(EquationOrder, UpTheColumnsOnlyWhereTheBandAcrossIsSlowAndWider) {
  struct Case {
    int rows, columns;
    EquationOrder order;
  };
  constexpr EquationOrder across = EquationOrder::kAcrossRows;
  constexpr EquationOrder up = EquationOrder::kUpColumns;
  // Band work = 3 rows columns (3 columns + 6)^2 against 4e9: 2 x 418 is
  // 3.98e9, 2 x 419 4.01e9; 95 x 114 3.93e9, 94 x 116 4.10e9.
  const Case cases[] = {
      {2, 2, across},     {10, 10, across}, {2, 418, across},  {2, 419, up},  {419, 2, across},
      {3, 365, across},   {3, 366, up},     {95, 114, across}, {94, 116, up}, {104, 104, across},
      {104, 105, across}, {2, 5461, up},    {5461, 2, across}, {60, 182, up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    EXPECT_EQ(equationOrderFor(c.rows, c.columns), c.order);
    SlabModel model;
    model.horizontalLineCount = c.rows;
    model.verticalLineCount = c.columns;
    deriveCounts(model);
    EXPECT_EQ(model.equationOrder, c.order);
    EXPECT_EQ(model.bandWidth, c.order == across ? 3 * c.columns + 6 : 3 * c.rows + 6);
  }
}

TEST(EquationOrder, UpTheColumnsRenumbersJointsAndKeepsTheirFreedomsInOrder) {
  SlabShape shape;
  shape.rows = 4;
  shape.columns = 7;
  shape.order = EquationOrder::kUpColumns;
  const SlabModel model = fixture::buildSlab(shape);
  std::set<int> rows;
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 7; ++c) {
      const int joint = jointNumber(model, r, c);
      const int position = (c - 1) * 4 + r;  // counted up each column
      for (int freedom = 1; freedom <= 3; ++freedom) {
        const int row = bandEquation(model, 3 * joint - 3 + freedom);
        EXPECT_EQ(row, 3 * position - 3 + freedom) << "joint " << joint;
        rows.insert(row);
      }
    }
  }
  EXPECT_EQ(rows.size(), 84u);
  EXPECT_EQ(*rows.begin(), 1);
  EXPECT_EQ(*rows.rbegin(), 84);

  SlabModel across = model;
  useEquationOrder(across, EquationOrder::kAcrossRows);
  for (int e = 1; e <= 84; ++e) EXPECT_EQ(bandEquation(across, e), e);
}

// Assembled and restrained both ways.
struct BothBands {
  SlabModel across, up;
};

BothBands assembledBothWays(SlabShape shape) {
  shape.order = EquationOrder::kAcrossRows;
  BothBands both{fixture::buildSlab(shape), {}};
  shape.order = EquationOrder::kUpColumns;
  both.up = fixture::buildSlab(shape);
  for (SlabModel* model : {&both.across, &both.up}) {
    assembleStiffness(*model);
    applyStiffnessRestraints(*model);
  }
  return both;
}

const SlabShape kWideShapes[] = {
    // rows, columns, spacings, edges, thickness: free, pinned and fixed edges,
    // square and stretched plates, a cantilever, two rows of joints.
    {3, 4, 5, 5, {0, 2, 0, 0}, 8, 3600, 0.3f, {}},
    {2, 9, 4, 6, {0, 1, 0, 2}, 8, 3600, 0.3f, {}},
    {3, 11, 5, 5, {2, 2, 2, 2}, 6, 3000, 0.15f, {}},
    {4, 13, 2, 9, {0, 1, 0, 1}, 10, 4000, 0.2f, {}},
    {5, 17, 7, 3, {1, 2, 0, 2}, 12, 3600, 0.25f, {}},
};

TEST(EquationOrder, BandUpTheColumnsHoldsTheSameEntriesRenumbered) {
  for (const SlabShape& shape : kWideShapes) {
    SCOPED_TRACE(testing::Message() << shape.rows << " x " << shape.columns);
    const BothBands both = assembledBothWays(shape);
    const SlabModel& a = both.across;
    const int n = a.equationCount;
    // Every entry of the band across the rows put where the renumbering
    // takes it; what falls outside the band up the columns must be zero.
    OneBasedMatrix<double> expected(n, both.up.bandWidth);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= a.bandWidth && i + j - 1 <= n; ++j) {
        const int bi = bandEquation(both.up, i);
        const int bj = bandEquation(both.up, i + j - 1);
        const int row = std::min(bi, bj);
        const int column = std::max(bi, bj) - row + 1;
        if (column > both.up.bandWidth) {
          EXPECT_EQ(a.bandedStiffness(i, j), 0.0) << "(" << i << ", " << j << ")";
        } else {
          expected(row, column) = a.bandedStiffness(i, j);
        }
      }
    }
    EXPECT_EQ(std::memcmp(expected.data(), both.up.bandedStiffness.data(),
                          sizeof(double) * static_cast<std::size_t>(n) * both.up.bandWidth),
              0);
  }
}

TEST(EquationOrder, SolutionUpTheColumnsAgreesWithTheOneAcrossTheRows) {
  for (const SlabShape& shape : kWideShapes) {
    SCOPED_TRACE(testing::Message() << shape.rows << " x " << shape.columns);
    BothBands both = assembledBothWays(shape);
    if (allowsRigidBodyMotion(both.across)) continue;
    double largest = 0;
    for (SlabModel* model : {&both.across, &both.up}) {
      decomposeBand(*model, nullptr);
      resetLoads(*model);
      model->uniformLoad = 0.2f;
      addUniformLoad(*model);
      ConcentratedLoad point;
      point.rowPosition = 1.5f;
      point.columnPosition = 0.5f * static_cast<float>(shape.columns) + 0.25f;
      point.load = 7.5f;
      addConcentratedLoad(*model, point);
      applyLoadRestraints(*model);
      solveLoadCase(*model);
    }
    for (int e = 1; e <= both.across.equationCount; ++e) {
      largest = std::max(largest, std::abs(both.across.displacementVector(e)));
    }
    ASSERT_GT(largest, 0.0);
    for (int joint = 1; joint <= both.across.jointCount; ++joint) {
      for (int freedom = 1; freedom <= 3; ++freedom) {
        const int e = 3 * joint - 3 + freedom;
        const double x = both.across.displacementVector(e);
        const double y = both.up.displacementVector(e);
        if (both.across.restraintTable(joint, freedom) != 0) {
          // Held freedoms are exactly zero either way.
          EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "equation " << e;
          EXPECT_EQ(y, 0.0);
        } else {
          EXPECT_NEAR(y, x, 1e-9 * largest) << "equation " << e;
        }
      }
    }
  }
}

TEST(EquationOrder, ProgressLineAndPivotStopDoNotDependOnTheOrder) {
  // 1224 equations (a number every 100 rows), then a slab held against
  // rigid motion whose free equations have no stiffness at all.
  for (bool stiff : {true, false}) {
    SCOPED_TRACE(stiff ? "stiff" : "no stiffness");
    SlabShape shape;
    shape.rows = 6;
    shape.columns = 68;
    shape.edges = {1, 0, 1, 0};
    std::string screens[2];
    int k = 0;
    for (EquationOrder order : {EquationOrder::kAcrossRows, EquationOrder::kUpColumns}) {
      shape.order = order;
      SlabModel model = fixture::buildSlab(shape);
      assembleStiffness(model);
      if (!stiff) model.bandedStiffness.fill(0.0);
      applyStiffnessRestraints(model);
      StringSink sink;
      ReportWriter screen(sink, "\n");
      if (stiff) {
        decomposeBand(model, &screen);
      } else {
        EXPECT_THROW(decomposeBand(model, &screen), UnstableStructure);
      }
      screens[k++] = sink.text;
    }
    EXPECT_EQ(screens[1], screens[0]);
    if (stiff) {
      EXPECT_TRUE(screens[0].ends_with(" 1100  1200 ")) << screens[0];
    }
  }
}

}  // namespace
}  // namespace slab
