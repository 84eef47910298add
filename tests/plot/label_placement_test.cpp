// Where the picture puts its labels (extreme values, load magnitudes): on
// the example slabs and the reviewed inputs no label covers another one, a
// marker or a point load, as far as the drawing's own text-size estimate
// can tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "plot/external_tools.h"
#include "plot/plot_program.h"
#include "plot/slab_picture.h"

namespace slab {
namespace {

namespace fs = std::filesystem;

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

struct PlacedLabel {
  std::string text;
  Box box;
};

std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

// The labels on the maps are bold 11.5-pixel texts. Their boxes as the
// drawing estimates them: 0.6 of the font size per character, 0.8 of it
// above the baseline and 0.25 below, a pixel of halo all round.
std::vector<PlacedLabel> labelsOf(const std::string& svg) {
  std::vector<PlacedLabel> labels;
  const std::regex text(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" font-size="11.5" font-weight="bold" text-anchor="(start|middle|end)">([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    const std::string shown = unescaped(m[4]);
    const double size = 11.5;
    const double width =
        static_cast<double>(
            std::count_if(shown.begin(), shown.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) *
        size * 0.6;
    const double x = std::stod(m[1]);
    const double y = std::stod(m[2]);
    const double left = m[3] == "start" ? x : m[3] == "end" ? x - width : x - width / 2;
    labels.push_back(
        {shown, {left - 1, y - size * 0.8 - 1, left + width + 1, y + size * 0.25 + 1}});
  }
  return labels;
}

// What labels must not hide: the extreme markers (triangles) and the point
// loads (dots). A label may cross a line load: it reads through its halo.
std::vector<Box> marksOf(const std::string& svg) {
  std::vector<Box> marks;
  const std::regex triangle(
      R"re(<path d="M([-0-9.]+) ([-0-9.]+)L([-0-9.]+) ([-0-9.]+)L([-0-9.]+) ([-0-9.]+)Z" fill="#(?:ffffff|000000)")re");
  const std::regex dot(
      R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="4.5"[^>]*class="point-load")re");
  // Only the maps: the legend below them draws the same symbols.
  const std::string maps = svg.substr(0, svg.find("<g class=\"legend\">"));
  for (auto it = std::sregex_iterator(maps.begin(), maps.end(), triangle);
       it != std::sregex_iterator(); ++it) {
    double xs[3], ys[3];
    for (int k = 0; k < 3; ++k) {
      xs[k] = std::stod((*it)[1 + 2 * k]);
      ys[k] = std::stod((*it)[2 + 2 * k]);
    }
    marks.push_back({*std::min_element(xs, xs + 3), *std::min_element(ys, ys + 3),
                     *std::max_element(xs, xs + 3), *std::max_element(ys, ys + 3)});
  }
  for (auto it = std::sregex_iterator(maps.begin(), maps.end(), dot); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]);
    const double y = std::stod((*it)[2]);
    marks.push_back({x - 4.5, y - 4.5, x + 4.5, y + 4.5});
  }
  return marks;
}

std::vector<fs::path> inputsIn(const fs::path& folder) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".dat") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

void expectLabelsClear(const std::string& svg) {
  const std::vector<PlacedLabel> labels = labelsOf(svg);
  const std::vector<Box> marks = marksOf(svg);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(labels[i].box.overlaps(labels[j].box))
          << "'" << labels[i].text << "' " << labels[i].box << " covers '" << labels[j].text << "' "
          << labels[j].box;
    }
    for (const Box& mark : marks) {
      EXPECT_FALSE(labels[i].box.overlaps(mark))
          << "'" << labels[i].text << "' " << labels[i].box << " covers a mark at " << mark;
    }
  }
}

// The balcony's railing load runs along the whole free edge, right above
// the largest MY, whose label first took the place beside the load's middle.
TEST(LabelPlacement, ExamplesAndReviewedInputsKeepLabelsClear) {
  std::vector<fs::path> inputs = inputsIn(fs::path(SLAB_SOURCE_DIR) / "examples");
  const std::vector<fs::path> reviewed =
      inputsIn(fs::path(SLAB_SOURCE_DIR) / "tests" / "app" / "reference");
  inputs.insert(inputs.end(), reviewed.begin(), reviewed.end());
  ASSERT_FALSE(inputs.empty());
  int pictures = 0;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    try {
      analyseForPictures(input.filename().string(), testing::slurp(input), "11-14-2023",
                         [&](const SlabPicture& picture) {
                           SCOPED_TRACE(::testing::Message()
                                        << "load case " << picture.loadCaseNumber);
                           const std::string svg = drawSlabPicture(picture);
                           EXPECT_FALSE(labelsOf(svg).empty());
                           expectLabelsClear(svg);
                           ++pictures;
                         });
    } catch (const std::exception&) {
      // Inputs the analysis refuses have no pictures to check.
    }
  }
  EXPECT_GT(pictures, 0);
}

// A row load along the whole top edge of a small slab, the largest value
// right under its end and the smallest under its middle: both marker labels
// and the load's label still find room apart.
TEST(LabelPlacement, LoadLabelMovesAlongItsLineAwayFromMarkers) {
  SlabPicture picture;
  picture.loadCaseNumber = 1;
  picture.rowCount = 3;
  picture.columnCount = 5;
  picture.rowSpacing = 2;
  picture.columnSpacing = 2;
  picture.edgeConditions = {kFixed, kFree, kFree, kFree};
  LineLoad load;
  load.orientation = "ROW";
  load.lineNumber = 3;
  load.startLine = 1;
  load.endLine = 5;
  load.load = 0.25f;
  picture.lineLoads = {load};
  const char* names[] = {"Deflection deflZ", "MX", "MY", "MXY"};
  for (int k = 0; k < 4; ++k) {
    PictureField& field = picture.fields[static_cast<std::size_t>(k)];
    field.name = names[k];
    field.image = "###.####";
    field.diverging = k > 0;
    field.values = OneBasedMatrix<double>(3, 5);
    field.values.fill(-0.5);
    field.values(3, 3 + (k % 3)) = -1.25 * (k + 1);  // under the middle and to the right of it
    field.values(3, 5 - k) = 0.75 * (k + 1);         // under the end and further in
  }
  const std::string svg = drawSlabPicture(picture);
  ASSERT_EQ(labelsOf(svg).size(), 4u * 3u) << "a max, a min and the load in every panel";
  expectLabelsClear(svg);
}

}  // namespace
}  // namespace slab
