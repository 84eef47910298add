// The reviewed reference runs, byte for byte: report, console text and exit
// status, each made with a file of answers on standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

const std::filesystem::path kReference = std::filesystem::path(SLAB_SOURCE_DIR) / "tests/app/reference";

class ReferenceRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceRun, ReportConsoleAndStatusMatchByteForByte) {
  const std::string name = GetParam();
  const auto folder = freshFolder(name);
  std::filesystem::copy_file(kReference / (name + ".dat"), folder / (name + ".dat"));
  const SlabRun run = runSlab(folder, readFile(kReference / (name + ".ans")));

  EXPECT_EQ(run.status, std::stoi(readFile(kReference / (name + ".rc"))));
  EXPECT_EQ(run.console, readFile(kReference / (name + ".con")));
  EXPECT_EQ(readFile(folder / (name + ".rpt")), readFile(kReference / (name + ".rpt")));
  EXPECT_EQ(run.errors, "");
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Reviewed, ReferenceRun,
                         ::testing::Values("pinned5", "mixed4x6", "free3", "hinge17"));

}  // namespace
}  // namespace slab::testing
