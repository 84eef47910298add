// Where the picture puts its labels (extreme values, load magnitudes): on
// the example slabs and the reviewed inputs no label covers another one, a
// marker or a point load, as far as the drawing's own text-size estimate
// can tell.
#include "plot/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "plot/external_tools.h"
#include "plot/map_marks.h"
#include "plot/plot_program.h"
#include "plot/slab_picture.h"

namespace slab {
namespace {

namespace fs = std::filesystem;

// Boxes as the test measures them from the SVG.
struct Rect {
  double left, top, right, bottom;
  bool overlaps(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

std::ostream& operator<<(std::ostream& out, const Rect& b) {
  return out << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

struct PlacedLabel {
  std::string text;
  Rect box;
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
std::vector<Rect> marksOf(const std::string& svg) {
  std::vector<Rect> marks;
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
  const std::vector<Rect> marks = marksOf(svg);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(labels[i].box.overlaps(labels[j].box))
          << "'" << labels[i].text << "' " << labels[i].box << " covers '" << labels[j].text << "' "
          << labels[j].box;
    }
    for (const Rect& mark : marks) {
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

// A picture of a rows x columns slab, 2 ft apart, pinned round, with four
// made-up fields that peak inside.
SlabPicture madeUpPicture(int rows, int columns) {
  SlabPicture picture;
  picture.loadCaseNumber = 1;
  picture.rowCount = rows;
  picture.columnCount = columns;
  picture.rowSpacing = 2;
  picture.columnSpacing = 2;
  picture.edgeConditions = {kPinned, kPinned, kPinned, kPinned};
  const char* names[] = {"Deflection deflZ", "MX", "MY", "MXY"};
  for (int k = 0; k < 4; ++k) {
    PictureField& field = picture.fields[static_cast<std::size_t>(k)];
    field.name = names[k];
    field.image = "###.####";
    field.diverging = k > 0;
    field.values = OneBasedMatrix<double>(rows, columns);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) {
        field.values(r, c) =
            (r - 1) * (rows - r) * (c - 1) * (columns - c) * (k % 2 ? 1 : -1) + 0.5 * k * (c - r);
      }
    }
  }
  return picture;
}

ConcentratedLoad pointLoad(float row, float column, float load) {
  ConcentratedLoad p;
  p.rowPosition = row;
  p.columnPosition = column;
  p.load = load;
  return p;
}

LineLoad lineLoad(const char* orientation, int line, int start, int end, float load) {
  LineLoad l;
  l.orientation = orientation;
  l.lineNumber = line;
  l.startLine = start;
  l.endLine = end;
  l.load = load;
  return l;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Loads too many to label are summed up in one note per kind: how many,
// their value or range, their total in kips (a line load's over its
// length); loads off the slab are not drawn and not counted.
TEST(LoadSummary, ManyLoadsOfAKindAreSummedUpInOneNote) {
  struct Case {
    const char* name;
    std::vector<ConcentratedLoad> points;
    std::vector<LineLoad> lines;
    std::vector<std::string> notes;
  };
  std::vector<ConcentratedLoad> equal, mixed, offSlab;
  for (int k = 0; k < 300; ++k) {
    equal.push_back(pointLoad(1 + k % 11 * 0.45f, 1 + k / 11 * 0.22f, 1.5f));
    mixed.push_back(pointLoad(1 + k % 11 * 0.45f, 1 + k / 11 * 0.22f, k % 3 == 0 ? -3.0f : 12.5f));
  }
  offSlab = equal;
  offSlab.push_back(pointLoad(0.5f, 3, 1000));  // below row 1
  offSlab.push_back(pointLoad(3, 15, 1000));    // right of the last column
  std::vector<LineLoad> rows;
  for (int k = 0; k < 100; ++k) rows.push_back(lineLoad("ROW", 1 + k % 6, 1, 5, 0.5f));
  rows.push_back(lineLoad("row", 2, 1, 5, 100));   // loads nothing
  rows.push_back(lineLoad("ROW", 20, 1, 5, 100));  // beyond the last row
  const Case cases[] = {
      {"a few of each", {pointLoad(2, 3, 4)}, {lineLoad("COLUMN", 2, 1, 3, 1)}, {}},
      {"equal point loads", equal, {}, {"300 point loads, 1.5 k each, total 450 k"}},
      {"mixed point loads", mixed, {}, {"300 point loads, -3 to 12.5 k, total 2200 k"}},
      {"off the slab", offSlab, {}, {"300 point loads, 1.5 k each, total 450 k"}},
      // 100 loads of 0.5 k/ft over 4 spacings of 2 ft: 400 k; the last case is drawn
      {"line loads", {}, rows, {"100 line loads, 0.5 k/ft each, total 400 k"}},
      {"both kinds, point loads first",
       mixed,
       rows,
       {"300 point loads, -3 to 12.5 k, total 2200 k",
        "100 line loads, 0.5 k/ft each, total 400 k"}},
  };
  SlabPicture picture = madeUpPicture(6, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture.pointLoads = c.points;
    picture.lineLoads = c.lines;
    std::vector<std::string> notes;
    for (const LoadSummary& note : summariseLoads(picture)) notes.push_back(note.text);
    EXPECT_EQ(notes, c.notes);
  }
  // Each map shows the notes under it.
  const std::string svg = drawSlabPicture(picture);
  for (const std::string& note : cases[std::size(cases) - 1].notes) {
    EXPECT_EQ(occurrences(svg, note), 4u) << note;
  }
}

// Summed up, the loads get no labels of their own: each map draws them in
// one path per kind, and only the extremes are labelled, clear of each
// other and of what else stands on the map.
TEST(LoadSummary, SummedUpLoadsLeaveOnlyTheExtremesLabelled) {
  SlabPicture picture = madeUpPicture(6, 7);
  for (int k = 0; k < 300; ++k) {
    picture.pointLoads.push_back(pointLoad(1 + k % 11 * 0.45f, 1 + k / 11 * 0.22f, 1.5f));
  }
  picture.lineLoads = {lineLoad("ROW", 6, 1, 7, 0.5f)};
  const std::string svg = drawSlabPicture(picture);
  EXPECT_EQ(occurrences(svg, "class=\"point-loads\""), 4u);
  EXPECT_EQ(occurrences(svg, "class=\"point-load\""), 0u);
  EXPECT_EQ(occurrences(svg, "class=\"line-load\""), 4u) << "one line load, labelled";
  std::size_t loadLabels = 0;
  for (const PlacedLabel& label : labelsOf(svg)) loadLabels += label.text.ends_with(" k") ? 1 : 0;
  EXPECT_EQ(loadLabels, 0u);
  EXPECT_EQ(occurrences(svg, "0.5 k/ft"), 2u * 4u) << "the line load's label and halo";
  expectLabelsClear(svg);
}

// A strip seen end on, narrower than any label: the labels stand past the
// colour bar, level with their marks, on the page and clear of the bar.
TEST(LabelPlacement, NarrowMapsPutLabelsPastTheColourBar) {
  const std::string input =
      "STRIP\nT\n40,1,2,4,8,3600,0.2,1\n1,0,2,0\n\"C\"\n0.1,1,1\n20.5,1.5,4\nCOLUMN,2,1,40,0.5\n";
  std::string svg;
  analyseForPictures("strip.dat", input, "11-14-2023",
                     [&](const SlabPicture& picture) { svg = drawSlabPicture(picture); });
  ASSERT_FALSE(svg.empty());
  std::vector<Rect> bars;
  const std::regex bar(
      R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="16" height="([-0-9.]+)" fill="none")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]);
    const double y = std::stod((*it)[2]);
    bars.push_back({x, y, x + 16, y + std::stod((*it)[3])});
  }
  ASSERT_EQ(bars.size(), 4u);
  const std::vector<PlacedLabel> labels = labelsOf(svg);
  ASSERT_GE(labels.size(), 4u);
  for (const PlacedLabel& label : labels) {
    EXPECT_GE(label.box.left, 0) << label.text;
    EXPECT_LE(label.box.right, 1240) << label.text;
    for (const Rect& b : bars) EXPECT_FALSE(label.box.overlaps(b)) << label.text << " " << b;
  }
  expectLabelsClear(svg);
}

// What a label keeps clear of counts wherever it lies, also far off the
// map, beyond the buckets the placer sorts things into: labels of one point
// out there still take places apart.
TEST(LabelPlacer, KeepsClearOfWhatLiesFarOffTheMap) {
  MapFrame frame;
  frame.left = 100;
  frame.top = 100;
  frame.width = 200;
  frame.height = 150;
  frame.scale = 10;
  MapSurround surround;
  surround.panel = {80, 80, 600, 300};
  LabelPlacer placer(frame, surround);
  Label label;
  label.text = "12.5 k";
  label.x = -5000;
  label.y = 4000;
  std::vector<slab::Box> placed;
  for (int k = 0; k < 4; ++k) {
    const LabelPlace place = placer.place(label);
    for (const slab::Box& earlier : placed) {
      EXPECT_EQ(place.box.overlapArea(earlier), 0.0)
          << "label " << k << " at " << place.x << ", " << place.y;
    }
    placed.push_back(place.box);
  }
}

}  // namespace
}  // namespace slab
