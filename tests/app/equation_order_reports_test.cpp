// Long, narrow grids solved up the columns print what the same grids print
// when solved across the rows: every report byte the same except, at most,
// the sign of a value that prints as zero; the console (with its progress
// line) byte for byte. Below the work limit the band order is forced for the
// comparison; above it the program's own choice is compared with the order
// forced back across the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "common/scripted_console.h"
#include "model/echo.h"
#include "model/grid_model.h"
#include "report/byte_sink.h"
#include "report/dialogue.h"
#include "report/report_writer.h"
#include "results/results_report.h"

namespace slab {
namespace {

struct Printed {
  std::string report;
  std::string console;
  EquationOrder order = EquationOrder::kAcrossRows;
};

// A run's phases after the report destination, as the program takes them,
// with every table printed: plate table, all displacements, joint moments.
Printed runWith(const std::string& data, std::optional<EquationOrder> order) {
  SlabModel model;
  model.inputFileName = "long.dat";
  InputReader reader(model.inputFileName, data);
  readModel(reader, model);
  if (order) useEquationOrder(model, *order);

  std::vector<std::string> answers;
  for (int c = 1; c <= model.loadCaseCount; ++c) answers.insert(answers.end(), {"Y", "A", "Y"});
  testing::ScriptedConsole console(answers, false);
  StringSink sink;
  ReportWriter report(sink);
  Dialogue dialogue(console, &report);

  echoAndRestrain(model, report, "11-14-2023");
  echoPlateTable(report, model);
  formAndDecompose(model, &dialogue.screen());
  for (int number = 1; number <= model.loadCaseCount; ++number) {
    const LoadCase loadCase = runLoadCase(reader, model, report, number);
    reportResults(model, dialogue, report, number, loadCase.title);
    report.line();
  }
  dialogue.endOpenLine();
  return {sink.text, console.screen, model.equationOrder};
}

bool isZeroDigits(const std::string& text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && (text[end] == '0' || text[end] == '.')) ++end;
  const bool digitAfter = end < text.size() && text[end] >= '1' && text[end] <= '9';
  return end > from && !digitAfter && text.find('0', from) < end;
}

// "" when `b` prints what `a` prints, a zero's sign aside; else the first
// line that differs. `signs` counts the zeros whose sign differs.
std::string printedDifference(const std::string& a, const std::string& b, int& signs) {
  signs = 0;
  if (a.size() != b.size()) return "reports of different length";
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const bool sign = (a[i] == '-' && b[i] == ' ') || (a[i] == ' ' && b[i] == '-');
    if (sign && isZeroDigits(a, i + 1) && isZeroDigits(b, i + 1)) {
      ++signs;
      continue;
    }
    const std::size_t newline = a.rfind('\n', i);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    const std::size_t end = std::min(a.find('\r', i), a.size());
    std::ostringstream line;
    line << "'" << a.substr(start, end - start) << "' vs '" << b.substr(start, end - start) << "'";
    return line.str();
  }
  return "";
}

// A slab of rows x columns joints with the given edges and two load cases:
// uniform, point and line loads, then point loads alone (one exactly on a
// joint, one in a plate).
std::string longSlab(int rows, int columns, float rowSpacing, float columnSpacing,
                     const char* edges) {
  std::ostringstream data;
  data << "LONG NARROW SLAB " << rows << " X " << columns << "\r\n";
  data << "EDGES " << edges << "\r\n";
  data << rows << ", " << rowSpacing << ", " << columns << ", " << columnSpacing
       << ", 8, 3600, 0.2, 2\r\n";
  data << edges << "\r\n";
  data << "\"UNIFORM, POINT AND LINE\"\r\n0.15, 2, 2\r\n";
  data << 0.5 * (rows + 1) << ", " << columns / 3 + 0.25 << ", 12\r\n";
  data << rows << ", " << columns - 1 << ", -4.5\r\n";
  data << "ROW, " << (rows + 1) / 2 << ", 1, " << columns << ", 0.75\r\n";
  data << "COLUMN, " << columns / 2 << ", 1, " << rows << ", 1.25\r\n";
  data << "\"POINT LOADS\"\r\n0, 2, 0\r\n";
  data << "1.5, " << columns / 2 + 0.5 << ", 6\r\n";
  data << rows << ", 2, 3\r\n";
  return data.str();
}

struct LongGrid {
  int rows, columns;
  float rowSpacing, columnSpacing;
  const char* edges;  // bottom, left, top, right
};

void expectSamePrintedDigits(const Printed& acrossRows, const Printed& upColumns) {
  EXPECT_EQ(acrossRows.order, EquationOrder::kAcrossRows);
  EXPECT_EQ(upColumns.order, EquationOrder::kUpColumns);
  EXPECT_EQ(upColumns.console, acrossRows.console);
  int signs = 0;
  EXPECT_EQ(printedDifference(acrossRows.report, upColumns.report, signs), "");
  ::testing::Test::RecordProperty("zero signs", signs);
}

TEST(EquationOrderReports, BelowTheLimitUpTheColumnsPrintsTheSameDigits) {
  const LongGrid grids[] = {
      {2, 40, 4, 0.25f, "0, 2, 0, 0"}, {3, 61, 5, 2, "2, 0, 2, 0"},  {4, 90, 3, 3, "1, 2, 0, 2"},
      {6, 57, 2, 2.5f, "1, 1, 0, 1"},  {9, 120, 1, 1, "2, 2, 2, 2"},
  };
  for (const LongGrid& g : grids) {
    SCOPED_TRACE(::testing::Message() << g.rows << " x " << g.columns << ", edges " << g.edges);
    ASSERT_EQ(equationOrderFor(g.rows, g.columns), EquationOrder::kAcrossRows);
    const std::string data = longSlab(g.rows, g.columns, g.rowSpacing, g.columnSpacing, g.edges);
    expectSamePrintedDigits(runWith(data, EquationOrder::kAcrossRows),
                            runWith(data, EquationOrder::kUpColumns));
  }
}

TEST(EquationOrderReports, AboveTheLimitTheProgramSolvesUpTheColumnsWithTheSameDigits) {
  // 3 x 366, the first grid of three rows past the limit (band 1104
  // across, 15 up the columns): a one-way strip between pinned long edges.
  const std::string data = longSlab(3, 366, 3, 1, "1, 0, 1, 0");
  expectSamePrintedDigits(runWith(data, EquationOrder::kAcrossRows), runWith(data, std::nullopt));
}

}  // namespace
}  // namespace slab
