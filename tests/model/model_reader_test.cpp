#include "model/model_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/error_of.h"

namespace slab {
namespace {

using fixture::errorOf;

// A structure block with every field of item 3 on its own line (lines 3 to
// 10), so the line of a message shows which field it names.
std::string structureBlock(const std::vector<std::string>& item3) {
  std::string text = "TITLE ONE\r\nTITLE TWO\r\n";
  for (const std::string& field : item3) text += field + "\r\n";
  return text + "1, 1, 1, 1\r\n";
}

TEST(ReadStructure, FillsTheModelInReadingOrder) {
  InputReader reader("s.dat",
                     "  SLAB, \"ONE\"\nSECOND\n4 , 6\n6,5\n7, 3600, .2,\n-2\n2,1 , 0,\n9\nNEXT");
  SlabModel model;
  readStructure(reader, model);
  EXPECT_EQ(model.inputFileName, "s.dat");
  EXPECT_EQ(model.title1, "  SLAB, \"ONE\"");  // a whole line, kept as it stands
  EXPECT_EQ(model.title2, "SECOND");
  EXPECT_EQ(model.horizontalLineCount, 4);
  EXPECT_EQ(model.verticalSpacing, 6.0f);
  EXPECT_EQ(model.verticalLineCount, 6);
  EXPECT_EQ(model.horizontalSpacing, 5.0f);
  EXPECT_EQ(model.thickness, 7.0f);
  EXPECT_EQ(model.elasticModulus, 3600.0f);
  EXPECT_EQ(model.poissonRatio, 0.2f);
  // Counts and edge codes the analysis tolerates are accepted as they are.
  EXPECT_EQ(model.loadCaseCount, -2);
  EXPECT_EQ(model.edgeConditions, (std::array<int, 4>{2, 1, 0, 9}));
  EXPECT_EQ(readLoadCaseTitle(reader), "NEXT");
}

TEST(ReadStructure, RefusesAGridTheAnalysisCannotHold) {
  struct Case {
    std::vector<std::string> item3;
    std::string message;  // "" when accepted
  };
  const std::string ok;
  const std::vector<Case> cases = {
      {{"5", "5", "5", "5", "8", "3000", "0.15", "1"}, ok},
      {{"2", "1e-45", "2", "1e-45", "1e-45", "1e-45", "-0.99", "0"}, ok},
      {{"104", "1", "105", "1", "1", "1", "0.999", "0"}, ok},  // 32760 equations
      {{"1", "5", "5", "5", "8", "3000", "0.15", "1"},
       "s.dat:3: expected at least 2 horizontal grid lines, found '1'"},
      {{"-4", "5", "5", "5", "8", "3000", "0.15", "1"},
       "s.dat:3: expected at least 2 horizontal grid lines, found '-4'"},
      {{"5", "0", "5", "5", "8", "3000", "0.15", "1"},
       "s.dat:4: expected the vertical grid spacing (ft) above zero, found '0'"},
      {{"5", "-5", "5", "5", "8", "3000", "0.15", "1"},
       "s.dat:4: expected the vertical grid spacing (ft) above zero, found '-5'"},
      {{"5", "5", "1.4", "5", "8", "3000", "0.15", "1"},
       "s.dat:5: expected at least 2 vertical grid lines, found '1.4'"},
      {{"100", "5", "110", "5", "8", "3000", "0.15", "1"},
       "s.dat:5: expected a number of vertical grid lines that keeps the equations within "
       "32767 (3 per joint: 3 x 100 x 110 = 33000)"
       ", found '110'"},
      {{"32767", "5", "32767", "5", "8", "3000", "0.15", "1"},
       "s.dat:5: expected a number of vertical grid lines that keeps the equations within "
       "32767 (3 per joint: 3 x 32767 x 32767 = 3221028867)"
       ", found '32767'"},
      {{"5", "5", "5", "-0", "8", "3000", "0.15", "1"},
       "s.dat:6: expected the horizontal grid spacing (ft) above zero, found '-0'"},
      {{"5", "5", "5", "5", "1e-50", "3000", "0.15", "1"},
       "s.dat:7: expected the plate thickness (inches) above zero, found '1e-50'"},
      {{"5", "5", "5", "5", "8", "-3000", "0.15", "1"},
       "s.dat:8: expected the modulus of elasticity (ksi) above zero, found '-3000'"},
      {{"5", "5", "5", "5", "8", "3000", "1", "1"},
       "s.dat:9: expected Poisson's ratio strictly between -1 and 1, found '1'"},
      {{"5", "5", "5", "5", "8", "3000", "-1.0", "1"},
       "s.dat:9: expected Poisson's ratio strictly between -1 and 1, found '-1.0'"},
  };
  for (const Case& c : cases) {
    InputReader reader("s.dat", structureBlock(c.item3));
    SlabModel model;
    EXPECT_EQ(errorOf([&] { readStructure(reader, model); }), c.message) << c.item3[0];
  }
}

TEST(ReadStructure, ChecksEachFieldBeforeReadingTheNext) {
  // The file stops right after the bad field: the message names that field,
  // not the end of the file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\nB\n1", "f:3: expected at least 2 horizontal grid lines, found '1'"},
      {"A\nB\n5,0", "f:3: expected the vertical grid spacing (ft) above zero, found '0'"},
      {"A\nB\n200,1,200",
       "f:3: expected a number of vertical grid lines that keeps the equations within 32767 "
       "(3 per joint: 3 x 200 x 200 = 120000), found '200'"},
      {"A\nB\n5,5,5,5,8,3000,2",
       "f:3: expected Poisson's ratio strictly between -1 and 1, found '2'"},
      {"A\nB\n5,5,5,5,8,3000,.3",
       "f:3: unexpected end of file while reading the number of load cases"},
      {"A\nB\n5,5,5,5,8,3000,.3,1\n1,1,1\n",
       "f:5: unexpected end of file while reading the right edge condition"},
      {"A\n", "f:2: unexpected end of file while reading the second title line"},
  };
  for (const auto& [contents, message] : cases) {
    InputReader reader("f", contents);
    SlabModel model;
    EXPECT_EQ(errorOf([&] { readStructure(reader, model); }), message) << contents;
  }
}

TEST(ReadLoadCase, ReadsTitleCountsAndRecords) {
  InputReader reader("c.dat", "\"DEAD, LIVE\"\n0.15, 3, -2\n2.5, 4.5\n8\nrow\n1, 6,\n 2\n-0.8\n");
  EXPECT_EQ(readLoadCaseTitle(reader), "DEAD, LIVE");
  LoadCase loadCase;
  readLoadCaseCounts(reader, loadCase);
  EXPECT_EQ(loadCase.uniformLoad, 0.15f);
  EXPECT_EQ(loadCase.concentratedCount, 3);
  EXPECT_EQ(loadCase.lineLoadCount, -2);

  const ConcentratedLoad point = readConcentratedLoad(reader);
  EXPECT_EQ(point.rowPosition, 2.5f);
  EXPECT_EQ(point.columnPosition, 4.5f);
  EXPECT_EQ(point.load, 8.0f);
  EXPECT_EQ(point.rowField.raw, "2.5");
  EXPECT_EQ(point.columnField.line, 3);

  const LineLoad line = readLineLoad(reader);
  EXPECT_EQ(line.orientation, "row");
  EXPECT_EQ(line.lineNumber, 1);
  EXPECT_EQ(line.startLine, 6);
  EXPECT_EQ(line.endLine, 2);
  EXPECT_EQ(line.load, -0.8f);
  EXPECT_EQ(line.endField.line, 7);
  EXPECT_EQ(line.endField.raw, "2");
}

// A 4 x 6 grid: rows 1..4, columns 1..6.
SlabModel grid4x6() {
  SlabModel model;
  model.horizontalLineCount = 4;
  model.verticalLineCount = 6;
  return model;
}

TEST(CheckLoads, RefusesAPointOutsideTheSlab) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1, 1, 5", ""},
      {"4, 6, 5", ""},
      {"2.5, 3.25, -1", ""},
      {"0.99, 1, 5",
       "p.dat:1: expected the row position of a concentrated load from 1 to 4, "
       "found '0.99'"},
      {"4.01, 1, 5",
       "p.dat:1: expected the row position of a concentrated load from 1 to 4, "
       "found '4.01'"},
      // Row first, even when both are outside.
      {"9, 9, 5",
       "p.dat:1: expected the row position of a concentrated load from 1 to 4, "
       "found '9'"},
      {"2,\n 6.5 , 5",
       "p.dat:2: expected the column position of a concentrated load from 1 to "
       "6, found '6.5'"},
      {"2, -0, 5",
       "p.dat:1: expected the column position of a concentrated load from 1 to 6, "
       "found '-0'"},
  };
  const SlabModel model = grid4x6();
  for (const auto& [contents, message] : cases) {
    InputReader reader("p.dat", contents);
    const ConcentratedLoad load = readConcentratedLoad(reader);
    EXPECT_EQ(errorOf([&] { checkConcentratedLoad(reader, model, load); }), message) << contents;
  }
}

