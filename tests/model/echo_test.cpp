// The echo against reviewed reports: each echo function's lines must match
// the same lines of the report, byte for byte.
#include "model/echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/grid_model.h"
#include "model/model_reader.h"
#include "report/byte_sink.h"
#include "report/report_writer.h"

namespace slab {
namespace {

const std::string kDate = "11-14-2023";  // the date of the reviewed runs

std::string fileContents(const std::string& name) {
  std::ifstream in(std::string(SLAB_SOURCE_DIR) + "/tests/model/data/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Report lines without their CR LF; a final line without CR LF is kept
// with a marker so it cannot pass for a whole line.
std::vector<std::string> reportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::size_t indexOf(const std::vector<std::string>& lines, const std::string& part,
                    std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(part) != std::string::npos) return i;
  }
  ADD_FAILURE() << "no line holds " << part;
  return lines.size();
}

std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t first,
                               std::size_t last) {
  if (first > last || last >= lines.size()) return {"<bad slice>"};
  return {lines.begin() + static_cast<std::ptrdiff_t>(first),
          lines.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

// A reviewed run: its input read as the program reads it, its report.
struct ReviewedRun {
  explicit ReviewedRun(const std::string& name)
      : reader(name + ".dat", fileContents(name + ".dat")),
        expected(reportLines(fileContents(name + ".rpt"))) {
    readStructure(reader, model);
    deriveCounts(model);
    createArrays(model);
    fillPlateTable(model);
  }

  // What `print` writes, as report lines.
  template <class Print>
  std::vector<std::string> printed(Print print) {
    StringSink sink;
    ReportWriter report(sink);
    print(report);
    return reportLines(sink.text);
  }

  InputReader reader;
  SlabModel model;
  std::vector<std::string> expected;
};

class EchoTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EchoTest, StructureEdgeHeadingAndTablesMatchTheReport) {
  ReviewedRun run(GetParam());
  const auto& expected = run.expected;
  const std::size_t edges = indexOf(expected, "EDGE SUPPORT CONDITIONS");
  EXPECT_EQ(run.printed([&](ReportWriter& r) { echoStructure(r, run.model, kDate); }),
            slice(expected, 0, edges - 2));
  EXPECT_EQ(run.printed([](ReportWriter& r) { echoEdgeHeading(r); }),
            slice(expected, edges - 1, edges));

  // The restraint codes come from the supports; here they are taken from
  // the report rows themselves, so what is checked is the table's layout.
  const std::size_t restraints = indexOf(expected, "RESTRAINT TABLE");
  for (int joint = 1; joint <= run.model.jointCount; ++joint) {
    const std::string& row = expected[restraints + 3 + static_cast<std::size_t>(joint)];
    int number = 0;
    auto& r = run.model.restraintTable;
    ASSERT_EQ(
        std::sscanf(row.c_str(), "%d %d %d %d", &number, &r(joint, 1), &r(joint, 2), &r(joint, 3)),
        4);
    ASSERT_EQ(number, joint);
  }
  const std::size_t plates = indexOf(expected, "PLATE NO.");
  EXPECT_EQ(run.printed([&](ReportWriter& r) { echoRestraintTable(r, run.model); }),
            slice(expected, restraints - 1, plates - 2));

  const std::size_t asterisks = indexOf(expected, "*****************", plates);
  EXPECT_EQ(run.printed([&](ReportWriter& r) { echoPlateTable(r, run.model); }),
            slice(expected, plates - 1, asterisks - 2));
}

// Every load case read and echoed as the run sequence does it, up to the
// results, with the sequence's own empty line after the concentrated loads.
TEST_P(EchoTest, LoadCasesMatchTheReport) {
  ReviewedRun run(GetParam());
  std::size_t searchFrom = 0;
  for (int number = 1; number <= run.model.loadCaseCount; ++number) {
    SCOPED_TRACE("load case " + std::to_string(number));
    const auto lines = run.printed([&](ReportWriter& r) {
      LoadCase loadCase;
      loadCase.title = readLoadCaseTitle(run.reader);
      echoLoadCaseHeading(r, number, loadCase.title);
      readLoadCaseCounts(run.reader, loadCase);
      if (loadCase.uniformLoad != 0) echoUniformLoad(r, loadCase.uniformLoad);
      if (loadCase.concentratedCount != 0) {
        echoConcentratedHeading(r);
        for (int k = 1; k <= loadCase.concentratedCount; ++k) {
          const ConcentratedLoad load = readConcentratedLoad(run.reader);
          echoConcentratedLoad(r, load);
          checkConcentratedLoad(run.reader, run.model, load);
        }
        r.line();
      }
      if (loadCase.lineLoadCount != 0) {
        echoLineLoadHeading(r);
        for (int k = 1; k <= loadCase.lineLoadCount; ++k) {
          const LineLoad load = readLineLoad(run.reader);
          echoLineLoad(r, load);
          checkLineLoad(run.reader, run.model, load);
        }
      }
    });
    const std::size_t heading =
        indexOf(run.expected, "LOAD CASE  " + std::to_string(number) + " ", searchFrom);
    const std::size_t results = indexOf(run.expected, "JOINT DISPLACEMENTS", heading);
    EXPECT_EQ(lines, slice(run.expected, heading - 3, results - 2));
    searchFrom = results;
  }
}

INSTANTIATE_TEST_SUITE_P(ReviewedRuns, EchoTest, ::testing::Values("pinned5", "mixed4x6"));

// What the reviewed runs do not show: long names and titles, negative and
// overflowing numbers.
TEST(Echo, LongNamesAndTitlesAndOverflowingFields) {
  StringSink sink;
  ReportWriter report(sink);
  SlabModel model;
  model.inputFileName = "/home/engineer/projects/slabs/level2.dat";  // 40 characters
  model.title1 = std::string(75, 'T');
  model.title2 = "A";
  model.horizontalLineCount = 2;
  model.verticalLineCount = 2;
  model.verticalSpacing = 1000.5f;
  model.horizontalSpacing = 0.25f;
  model.thickness = 8;
  model.elasticModulus = 3000;
  model.poissonRatio = -0.15f;
  model.loadCaseCount = -1;
  deriveCounts(model);
  echoStructure(report, model, kDate);
  const auto lines = reportLines(sink.text);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[2], std::string(75, 'T'));  // 75 characters start in column 1
  EXPECT_EQ(lines[4], std::string(36, ' ') + "\x1b-1A");
  // The name runs past column 47: the signature moves to a new line.
  EXPECT_EQ(lines[6], "         input data file: /home/engineer/projects/slabs/level2.dat");
  EXPECT_EQ(lines[7], std::string(46, ' ') + "DONE BY:    DATE: 11-14-2023");
  EXPECT_EQ(lines[23], "                      PLATE POISSON'S RATIO           = -.15 ");
  EXPECT_EQ(lines[26], "                      NUMBER OF LOAD CASES            = -1 ");
  EXPECT_EQ(lines[28], "              LENGTH OF STRUCTURE IN X-DIRECTION =   0.3 FT.");
  EXPECT_EQ(lines[29], "              LENGTH OF STRUCTURE IN Y-DIRECTION = %1000.5 FT.");

  sink.text.clear();
  echoLoadCaseHeading(report, 12, "");
  echoUniformLoad(report, -0.125f);
  LineLoad line;
  line.orientation = "DIAGONAL";
  line.lineNumber = 1234;
  line.startLine = -5;
  line.endLine = 0;
  line.load = 123.456f;
  echoLineLoad(report, line);
  ConcentratedLoad point;
  point.rowPosition = -1.005f;
  point.columnPosition = 99999.99f;
  point.load = 0;
  echoConcentratedLoad(report, point);
  const std::vector<std::string> expected = {
      "",
      "         " + std::string(60, '*'),
      "",
      "                             LOAD CASE  12 ",
      "",
      std::string(37, ' ') + "\x1b-1",
      "\x1b-0",
      "             UNIFORM LOAD = -0.13  KIPS/SQ. FT.",
      "",
      "             DIAGON       %1234        -5          0        %123.46",
      "              -1.00           %99999.99                  0.00",
  };
  EXPECT_EQ(reportLines(sink.text), expected);
}

}  // namespace
}  // namespace slab
