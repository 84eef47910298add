// Complete reports of the examples and of small fixtures, byte for byte
// against expected files that were reviewed line by line (columns, blanks,
// CR LF, printer control bytes). tests/app/golden/regenerate.sh remakes them
// from the built program; any change to them needs the same review.
#include <gtest/gtest.h>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

const std::filesystem::path kRepo = SLAB_SOURCE_DIR;
const std::filesystem::path kGolden = kRepo / "tests/app/golden";

struct GoldenRun {
  const char* name;
  const char* dataFile;  // relative to the repository, copied to the same place in the run folder
  const char* answers;   // relative to the repository
  const char* warnings = "";  // standard error
};

// Every oddity of this fixture is accepted as before, and warned of.
constexpr const char* kOdditiesWarnings =
    "tests/app/golden/oddities.dat:4: warning: the top edge condition is 7, not 0 (free), 1 "
    "(pinned) or 2 (fixed): the top edge is treated as unrestrained\n"
    "tests/app/golden/oddities.dat:6: warning: the number of concentrated loads is -1: no "
    "concentrated load is read\n"
    "tests/app/golden/oddities.dat:6: warning: the number of line loads is -2: no line load is "
    "read\n"
    "tests/app/golden/oddities.dat:6: warning: load case 1 (NEGATIVE COUNTS: HEADINGS, NO ROWS) "
    "puts no load on the slab: its displacements, moments and reactions are all zero\n"
    "tests/app/golden/oddities.dat:8: warning: load case 2 (NO LOADS AT ALL) puts no load on the "
    "slab: its displacements, moments and reactions are all zero\n"
    "tests/app/golden/oddities.dat:12: warning: the line load orientation is 'row', not ROW or "
    "COLUMN: it adds no load (did you mean ROW?)\n"
    "tests/app/golden/oddities.dat:13: warning: the ROW line load runs from column 2 to column 1: "
    "its end must be after its start, so it adds no load (give it as 1 to 2)\n"
    "tests/app/golden/oddities.dat:14: warning: the ROW line load runs from column 1 to column 1: "
    "its end must be after its start, so it adds no load\n";

class GoldenReport : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenReport, ReportAndConsoleAreExactlyTheReviewedOnes) {
  const GoldenRun& golden = GetParam();
  const auto folder = freshFolder(golden.name);
  const auto data = folder / golden.dataFile;
  std::filesystem::create_directories(data.parent_path());
  std::filesystem::copy_file(kRepo / golden.dataFile, data);

  const SlabRun run = runSlab(folder, readFile(kRepo / golden.answers));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, golden.warnings);
  EXPECT_EQ(run.console, readFile(kGolden / (std::string(golden.name) + ".con")));
  EXPECT_EQ(readFile(folder / (std::string(golden.name) + ".rpt")),
            readFile(kGolden / (std::string(golden.name) + ".rpt")));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, GoldenReport,
    ::testing::Values(
        GoldenRun{"pinned-square", "examples/pinned-square.dat", "examples/pinned-square.answers"},
        GoldenRun{"office-bay", "examples/office-bay.dat", "examples/office-bay.answers"},
        GoldenRun{"cantilever-balcony", "examples/cantilever-balcony.dat",
                  "examples/cantilever-balcony.answers"},
        GoldenRun{"oddities", "tests/app/golden/oddities.dat", "tests/app/golden/oddities.ans",
                  kOdditiesWarnings}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = c == '-' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace slab::testing