TEST(CheckLoads, RefusesAForwardRowOrColumnLoadThatLeavesTheGrid) {
  const std::string ok;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ROW, 4, 1, 6, 1", ok},
      {"COLUMN, 6, 1, 4, 1", ok},
      {"\"ROW\", 1, 5, 6, 1", ok},
      // Loads that add nothing are never refused.
      {"ROW, 9, 5, 2, 1", ok},
      {"ROW, 9, 3, 3, 1", ok},
      {"row, 9, 1, 60, 1", ok},
      {"DIAGONAL, 9, 1, 60, 1", ok},
      {"ROW, 5, 1, 6, 1",
       "l.dat:1: expected the row number of a ROW line load from 1 to 4, "
       "found '5'"},
      {"ROW, 0, 1, 6, 1",
       "l.dat:1: expected the row number of a ROW line load from 1 to 4, "
       "found '0'"},
      {"ROW\n2, 0, 6, 1",
       "l.dat:2: expected the start column of a ROW line load from 1 to 6, "
       "found '0'"},
      {"ROW, 2, 7, 8, 1",
       "l.dat:1: expected the start column of a ROW line load from 1 to 6, "
       "found '7'"},
      {"ROW, 2, 1,\n7, 1",
       "l.dat:2: expected the end column of a ROW line load from 1 to 6, "
       "found '7'"},
      // Line number first, then start, then end.
      {"ROW, 9, -9, 9, 1",
       "l.dat:1: expected the row number of a ROW line load from 1 to 4, "
       "found '9'"},
      {"ROW, 2, -9, 9, 1",
       "l.dat:1: expected the start column of a ROW line load from 1 to 6, "
       "found '-9'"},
      {"COLUMN, 7, 1, 4, 1",
       "l.dat:1: expected the column number of a COLUMN line load from 1 "
       "to 6, found '7'"},
      {"COLUMN, 6, 1, 5, 1",
       "l.dat:1: expected the end row of a COLUMN line load from 1 to 4, "
       "found '5'"},
      {"COLUMN, 6, -1, 4, 1",
       "l.dat:1: expected the start row of a COLUMN line load from 1 to "
       "4, found '-1'"},
  };
  const SlabModel model = grid4x6();
  for (const auto& [contents, message] : cases) {
    InputReader reader("l.dat", contents);
    const LineLoad load = readLineLoad(reader);
    EXPECT_EQ(errorOf([&] { checkLineLoad(reader, model, load); }), message) << contents;
  }
}

}  // namespace
}  // namespace slab

