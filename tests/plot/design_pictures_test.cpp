// slab-plot's design pictures as a user asks for them: --design, --combine
// and --smoothed on the office bay, the files they write, and the extremes
// each picture marks against the results the data exports hold.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "app/results_run.h"
#include "platform/files.h"
#include "plot/external_tools.h"
#include "plot/picture_field.h"

namespace slab {
namespace {

namespace fs = std::filesystem;

const fs::path kPlotBinary = fs::path(SLAB_BINARY).parent_path() / "slab-plot";
const fs::path kOfficeBay = fs::path(SLAB_SOURCE_DIR) / "examples" / "office-bay.dat";
// The input as a shell word (appended, not added to a literal: g++ 12 warns
// wrongly on "'" + std::string).
const std::string kOfficeBayWord = std::string(1, '\'').append(kOfficeBay.string()).append("'");

struct PlotRun {
  int status = -1;
  std::string out;
  std::string err;
};

PlotRun runPlot(const fs::path& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.string() + "' && '" + kPlotBinary.string() + "' " +
                              arguments + " > plot.out 2> plot.err";
  PlotRun run;
  run.status = testing::exitStatus(std::system(command.c_str()));
  run.out = testing::slurp(folder / "plot.out");
  run.err = testing::slurp(folder / "plot.err");
  return run;
}

// field name -> "max"/"min" -> (joint, value text) from the marker groups.
std::map<std::string, std::map<std::string, std::pair<int, std::string>>> markersOf(
    const std::string& svg) {
  std::map<std::string, std::map<std::string, std::pair<int, std::string>>> markers;
  const std::regex group(
      R"re(<g class="extreme" data-field="([^"]+)" data-kind="(max|min)" data-joint="(\d+)" data-value="([^"]+)">)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator();
       ++it) {
    markers[(*it)[1]][(*it)[2]] = {std::stoi((*it)[3]), (*it)[4]};
  }
  return markers;
}

// The joint and printed value a picture should mark for the largest (or
// most negative) of `values`, the first joint winning a tie.
template <class Rows, class Get>
std::pair<int, std::string> expectedMarker(const Rows& rows, Get get, bool largest) {
  int joint = 0;
  double best = 0;
  for (const auto& row : rows) {
    const double v = get(row);
    if (largest ? v > best : v < best) {
      best = v;
      joint = row.joint;
    }
  }
  return {joint, reportText("###.####", best)};
}

TEST(DesignPictures, EveryCaseCombinationAndTheEnvelopeInOrderMarkingTheirExtremes) {
  const fs::path folder = testing::scratchFolder("design");
  const PlotRun plot =
      runPlot(folder, kOfficeBayWord + " --design --combine ULS=1.2*1+1.6*2 -o out");
  ASSERT_EQ(plot.status, 0) << plot.err;
  EXPECT_EQ(plot.err, "");
  const char* const names[] = {"case1", "case1-design", "case2",   "case2-design",
                               "ULS",   "ULS-design",   "envelope"};
  std::string listed;
  for (const char* name : names) listed += "out/office-bay-" + std::string(name) + ".svg\n";
  EXPECT_EQ(plot.out, listed);

  const InputFile input = readInputFile(kOfficeBay.string());
  const RunResults run =
      analyseInputFile(kOfficeBay.string(), input.contents, parseCombinations({"ULS=1.2*1+1.6*2"}));
  const bool haveXmllint = testing::haveProgram("xmllint");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const fs::path picture = folder / "out" / ("office-bay-" + std::string(name) + ".svg");
    if (haveXmllint) {
      EXPECT_EQ(testing::xmlProblems(picture), "");
    }
    auto markers = markersOf(testing::slurp(picture));
    if (std::string(name) == "envelope") {
      const auto& e = run.envelope.joints;
      EXPECT_EQ(markers["Bottom x, governing"]["max"],
                expectedMarker(
                    e, [](const JointEnvelope& j) { return j.maxBottomX.value; }, true));
      EXPECT_EQ(markers["Top y, governing"]["min"],
                expectedMarker(
                    e, [](const JointEnvelope& j) { return j.minTopY.value; }, false));
      EXPECT_EQ(markers["Top y, governing"].count("max"), 0u);
      continue;
    }
    if (!std::string(name).ends_with("-design")) continue;
    const std::string results = std::string(name).substr(0, std::string(name).size() - 7);
    const CaseResults& c =
        results == "ULS" ? run.combined[0] : run.cases[results == "case1" ? 0u : 1u];
    const auto& j = c.joints;
    EXPECT_EQ(markers["Bottom x"]["max"],
              expectedMarker(
                  j, [](const JointResult& r) { return r.design.bottomX; }, true));
    EXPECT_EQ(markers["Bottom y"]["max"],
              expectedMarker(
                  j, [](const JointResult& r) { return r.design.bottomY; }, true));
    EXPECT_EQ(markers["Top x"]["min"],
              expectedMarker(
                  j, [](const JointResult& r) { return r.design.topX; }, false));
    EXPECT_EQ(markers["Top y"]["min"],
              expectedMarker(
                  j, [](const JointResult& r) { return r.design.topY; }, false));
    // Bottom moments are never negative, top moments never positive.
    EXPECT_EQ(markers["Bottom x"].count("min"), 0u);
    EXPECT_EQ(markers["Top x"].count("max"), 0u);
  }
  fs::remove_all(folder);
}

TEST(DesignPictures, SmoothedMomentsInTheOrdinaryPictures) {
  const fs::path folder = testing::scratchFolder("smoothed");
  ASSERT_EQ(runPlot(folder, kOfficeBayWord + " --smoothed").status, 0);
  const InputFile input = readInputFile(kOfficeBay.string());
  const RunResults run = analyseInputFile(kOfficeBay.string(), input.contents, {});
  auto markers = markersOf(testing::slurp(folder / "office-bay-case1.svg"));
  const auto& j = run.cases[0].joints;
  EXPECT_EQ(markers["MX (smoothed)"]["max"],
            expectedMarker(
                j, [](const JointResult& r) { return r.smoothed.mx; }, true));
  EXPECT_EQ(markers["MY (smoothed)"]["min"],
            expectedMarker(
                j, [](const JointResult& r) { return r.smoothed.my; }, false));
  EXPECT_FALSE(fs::exists(folder / "office-bay-case1-design.svg"));
  fs::remove_all(folder);
}

TEST(DesignPictures, ABadCombinationIsAUsageErrorAndDrawsNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"--combine ULS=1.2*1+1.6*3", "there is no load case 3: '"},
      {"--combine ULS=1.2*", "expected a load case number at the end"},
      {"--combine ULS=1*1 --combine ULS=1*2", "'ULS' is given twice"},
  };
  for (const auto& [options, complaint] : cases) {
    SCOPED_TRACE(options);
    const fs::path folder = testing::scratchFolder("bad-combination");
    const PlotRun plot = runPlot(folder, kOfficeBayWord + " -o out " + options);
    EXPECT_EQ(plot.status, 64);
    EXPECT_NE(plot.err.find(complaint), std::string::npos) << plot.err;
    EXPECT_EQ(plot.out, "");
    EXPECT_FALSE(fs::exists(folder / "out"));
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace slab
