#include "loads/load_vector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/grid_fixture.h"
#include "model/grid_model.h"

namespace slab {
namespace {

SlabModel gridModel(int rows, int columns, float rowSpacingFt, float columnSpacingFt) {
  return fixture::gridModel({rows, columns, rowSpacingFt, columnSpacingFt, 0, 0, 0, {}});
}

// Every entry of the load vector: the listed joints carry the given vertical
// loads, everything else (all rotational entries included) is 0.
void expectJointLoads(const SlabModel& model, const std::map<int, float>& loads) {
  for (int n = 1; n <= model.equationCount; ++n) {
    float expected = 0;
    if (n % 3 == 0) {
      const auto it = loads.find(n / 3);
      if (it != loads.end()) expected = it->second;
    }
    EXPECT_EQ(model.loadVector(n), expected)
        << "equation " << n << " (joint " << (n + 2) / 3 << ")";
  }
}

TEST(LoadReset, ClearsLoadsReactionsAndUniformLoad) {
  SlabModel model = gridModel(3, 3, 5, 5);
  model.loadVector.fill(1.5f);
  model.reactionVector.fill(-2.0);
  model.uniformLoad = 0.2f;
  resetLoads(model);
  for (int n = 1; n <= model.equationCount; ++n) {
    EXPECT_EQ(model.loadVector(n), 0.0f);
    EXPECT_EQ(model.reactionVector(n), 0.0);
  }
  EXPECT_EQ(model.uniformLoad, 0.0f);
}

TEST(UniformLoad, GivesEachCornerAQuarterOfEveryPlate) {
  struct Case {
    int rows, columns;
    float q;
    std::map<int, float> loads;
  };
  const Case cases[] = {
      // One 10 x 10 ft plate at 0.1 ksf: 10 kips, a quarter at each corner.
      {2, 2, 0.1f, {{1, 2.5f}, {2, 2.5f}, {3, 2.5f}, {4, 2.5f}}},
      // Corners take one quarter, edge joints two, the middle joint four.
      {3,
       3,
       0.1f,
       {{1, 2.5f}, {2, 5}, {3, 2.5f}, {4, 5}, {5, 10}, {6, 5}, {7, 2.5f}, {8, 5}, {9, 2.5f}}},
      {2, 2, -0.1f, {{1, -2.5f}, {2, -2.5f}, {3, -2.5f}, {4, -2.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " q=" << c.q);
    SlabModel model = gridModel(c.rows, c.columns, 10, 10);
    model.uniformLoad = c.q;
    addUniformLoad(model);
    expectJointLoads(model, c.loads);
  }
}

TEST(UniformLoad, AddsToLoadsAlreadyThere) {
  SlabModel model = gridModel(2, 2, 10, 10);
  model.loadVector(3) = 1.0f;
  model.loadVector(2) = 4.0f;  // a rotational entry is never touched
  model.uniformLoad = 0.1f;
  addUniformLoad(model);
  EXPECT_EQ(model.loadVector(3), 3.5f);
  EXPECT_EQ(model.loadVector(2), 4.0f);
}

TEST(ConcentratedLoad, GoesToTheJointOrIsSharedBilinearlyOverItsCell) {
  // 4 rows x 5 columns of joints: joint (r, c) is 5 (r - 1) + c.
  struct Case {
    float r, c, p;
    std::map<int, float> loads;
  };
  const Case cases[] = {
      {2, 3, 10, {{8, 10}}},                                   // on joint (2, 3)
      {1.5f, 1.5f, 8, {{1, 2}, {2, 2}, {6, 2}, {7, 2}}},       // cell centre
      {1.25f, 1, 4, {{1, 3}, {2, 0}, {6, 1}, {7, 0}}},         // on column line 1
      {3, 2.5f, -6, {{12, -3}, {13, -3}}},                     // on row line 3
      {4, 4.5f, 2, {{19, 1}, {20, 1}}},                        // top line: nothing above it
      {3.75f, 5, 8, {{15, 2}, {20, 6}}},                       // right line: nothing beyond
      {4, 5, 3, {{20, 3}}},                                    // upper right corner joint
      {2.5f, 4.75f, 16, {{9, 2}, {10, 6}, {14, 2}, {15, 6}}},  // off-centre in a cell
      {0.5f, 2, 5, {}},                                        // off the slab: nothing
      {2, 5.5f, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "r=" << c.r << " c=" << c.c << " P=" << c.p);
    SlabModel model = gridModel(4, 5, 6, 5);
    ConcentratedLoad load;
    load.rowPosition = c.r;
    load.columnPosition = c.c;
    load.load = c.p;
    addConcentratedLoad(model, load);
    expectJointLoads(model, c.loads);
  }
}

TEST(ConcentratedLoad, AddsToLoadsAlreadyThere) {
  SlabModel model = gridModel(3, 3, 5, 5);
  ConcentratedLoad load;
  load.rowPosition = 2;
  load.columnPosition = 2;
  load.load = 3;
  addConcentratedLoad(model, load);
  addConcentratedLoad(model, load);
  EXPECT_EQ(model.loadVector(15), 6.0f);
}

TEST(LineLoad, PutsHalfOfEveryStretchOnEachOfItsEnds) {
  struct Case {
    std::string orientation;
    int line, start, end;
    float w;
    std::map<int, float> loads;
  };
  // 3 rows x 4 columns of joints, 5 ft between rows, 10 ft between columns.
  const Case cases[] = {
      {"ROW", 1, 1, 3, 1.2f, {{1, 6}, {2, 12}, {3, 6}}},
      {"ROW", 3, 2, 4, -0.6f, {{10, -3}, {11, -6}, {12, -3}}},
      {"COLUMN", 2, 1, 2, 2.4f, {{2, 6}, {6, 6}}},
      {"COLUMN", 4, 1, 3, 1.2f, {{4, 3}, {8, 6}, {12, 3}}},
      {"row", 1, 1, 3, 1.2f, {}},     // orientation compared exactly
      {"Column", 2, 1, 2, 2.4f, {}},  //
      {"ROW", 1, 2, 2, 1.2f, {}},     // no stretch
      {"ROW", 1, 3, 1, 1.2f, {}},     // ends are not swapped
      {"ROW", 4, 1, 2, 1.2f, {}},     // off the grid: refused, nothing added
      {"COLUMN", 1, 1, 4, 1.2f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.orientation << " " << c.line << " " << c.start << ".." << c.end);
    SlabModel model = gridModel(3, 4, 5, 10);
    LineLoad load;
    load.orientation = c.orientation;
    load.lineNumber = c.line;
    load.startLine = c.start;
    load.endLine = c.end;
    load.load = c.w;
    addLineLoad(model, load);
    expectJointLoads(model, c.loads);
  }
}

}  // namespace
}  // namespace slab
