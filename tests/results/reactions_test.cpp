/*
 * Checks slab reactions against statics, against linear scaling and as a printed table. The first
 * two tests factor a model, solve a load case and then accumulate reactions, in that order, since
 * each step works on what the one before left in the model. The balance test takes its expected
 * values from the load records alone, so they do not pass through the solver. The table test skips
 * the solver and writes restraint codes and reactions straight into a bare grid, which lets it
 * choose values at the limits of the number format.
 */
#include "results/reactions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/grid_model.h"
#include "report/byte_sink.h"
#include "report/report_writer.h"
#include "results/solved_slab.h"

namespace slab {
namespace {

using testing::factoredSlab;
using testing::gridOnly;
using testing::lineLoad;
using testing::LoadSet;
using testing::pointLoad;
using testing::SlabShape;
using testing::solveCase;

// Resultant of the applied loads: total downward force (kips) and its first
// moments about the lower-left joint (kip-inches), from the load records.
struct Resultant {
  double force = 0;
  double momentX = 0;  // sum of P x
  double momentY = 0;  // sum of P y
};

// Works in inches from the lower-left joint, while distributed loads come per foot or per square
// foot, hence the divisions by 12. The uniform case measures 300 by 192 inches, or 25 by 16 ft, so
// 0.15 gives 60 kips at (150, 96).
Resultant resultantOf(const SlabShape& shape, const LoadSet& loads) {
  const double a = shape.columnSpacingFeet * 12.0;
  const double b = shape.rowSpacingFeet * 12.0;
  Resultant r;
  auto add = [&r](double p, double x, double y) {
    r.force += p;
    r.momentX += p * x;
    r.momentY += p * y;
  };
  const double width = (shape.columns - 1) * a;
  const double height = (shape.rows - 1) * b;
  add(loads.uniform * (width / 12) * (height / 12), width / 2, height / 2);
  // Positions count grid lines from 1 and may be fractional: with columns 60 inches apart, column
  // 4.5 lies at 3.5 * 60 = 210 inches.
  for (const ConcentratedLoad& p : loads.points) {
    add(p.load, (p.columnPosition - 1) * a, (p.rowPosition - 1) * b);
  }
  for (const LineLoad& l : loads.lines) {
    if (l.endLine <= l.startLine) continue;
    const double middle = (l.startLine + l.endLine) / 2.0 - 1;
    if (l.orientation == "ROW") {
      add(l.load * (l.endLine - l.startLine) * a / 12, middle * a, (l.lineNumber - 1) * b);
    } else if (l.orientation == "COLUMN") {
      add(l.load * (l.endLine - l.startLine) * b / 12, (l.lineNumber - 1) * a, middle * b);
    }
  }
  return r;
}

// The edge codes start with the bottom edge; the third is the top and the fourth the right.
SlabShape shape(int rows, int columns, float rowFeet, float columnFeet, std::array<int, 4> edges) {
  SlabShape s;
  s.rows = rows;
  s.columns = columns;
  s.rowSpacingFeet = rowFeet;
  s.columnSpacingFeet = columnFeet;
  s.edges = edges;
  return s;
}

struct EquilibriumCase {
  const char* name;
  SlabShape shape;
  LoadSet loads;
};

// The vertical sum alone would accept the right total at the wrong joints; the two moment balances
// catch that.
TEST(Reactions, BalanceTheAppliedLoadsInForceAndMoment) {
  const EquilibriumCase cases[] = {
      {"uniform on a pinned slab", shape(5, 6, 4, 5, {kPinned, kPinned, kPinned, kPinned}),
       LoadSet{0.15f, {}, {}}},
      {"point loads, mixed edges (top free)", shape(4, 6, 6, 5, {kFixed, kPinned, kFree, kPinned}),
       LoadSet{0,
               {pointLoad(2, 3, 10), pointLoad(2.5f, 4.5f, 8), pointLoad(4, 2.5f, 5),
                pointLoad(1, 3, 7)},  // the last one straight onto the fixed edge
               {}}},
      {"line loads on a fixed slab", shape(6, 5, 3, 4, {kFixed, kFixed, kFixed, kFixed}),
       LoadSet{0,
               {},
               {lineLoad("ROW", 3, 1, 5, 0.5f), lineLoad("COLUMN", 2, 1, 6, -0.8f),
                lineLoad("ROW", 1, 2, 4, 2)}}},
      {"everything together, free right edge", shape(5, 7, 5, 4, {kPinned, kFixed, kPinned, kFree}),
       LoadSet{0.2f,
               {pointLoad(3.5f, 6.25f, 12), pointLoad(5, 7, -3)},
               {lineLoad("COLUMN", 7, 1, 5, 1.5f), lineLoad("ROW", 2, 3, 6, 0.75f)}}},
  };
  for (const EquilibriumCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlabModel model = factoredSlab(c.shape);
    solveCase(model, c.loads);
    accumulateReactions(model);

    StringSink sink;
    ReportWriter report(sink);
    const double sum = printReactions(report, model);

    // The restraints hold the slab against its rigid-body motions w = 1,
    // w = x (thetaY = 1) and w = y (thetaX = -1): the reactions do the work
    // of the loads on each of them with the opposite sign.
    const double a = model.horizontalSpacing;
    const double b = model.verticalSpacing;
    double vertical = 0;
    double aboutY = 0;  // work on w = x
    double aboutX = 0;  // work on w = y
    for (int row = 1; row <= model.horizontalLineCount; ++row) {
      for (int column = 1; column <= model.verticalLineCount; ++column) {
        const int j = jointNumber(model, row, column);
        // A joint counts if any of its directions is restrained, the rule printReactions also
        // follows for its sum. All three of its components are then taken, even those in free
        // directions.
        if (model.restraintTable(j, 1) == 0 && model.restraintTable(j, 2) == 0 &&
            model.restraintTable(j, 3) == 0) {
          continue;
        }
        const double rz = model.reactionVector(3 * j);
        vertical += rz;
        aboutY += rz * ((column - 1) * a) + model.reactionVector(3 * j - 1);
        aboutX += rz * ((row - 1) * b) - model.reactionVector(3 * j - 2);
      }
    }
    const Resultant applied = resultantOf(c.shape, c.loads);
    // Moments get the force tolerance times a length. For 60 kips on the 300 by 192 inch slab that
    // is 6e-4 kips and 6e-4 * 492, about 0.3 kip-inches.
    const double size = (c.shape.columns - 1) * a + (c.shape.rows - 1) * b;
    const double forceTolerance = 1e-5 * std::abs(applied.force) + 1e-9;
    EXPECT_NEAR(sum, -applied.force, forceTolerance);
    EXPECT_NEAR(vertical, -applied.force, forceTolerance);
    EXPECT_NEAR(aboutY, -applied.momentX, forceTolerance * size);
    EXPECT_NEAR(aboutX, -applied.momentY, forceTolerance * size);
  }
}

// One factored model is solved twice, so the second case must replace the first: reactions added
// on top would come out as three times the first run, not twice. Doubling is exact in binary
// floating point, which is why so tight a comparison is possible.
TEST(Reactions, DoublingEveryLoadDoublesEveryReaction) {
  const SlabShape s = shape(5, 6, 6, 5, {kFixed, kPinned, kFree, kPinned});
  SlabModel model = factoredSlab(s);
  const LoadSet once{0.15f,
                     {pointLoad(2, 3, 10), pointLoad(1, 4, 5)},
                     {lineLoad("ROW", 4, 1, 6, 0.5f), lineLoad("COLUMN", 3, 1, 5, 1)}};
  LoadSet twice = once;
  twice.uniform *= 2;
  for (ConcentratedLoad& p : twice.points) p.load *= 2;
  for (LineLoad& l : twice.lines) l.load *= 2;

  solveCase(model, once);
  accumulateReactions(model);
  const OneBased<double> first = model.reactionVector;
  solveCase(model, twice);
  accumulateReactions(model);
  for (int i = 1; i <= model.equationCount; ++i) {
    EXPECT_DOUBLE_EQ(model.reactionVector(i), 2 * first(i)) << "equation " << i;
  }
}

// Moments go in as kip-inches and print as foot-kips: 18 / 12 = 1.50 and -6 / 12 = -0.50. Forces
// print unscaled, and a negative zero loses its sign.
TEST(PrintReactions, ListsEveryJointWithARestraintAndSumsTheirVerticalReactions) {
  SlabShape s;
  s.rows = 2;
  s.columns = 3;
  SlabModel model = gridOnly(s);
  // codes thetaX, thetaY, deflZ and reactions (kip-inches, kip-inches, kips)
  struct Joint {
    int codes[3];
    double r[3];
  };
  const Joint joints[6] = {
      {{1, 1, 1}, {18, -6, 1.125}},    // an exact half rounds away from zero
      {{0, 0, 0}, {99, 99, 99}},       // free: no row, not summed
      {{0, 0, 1}, {-0.6, 0, -2.5}},    // listed with its free rotations too
      {{1, 0, 0}, {0, -0.0, 100000}},  // summed although deflZ is free; too wide
      {{0, 0, 0}, {0, 0, 0}},          // free
      {{0, 1, 0}, {1.2e6, 0, -3}},     // one rotation fixed; 100000 foot-kips: too wide
  };
  for (int j = 1; j <= 6; ++j) {
    for (int k = 1; k <= 3; ++k) {
      model.restraintTable(j, k) = joints[j - 1].codes[k - 1];
      model.reactionVector(3 * j - 3 + k) = joints[j - 1].r[k - 1];
    }
  }

  StringSink sink;
  ReportWriter report(sink);
  const double sum = printReactions(report, model);

  // Exact equality holds because each term and partial sum has an exact binary form. The 99 of
  // free joint 2 must not appear, while joint 4 counts although only its thetaX is fixed.
  EXPECT_EQ(sum, 1.125 - 2.5 + 100000 - 3);
  // 99995.63 fits in eight characters, but 100000.00 needs nine, so it is printed whole behind a
  // percent sign and pushes the rest of its row two places to the right.
  EXPECT_EQ(sink.text,
            "\r\n"
            "                          REACTIONS(JOINT,RMX,RMY,RZ)\r\n"
            "\r\n"
            "                        1      1.50     -0.50      1.13\r\n"
            "                        3     -0.05      0.00     -2.50\r\n"
            "                        4      0.00      0.00  %100000.00\r\n"
            "                        6  %100000.00      0.00     -3.00\r\n"
            "                                                -------\r\n"
            "                   SUM OF VERTICAL REACTIONS = 99995.63 KIPS\r\n"
            "\r\n");
}

}  // namespace
}  // namespace slab
