// Whole runs that must stop as unstable (exit status 2, the report line in
// place, no progress line) and supported slabs that must solve, on small and
// large grids.
#include <gtest/gtest.h>

#include <cctype>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

struct StabilityCase {
  const char* what;
  int rows;
  int columns;
  const char* edges;  // bottom, left, top, right
  int status;
};

class StabilityRun : public ::testing::TestWithParam<StabilityCase> {};

TEST_P(StabilityRun, StopsOnlyWhenTheSupportsLetTheSlabMove) {
  const StabilityCase& c = GetParam();
  const auto folder = freshFolder("stability");
  writeFile(folder / "slab.dat", std::string("STABILITY\nCASE\n") + std::to_string(c.rows) +
                                     ", 2, " + std::to_string(c.columns) +
                                     ", 2, 6, 3000, 0.2, 1\n" + c.edges +
                                     "\n\"UNIFORM\"\n0.1, 1, 0\n1.5, 1.5, 3\n");
  const SlabRun run = runSlab(folder, "\nF\nslab.rpt\nslab.dat\nN\nN\nN\n");
  ASSERT_EQ(run.status, c.status) << c.what << "\n" << run.errors;
  const std::string report = readFile(folder / "slab.rpt");
  const std::string stop = "\r\n\r\nSTRUCTURE UNSTABLE;NO SOLUTION\r\n";
  const bool manyEquations = 3 * c.rows * c.columns > 300;
  if (c.status == 2) {
    ASSERT_GE(report.size(), stop.size());
    EXPECT_EQ(report.substr(report.size() - stop.size()), stop) << c.what;
    EXPECT_EQ(report.find("LOAD CASE  1"), std::string::npos) << c.what;
    EXPECT_EQ(run.console.find("decomposing"), std::string::npos) << c.what;
  } else {
    EXPECT_EQ(report.find("UNSTABLE"), std::string::npos) << c.what;
    EXPECT_NE(report.find("SUM OF VERTICAL REACTIONS"), std::string::npos) << c.what;
    EXPECT_EQ(run.console.find("decomposing stiffness matrix ......") != std::string::npos,
              manyEquations)
        << c.what;
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StabilityRun,
    ::testing::Values(StabilityCase{"all edges free, small", 3, 3, "0, 0, 0, 0", 2},
                      StabilityCase{"all edges free, 9 x 9", 9, 9, "0, 0, 0, 0", 2},
                      StabilityCase{"all edges free, 17 x 17", 17, 17, "0, 0, 0, 0", 2},
                      StabilityCase{"all edges free, 40 x 30", 40, 30, "0, 0, 0, 0", 2},
                      StabilityCase{"one pinned edge, small", 4, 4, "1, 0, 0, 0", 2},
                      StabilityCase{"one pinned edge, large", 30, 40, "0, 0, 0, 1", 2},
                      StabilityCase{"codes outside 0..2, small", 3, 4, "3, -1, 7, 9", 2},
                      StabilityCase{"codes outside 0..2, large", 35, 35, "5, 5, 5, 5", 2},
                      StabilityCase{"cantilever, small", 3, 3, "2, 0, 0, 0", 0},
                      StabilityCase{"cantilever, large", 30, 30, "0, 0, 2, 0", 0},
                      StabilityCase{"two opposite pinned edges", 5, 7, "1, 0, 1, 0", 0},
                      StabilityCase{"two adjacent pinned edges, large", 25, 25, "0, 1, 1, 0", 0}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace slab::testing
