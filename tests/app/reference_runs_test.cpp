// The reviewed reference runs, byte for byte: report, console text and exit
// status, each made with a file of answers on standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(SLAB_SOURCE_DIR) / "tests/app/reference";

// The warnings each run gives on standard error, the report and console
// text being the reviewed ones all the same.
std::string warningsOf(const std::string& name) {
  if (name != "mixed4x6") return "";
  return "mixed4x6.dat:18: warning: the line load orientation is 'row', not ROW or COLUMN: it "
         "adds no load (did you mean ROW?)\n"
         "mixed4x6.dat:19: warning: the ROW line load runs from column 5 to column 2: its end "
         "must be after its start, so it adds no load (give it as 2 to 5)\n"
         "slab: warning: the section orientation is 'row', not ROW or COLUMN: its table will "
         "have no rows (did you mean ROW?)\n";
}

class ReferenceRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceRun, ReportConsoleAndStatusMatchByteForByte) {
  const std::string name = GetParam();
  const auto folder = freshFolder(name);
  std::filesystem::copy_file(kReference / (name + ".dat"), folder / (name + ".dat"));
  const SlabRun run = runSlab(folder, readFile(kReference / (name + ".ans")));

  EXPECT_EQ(run.status, std::stoi(readFile(kReference / (name + ".rc"))));
  EXPECT_EQ(run.console, readFile(kReference / (name + ".con")));
  EXPECT_EQ(readFile(folder / (name + ".rpt")), readFile(kReference / (name + ".rpt")));
  EXPECT_EQ(run.errors, warningsOf(name));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Reviewed, ReferenceRun,
                         ::testing::Values("pinned5", "mixed4x6", "free3", "hinge17"));

}  // namespace
}  // namespace slab::testing
