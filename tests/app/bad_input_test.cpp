// What a user sees for each kind of bad input, through the built program: the
// one line on standard error, word for word, the exit status, and what the
// report holds afterwards. These are the rows of the README's table "What bad
// input gets".
#include <gtest/gtest.h>

#include <string>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(SLAB_SOURCE_DIR) / "tests/app/reference";

// A 5 x 5 grid, pinned all round, with `grid` as its third line and `loads`
// after the edge line.
std::string dataFile(const std::string& grid, const std::string& loads = "") {
  return "T1\nT2\n" + grid + "\n1, 1, 1, 1\n" + loads;
}
const std::string kGrid = "5, 5, 5, 5, 8, 3000, 0.15, 1";

// The answers of a run that reads bad.dat into out.rpt and declines every table.
const std::string kAnswers = "\nF\nout.rpt\nbad.dat\nN\nN\nN\n";

struct DataFileCase {
  const char* kind;
  std::string data;
  std::string message;    // the line on standard error, without its line end
  std::string reportEnd;  // the report's last bytes ("" when nothing was written)
};

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshFolder(std::string("bad-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  std::filesystem::path folder_;
};

TEST_F(BadInput, EveryInputErrorNamesFileLineAndFieldAndEndsWithStatusOne) {
  const DataFileCase cases[] = {
      {"not a number", dataFile("5, 5, x5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a whole number for the number of vertical grid lines, found 'x5'", ""},
      {"empty number field", dataFile("5, , 5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a number for the vertical grid spacing (ft), found ''", ""},
      {"quoted number", dataFile("5, \"5\", 5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a number for the vertical grid spacing (ft), found '\"5\"'", ""},
      {"integer out of range", dataFile("5, 5, 40000, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a whole number from -32768 to 32767 for the number of vertical grid "
       "lines, found '40000'",
       ""},
      {"real too large", dataFile("5, 1E39, 5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a number of magnitude below 3.4E+38 for the vertical grid spacing "
       "(ft), found '1E39'",
       ""},
      {"unclosed quote", dataFile(kGrid, "\"CASE\n0, 0, 0\n"),
       "bad.dat:5: expected a closing '\"' on the same line for the load case title, found "
       "'\"CASE'",
       "\r\n"},
      {"text after a closing quote", dataFile(kGrid, "\"CASE\" A\n0, 0, 0\n"),
       "bad.dat:5: expected only a comma or the line end after the closing '\"' of the load case "
       "title, found '\"CASE\" A'",
       "\r\n"},
      {"end of file in the structure", "T1\nT2\n5, 5, 5, 5, 8, 3000\n",
       "bad.dat:4: unexpected end of file while reading Poisson's ratio", ""},
      {"end of file in a load case", dataFile(kGrid, "\"CASE\"\n0.1, 1"),
       "bad.dat:6: unexpected end of file while reading the number of line loads", "\r\n"},
      {"fewer than 2 horizontal grid lines", dataFile("1, 5, 5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected at least 2 horizontal grid lines, found '1'", ""},
      {"fewer than 2 vertical grid lines", dataFile("5, 5, 1, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected at least 2 vertical grid lines, found '1'", ""},
      {"too many equations", dataFile("100, 1, 110, 1, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected a number of vertical grid lines that keeps the equations within "
       "32767 (3 per joint: 3 x 100 x 110 = 33000), found '110'",
       ""},
      {"spacing zero", dataFile("5, 0, 5, 5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected the vertical grid spacing (ft) above zero, found '0'", ""},
      {"spacing negative", dataFile("5, 5, 5, -5, 8, 3000, 0.15, 1"),
       "bad.dat:3: expected the horizontal grid spacing (ft) above zero, found '-5'", ""},
      {"thickness zero", dataFile("5, 5, 5, 5, 0, 3000, 0.15, 1"),
       "bad.dat:3: expected the plate thickness (inches) above zero, found '0'", ""},
      {"modulus negative", dataFile("5, 5, 5, 5, 8, -3000, 0.15, 1"),
       "bad.dat:3: expected the modulus of elasticity (ksi) above zero, found '-3000'", ""},
      {"Poisson's ratio 1", dataFile("5, 5, 5, 5, 8, 3000, 1, 1"),
       "bad.dat:3: expected Poisson's ratio strictly between -1 and 1, found '1'", ""},
      {"Poisson's ratio below -1", dataFile("5, 5, 5, 5, 8, 3000, -1.5, 1"),
       "bad.dat:3: expected Poisson's ratio strictly between -1 and 1, found '-1.5'", ""},
      {"point load above the top row", dataFile(kGrid, "\"C\"\n0, 1, 0\n5.5, 2, 10\n"),
       "bad.dat:7: expected the row position of a concentrated load from 1 to 5, found '5.5'",
       "               5.50              2.00                 10.00\r\n"},
      {"point load left of the first column", dataFile(kGrid, "\"C\"\n0, 1, 0\n2, 0.5, 10\n"),
       "bad.dat:7: expected the column position of a concentrated load from 1 to 5, found '0.5'",
       "               2.00              0.50                 10.00\r\n"},
      {"line load on a row outside", dataFile(kGrid, "\"C\"\n0, 0, 1\nROW, 6, 1, 5, 1\n"),
       "bad.dat:7: expected the row number of a ROW line load from 1 to 5, found '6'",
       "             ROW            6         1          5         1.00\r\n"},
      {"line load starting outside", dataFile(kGrid, "\"C\"\n0, 0, 1\nCOLUMN, 2, 0, 5, 1\n"),
       "bad.dat:7: expected the start row of a COLUMN line load from 1 to 5, found '0'",
       "             COLUMN         2         0          5         1.00\r\n"},
      {"line load ending outside", dataFile(kGrid, "\"C\"\n0, 0, 1\nROW, 2, 1, 6, 1\n"),
       "bad.dat:7: expected the end column of a ROW line load from 1 to 5, found '6'",
       "             ROW            2         1          6         1.00\r\n"},
  };
  for (const DataFileCase& c : cases) {
    SCOPED_TRACE(c.kind);
    writeFile(folder_ / "bad.dat", c.data);
    const SlabRun run = runSlab(folder_, kAnswers);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.message + "\n");
    const std::string report = readFile(folder_ / "out.rpt");
    if (c.reportEnd.empty()) {
      EXPECT_EQ(report, "") << "nothing is echoed before the structure block has been read";
    } else {
      EXPECT_TRUE(endsWith(report, c.reportEnd))
          << report.substr(report.size() > 300 ? report.size() - 300 : 0);
    }
  }
}

struct RunCase {
  const char* kind;
  std::string answers;
  std::string environment;  // put in front of the command
  int status;
  std::string message;  // the line on standard error, without its line end ("" for none)
};

TEST_F(BadInput, FilesDialogueAndUnstableSlabStopWithTheirMessageAndStatus) {
  std::filesystem::copy_file(kReference / "pinned5.dat", folder_ / "pinned5.dat");
  std::filesystem::copy_file(kReference / "free3.dat", folder_ / "free3.dat");
  const std::string pinned = readFile(folder_ / "pinned5.dat");
  const RunCase cases[] = {
      {"input file not found", "\nF\nout.rpt\nnothing.dat\n", "", 1,
       "slab: cannot open input data file 'nothing.dat': No such file or directory"},
      {"input file is a folder", "\nF\nout.rpt\n/\n", "", 1,
       "slab: cannot read input data file '/': it is a folder"},
      {"report file in a missing folder", "\nF\nno-folder/out.rpt\npinned5.dat\n", "", 1,
       "slab: cannot create report file 'no-folder/out.rpt': No such file or directory"},
      {"report file is a folder", "\nF\n.\npinned5.dat\n", "", 1,
       "slab: cannot create report file '.': Is a directory"},
      {"report named as the input file", "\nF\n./pinned5.dat\npinned5.dat\n", "", 1,
       "slab: the report file './pinned5.dat' is the input data file; give the report another "
       "name"},
      {"no print spooler", "\nP\npinned5.dat\nN\nN\nN\n", "PATH=/nonexistent", 1,
       "slab: cannot open printer device LPT1"},
      {"unstable slab", "\nF\nout.rpt\nfree3.dat\nN\n\n", "", 2, ""},
      {"end of input at a line prompt", "\nF\n", "", 1,
       "slab: end of input while waiting for an answer to \"OUTPUT FILE NAME\""},
      {"end of input at a key question", "\nF\nout.rpt\npinned5.dat\n", "", 1,
       "slab: end of input while waiting for a key to answer \"DO YOU WISH TO PRINT FULL PLATE "
       "INPUT DATA (Y/N)\""},
      {"end of input at an entry", "\nF\nout.rpt\npinned5.dat\nN\nY\nS\n", "", 1,
       "slab: end of input while waiting for an answer to \"NUMBER OF 'SECTIONS' TO PRINT "
       "DISPLACEMENTS\""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.kind);
    std::filesystem::remove(folder_ / "out.rpt");
    const SlabRun run = runSlab(folder_, c.answers, c.environment);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.message.empty() ? "" : c.message + "\n");
  }
  // The report named as the input file left the input untouched.
  EXPECT_EQ(readFile(folder_ / "pinned5.dat"), pinned);
}

TEST_F(BadInput, UnstableSlabEndsTheReportWithTheStopAndReadsNoLoadCase) {
  std::filesystem::copy_file(kReference / "free3.dat", folder_ / "free3.dat");
  const SlabRun run = runSlab(folder_, "\nF\nout.rpt\nfree3.dat\nN\n\n");
  ASSERT_EQ(run.status, 2) << run.errors;
  const std::string report = readFile(folder_ / "out.rpt");
  EXPECT_TRUE(endsWith(report, "\r\n\r\nSTRUCTURE UNSTABLE;NO SOLUTION\r\n")) << report;
  EXPECT_EQ(report.find("\r\n                             LOAD CASE "), std::string::npos);
  EXPECT_EQ(report, readFile(kReference / "free3.rpt"));
}

}  // namespace
}  // namespace slab::testing
