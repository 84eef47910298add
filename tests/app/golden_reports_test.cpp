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
};

class GoldenReport : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenReport, ReportAndConsoleAreExactlyTheReviewedOnes) {
  const GoldenRun& golden = GetParam();
  const auto folder = freshFolder(golden.name);
  const auto data = folder / golden.dataFile;
  std::filesystem::create_directories(data.parent_path());
  std::filesystem::copy_file(kRepo / golden.dataFile, data);

  const SlabRun run = runSlab(folder, readFile(kRepo / golden.answers));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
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
        GoldenRun{"oddities", "tests/app/golden/oddities.dat", "tests/app/golden/oddities.ans"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = c == '-' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace slab::testing