namespace slab {
namespace {

// Every way a data file can be cut short, or a byte in it spoilt, ends in an
// input error (never a crash, a hang or another exception).
TEST(ReadWholeFile, ACutOrSpoiltFileIsAnInputError) {
  const std::string full =
      "T1\r\nT2\r\n4, 6, 6, 5, 7, 3600, 0.2, 2\r\n2, 1, 0, 1\r\n\"CASE, ONE\"\r\n0.15, 1, 1\r\n"
      "2, 3, 10\r\nROW, 4, 1, 6, 0.5\r\nNEXT\r\n0, -1, 0\r\n";
  const auto readAll = [](const std::string& contents) {
    InputReader reader("cut.dat", contents);
    SlabModel model;
    readStructure(reader, model);
    for (int number = 1; number <= model.loadCaseCount; ++number) {
      LoadCase loadCase;
      loadCase.title = readLoadCaseTitle(reader);
      readLoadCaseCounts(reader, loadCase);
      for (int k = 1; k <= loadCase.concentratedCount; ++k) {
        checkConcentratedLoad(reader, model, readConcentratedLoad(reader));
      }
      for (int k = 1; k <= loadCase.lineLoadCount; ++k) {
        checkLineLoad(reader, model, readLineLoad(reader));
      }
    }
  };
  ASSERT_NO_THROW(readAll(full));
  // Every field is needed, so any cut before the last one is refused. A cut
  // between CR and LF leaves the CR as a byte of the last field, which is
  // then no number; only LF and CR LF end a line.
  const std::size_t lastField = full.rfind('0');
  for (std::size_t length = 0; length < full.size(); ++length) {
    const std::string cut = full.substr(0, length);
    if (length <= lastField || cut.back() == '\r') {
      EXPECT_THROW(readAll(cut), InputError) << length;
    } else {
      EXPECT_NO_THROW(readAll(cut)) << length;
    }
  }
  int refused = 0;
  for (const char spoiler : {'x', '"', ',', '\x1a', '\n', '9'}) {
    for (std::size_t at = 0; at < full.size(); ++at) {
      std::string spoilt = full;
      spoilt[at] = spoiler;
      try {
        readAll(spoilt);
      } catch (const InputError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace slab
