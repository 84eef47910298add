#include "supports/edge_restraints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/grid_model.h"

namespace slab {
namespace {

using Codes = std::array<int, 3>;  // thetaX, thetaY, deflZ

SlabModel restrainedGrid(int rows, int columns, std::array<int, 4> edges) {
  SlabModel model;
  model.horizontalLineCount = rows;
  model.verticalLineCount = columns;
  model.edgeConditions = edges;
  deriveCounts(model);
  createArrays(model);
  for (int edge = 1; edge <= 4; ++edge) restrainEdge(model, edge);
  restrainCorners(model);
  return model;
}

std::vector<Codes> table(const SlabModel& model) {
  std::vector<Codes> rows;
  for (int j = 1; j <= model.jointCount; ++j) {
    rows.push_back(
        {model.restraintTable(j, 1), model.restraintTable(j, 2), model.restraintTable(j, 3)});
  }
  return rows;
}

constexpr Codes F{0, 0, 0};  // free
constexpr Codes X{1, 1, 1};  // fixed
constexpr Codes H{0, 1, 1};  // pinned along a horizontal edge
constexpr Codes V{1, 0, 1};  // pinned along a vertical edge

TEST(EdgeRestraints, RestraintTablesOfWholeSlabs) {
  struct Case {
    const char* name;
    int rows, columns;
    std::array<int, 4> edges;  // bottom, left, top, right
    std::vector<Codes> expected;
  };
  const Case cases[] = {
      {"all free", 3, 3, {0, 0, 0, 0}, {F, F, F, F, F, F, F, F, F}},
      {"bottom pinned", 3, 4, {1, 0, 0, 0}, {H, H, H, H, F, F, F, F, F, F, F, F}},
      {"left fixed", 3, 3, {0, 2, 0, 0}, {X, F, F, X, F, F, X, F, F}},
      {"all pinned", 3, 3, {1, 1, 1, 1}, {X, H, X, V, F, V, X, H, X}},
      {"top pinned, right pinned", 3, 3, {0, 0, 1, 1}, {F, F, V, F, F, V, H, H, X}},
      // Bottom fixed, left and right pinned, top free, 4 rows x 6 columns.
      {"mixed", 4, 6, {2, 1, 0, 1}, {X, X, X, X, X, X, V, F, F, F, F, V,
                                     V, F, F, F, F, V, V, F, F, F, F, V}},
      {"unknown codes set nothing", 3, 3, {3, -1, 7, 5}, {F, F, F, F, F, F, F, F, F}},
      {"two lines each way: corners only", 2, 2, {1, 2, 0, 1}, {X, X, X, V}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table(restrainedGrid(c.rows, c.columns, c.edges)), c.expected);
  }
}

TEST(EdgeRestraints, EdgeSetsOnlyItsOwnJointsAndNothingForUnknownCodes) {
  // 4 rows x 5 columns: bottom 2..4, left 6 and 11, top 17..19, right 10 and 15.
  const std::vector<int> along[5] = {{}, {2, 3, 4}, {6, 11}, {17, 18, 19}, {10, 15}};
  for (int edge = 1; edge <= 4; ++edge) {
    for (int condition : {-1, 0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "edge " << edge << " condition " << condition);
      SlabModel model = restrainedGrid(4, 5, {0, 0, 0, 0});
      model.restraintTable.fill(9);
      model.edgeConditions[static_cast<std::size_t>(edge - 1)] = condition;
      restrainEdge(model, edge);
      Codes set = {9, 9, 9};  // untouched
      if (condition == 0) set = F;
      if (condition == 1) set = (edge == 1 || edge == 3) ? H : V;
      if (condition == 2) set = X;
      for (int j = 1; j <= model.jointCount; ++j) {
        const auto& joints = along[edge];
        const bool onEdge = std::find(joints.begin(), joints.end(), j) != joints.end();
        const Codes expected = onEdge ? set : Codes{9, 9, 9};
        EXPECT_EQ(table(model)[static_cast<std::size_t>(j - 1)], expected) << "joint " << j;
      }
    }
  }
}

TEST(EdgeRestraints, CornerTakesTheRuleOfItsTwoEdges) {
  // What a corner gets from its first edge A and second edge B; 'k' keeps the
  // codes it was created with, 'a' / 'b' take the pinned codes of edge A / B.
  const char* const kRule[5] = {
      // B = -1   0    1    2    3
      "kkkkk",  // A = -1
      "kfbxk",  // A = 0
      "kaxxk",  // A = 1
      "xxxxx",  // A = 2
      "kkkkk",  // A = 3
  };
  struct Corner {
    int joint;  // on a 3 x 3 grid
    int first, second;
  };
  const Corner corners[] = {{1, 1, 2}, {7, 2, 3}, {9, 3, 4}, {3, 4, 1}};
  auto pinned = [](int edge) { return (edge == 1 || edge == 3) ? H : V; };
  for (const Corner& corner : corners) {
    for (int a = -1; a <= 3; ++a) {
      for (int b = -1; b <= 3; ++b) {
        SCOPED_TRACE(testing::Message() << "joint " << corner.joint << " A=" << a << " B=" << b);
        SlabModel model = restrainedGrid(3, 3, {0, 0, 0, 0});
        model.restraintTable.fill(9);
        model.edgeConditions.fill(0);
        model.edgeConditions[static_cast<std::size_t>(corner.first - 1)] = a;
        model.edgeConditions[static_cast<std::size_t>(corner.second - 1)] = b;
        restrainCorners(model);
        Codes expected{9, 9, 9};
        switch (kRule[a + 1][b + 1]) {
          case 'f':
            expected = F;
            break;
          case 'x':
            expected = X;
            break;
          case 'a':
            expected = pinned(corner.first);
            break;
          case 'b':
            expected = pinned(corner.second);
            break;
          default:
            break;
        }
        EXPECT_EQ(table(model)[static_cast<std::size_t>(corner.joint - 1)], expected);
        EXPECT_EQ(table(model)[4], (Codes{9, 9, 9})) << "the middle joint is never touched";
      }
    }
  }
}

}  // namespace
}  // namespace slab
