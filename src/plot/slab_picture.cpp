#include "plot/slab_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "plot/colour_scale.h"
#include "plot/contour.h"
#include "plot/svg_writer.h"
#include "report/using_image.h"

namespace slab {

namespace {

// Page layout, in SVG pixels.
constexpr double kPageWidth = 1240;
constexpr double kMargin = 28;
constexpr double kPanelGap = 28;
constexpr double kPanelWidth = (kPageWidth - 2 * kMargin - kPanelGap) / 2;
constexpr double kTitleHeight = 142;
constexpr double kPanelHeader = 62;   // name and meaning above the map
constexpr double kMapIndent = 48;     // row numbers and edge symbols left of the map
constexpr double kMapMaxWidth = 404;  // leaves room for the colour bar and its values
constexpr double kMapMaxHeight = 320;
constexpr double kBelowMap = 52;  // edge symbols, column numbers, caption
constexpr double kBarGap = 30;
constexpr double kBarWidth = 16;
constexpr double kBarMinHeight = 200;
constexpr double kLegendHeight = 100;
constexpr double kSymbolReach = 10;  // how far edge symbols stand out of the slab
constexpr const char* kLoadColour = "#6a1b9a";
constexpr const char* kFont = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

// A rough text width for placing labels: sans-serif digits and capitals run
// near 0.6 of the font size.
double textWidth(std::string_view text, double size) {
  std::size_t characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  }
  return static_cast<double>(characters) * size * 0.6;
}

// A float as its shortest decimal text: 0.2, 3600, 12.5, -4.
std::string shortNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find_first_not_of("-0.") == std::string::npos)
    s = decimals > 0 ? s.substr(s[0] == '-') : "0";
  return s;
}

// The value as the report's print field shows it, without the leading blanks.
std::string reportText(const std::string& image, double value) {
  const std::string text = UsingImage(image).format({value});
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool printsAsZero(const std::string& text) {
  return text.find_first_of("123456789") == std::string::npos;
}

// Path data, "M x y L x y ... Z".
class PathData {
 public:
  PathData& move(double x, double y) { return point('M', x, y); }
  PathData& to(double x, double y) { return point('L', x, y); }
  PathData& close() {
    d_ += 'Z';
    return *this;
  }
  const std::string& text() const { return d_; }

 private:
  PathData& point(char command, double x, double y) {
    d_ += command;
    d_ += svgNumber(x);
    d_ += ' ';
    d_ += svgNumber(y);
    return *this;
  }
  std::string d_;
};

// Douglas-Peucker on a closed outline: drops the points that stand less than
// `tolerance` pixels off the line through the points kept around them.
std::vector<GridPoint> simplifyOutline(const std::vector<GridPoint>& loop, double tolerance) {
  const std::size_t n = loop.size();
  if (n < 4) return loop;
  std::vector<bool> keep(n + 1, false);
  // Split the loop at its first point and the point farthest from it.
  std::size_t far = 0;
  double farthest = -1;
  for (std::size_t i = 1; i < n; ++i) {
    const double d = std::hypot(loop[i].x - loop[0].x, loop[i].y - loop[0].y);
    if (d > farthest) {
      farthest = d;
      far = i;
    }
  }
  auto at = [&](std::size_t i) -> const GridPoint& { return loop[i % n]; };
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, far}, {far, n}};
  keep[0] = keep[far] = keep[n] = true;
  while (!stack.empty()) {
    const auto [first, last] = stack.back();
    stack.pop_back();
    const GridPoint& a = at(first);
    const GridPoint& b = at(last);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    double worst = -1;
    std::size_t worstIndex = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const GridPoint& p = at(i);
      const double d = length > 0 ? std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length
                                  : std::hypot(p.x - a.x, p.y - a.y);
      if (d > worst) {
        worst = d;
        worstIndex = i;
      }
    }
    if (worst > tolerance) {
      keep[worstIndex] = true;
      stack.emplace_back(first, worstIndex);
      stack.emplace_back(worstIndex, last);
    }
  }
  std::vector<GridPoint> kept;
  for (std::size_t i = 0; i < n; ++i) {
    if (keep[i]) kept.push_back(loop[i]);
  }
  return kept;
}

// Where the slab lies on the page: x in feet to the right of column 1, y in
// feet above row 1.
struct MapFrame {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double scale = 0;  // pixels per foot

  double right() const { return left + width; }
  double bottom() const { return top + height; }
  double px(double xFeet) const { return left + xFeet * scale; }
  double py(double yFeet) const { return top + height - yFeet * scale; }
};

class PictureDrawer {
 public:
  explicit PictureDrawer(const SlabPicture& picture) : p_(picture) {
    lengthX_ = (p_.columnCount - 1) * p_.columnSpacing;
    lengthY_ = (p_.rowCount - 1) * p_.rowSpacing;
    if (!(lengthX_ > 0) || !std::isfinite(lengthX_)) lengthX_ = 1;
    if (!(lengthY_ > 0) || !std::isfinite(lengthY_)) lengthY_ = 1;
    scale_ = std::min(kMapMaxWidth / lengthX_, kMapMaxHeight / lengthY_);
    mapWidth_ = lengthX_ * scale_;
    mapHeight_ = lengthY_ * scale_;
    barHeight_ = std::clamp(mapHeight_, kBarMinHeight, kMapMaxHeight);
    panelHeight_ = kPanelHeader + std::max(mapHeight_ + kBelowMap, barHeight_ + 24);
    pageHeight_ = kTitleHeight + 2 * panelHeight_ + kPanelGap + kLegendHeight;
  }

  std::string draw() {
    SvgWriter svg(kPageWidth, pageHeight_);
    svg_ = &svg;
    svg.textElement("title", {}, titleText());
    svg.element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
    svg.open("g", {{"font-family", kFont}, {"fill", "#111111"}});
    drawTitleBlock();
    for (int k = 0; k < 4; ++k) {
      const double x = kMargin + (k % 2) * (kPanelWidth + kPanelGap);
      const double y = kTitleHeight + (k / 2) * (panelHeight_ + kPanelGap);
      drawPanel(k, x, y);
    }
    drawLegend(kTitleHeight + 2 * panelHeight_ + kPanelGap);
    svg.close();
    svg_ = nullptr;
    return svg.finish();
  }

 private:
  std::string titleText() const {
    return displayText(p_.title1) + " - load case " + std::to_string(p_.loadCaseNumber);
  }

  // Text with a white halo, legible over any band colour.
  void haloText(double x, double y, const std::string& text, double size, const char* anchor,
                bool bold = false) {
    const std::string weight = bold ? "bold" : "normal";
    svg_->textElement("text",
                      {{"x", svgNumber(x)},
                       {"y", svgNumber(y)},
                       {"font-size", svgNumber(size)},
                       {"font-weight", weight},
                       {"text-anchor", anchor},
                       {"fill", "none"},
                       {"stroke", "#ffffff"},
                       {"stroke-width", "3"},
                       {"stroke-linejoin", "round"},
                       {"stroke-opacity", "0.9"}},
                      text);
    svg_->textElement("text",
                      {{"x", svgNumber(x)},
                       {"y", svgNumber(y)},
                       {"font-size", svgNumber(size)},
                       {"font-weight", weight},
                       {"text-anchor", anchor}},
                      text);
  }

  void plainText(double x, double y, const std::string& text, double size,
                 const char* anchor = "start", const char* weight = "normal",
                 const char* colour = "#111111") {
    svg_->textElement("text",
                      {{"x", svgNumber(x)},
                       {"y", svgNumber(y)},
                       {"font-size", svgNumber(size)},
                       {"font-weight", weight},
                       {"text-anchor", anchor},
                       {"fill", colour}},
                      text);
  }

  void line(double x1, double y1, double x2, double y2, const std::string& colour, double width,
            const std::string& extra = "") {
    if (extra.empty()) {
      svg_->element("line", {{"x1", svgNumber(x1)},
                             {"y1", svgNumber(y1)},
                             {"x2", svgNumber(x2)},
                             {"y2", svgNumber(y2)},
                             {"stroke", colour},
                             {"stroke-width", svgNumber(width)}});
    } else {
      svg_->element("line", {{"x1", svgNumber(x1)},
                             {"y1", svgNumber(y1)},
                             {"x2", svgNumber(x2)},
                             {"y2", svgNumber(y2)},
                             {"stroke", colour},
                             {"stroke-width", svgNumber(width)},
                             {"stroke-dasharray", extra}});
    }
  }

  void drawTitleBlock() {
    const double x = kMargin;
    plainText(x, 36, displayText(p_.title1), 21, "start", "bold");
    plainText(x, 60, displayText(p_.title2), 15);
    plainText(
        x, 90,
        "Load case " + std::to_string(p_.loadCaseNumber) + ": " + displayText(p_.loadCaseTitle), 17,
        "start", "bold");
    char lengths[96];
    std::snprintf(lengths, sizeof lengths, "%.1f ft \u00d7 %.1f ft", lengthX_, lengthY_);
    const std::string data =
        "slab " + std::string(lengths) + ", " + std::to_string(p_.columnCount) + " \u00d7 " +
        std::to_string(p_.rowCount) + " grid lines at " +
        shortNumber(static_cast<float>(p_.columnSpacing)) + " ft \u00d7 " +
        shortNumber(static_cast<float>(p_.rowSpacing)) + " ft;  t = " + shortNumber(p_.thickness) +
        " in,  E = " + shortNumber(p_.elasticModulus) +
        " ksi,  \u03bd = " + shortNumber(p_.poissonRatio);
    plainText(x, 112, data, 12.5, "start", "normal", "#333333");

    int applied = 0;
    for (const LineLoad& load : p_.lineLoads) applied += lineLoadApplies(load) ? 1 : 0;
    std::string loads = p_.uniformLoad != 0.0f
                            ? "uniform load " + shortNumber(p_.uniformLoad) + " kips/sq ft"
                            : std::string("no uniform load");
    loads += ";  " + std::to_string(p_.pointLoads.size()) +
             (p_.pointLoads.size() == 1 ? " point load" : " point loads");
    loads += ";  " + std::to_string(p_.lineLoads.size()) +
             (p_.lineLoads.size() == 1 ? " line load" : " line loads");
    if (applied != static_cast<int>(p_.lineLoads.size())) {
      loads += " (" + std::to_string(static_cast<int>(p_.lineLoads.size()) - applied) +
               " loading nothing, not drawn)";
    }
    plainText(x, 131, loads, 12.5, "start", "normal", "#333333");

    plainText(kPageWidth - kMargin, 36, "input data file: " + displayText(p_.inputFileName), 12.5,
              "end", "normal", "#333333");
    plainText(kPageWidth - kMargin, 56, "DATE: " + p_.date, 12.5, "end", "normal", "#333333");
    line(kMargin, kTitleHeight - 2, kPageWidth - kMargin, kTitleHeight - 2, "#999999", 1);
  }

  void drawPanel(int index, double x, double y) {
    const PictureField& field = p_.fields[static_cast<std::size_t>(index)];
    svg_->open("g", {{"class", "panel"}, {"data-field", field.name}});
    plainText(x, y + 24, field.name + " (" + field.unit + ")", 15.5, "start", "bold");
    plainText(x, y + 42, field.meaning, 12, "start", "normal", "#444444");

    MapFrame frame;
    frame.left = x + kMapIndent;
    frame.top = y + kPanelHeader;
    frame.width = mapWidth_;
    frame.height = mapHeight_;
    frame.scale = scale_;

    bool finite = field.values.rows() == p_.rowCount && field.values.cols() == p_.columnCount;
    double low = 0;
    double high = 0;
    if (finite) {
      low = high = field.values(1, 1);
      for (int r = 1; r <= p_.rowCount; ++r) {
        for (int c = 1; c <= p_.columnCount; ++c) {
          const double v = field.values(r, c);
          if (!std::isfinite(v)) finite = false;
          low = std::min(low, v);
          high = std::max(high, v);
        }
      }
    }

    if (finite) {
      const ContourLevels levels = chooseLevels(low, high);
      drawBands(index, field, levels, frame);
      drawGrid(frame);
      drawEdges(frame);
      drawColourBar(field, levels, frame);
      drawLoadsAndExtremes(field, frame, low == high);
    } else {
      drawGrid(frame);
      drawEdges(frame);
      plainText(frame.left + 8, frame.top + 20, "values not finite: no map drawn", 12);
    }
    drawAxes(frame);
    svg_->close();
  }

  Colour bandColour(const PictureField& field, const ContourLevels& levels, int band) const {
    const int bands = levels.bandCount();
    if (field.diverging) {
      const double reach =
          std::max(std::fabs(levels.levels.front()), std::fabs(levels.levels.back()));
      const double middle = (levels.levels[static_cast<std::size_t>(band)] +
                             levels.levels[static_cast<std::size_t>(band) + 1]) /
                            2;
      return divergingColour(reach > 0 ? middle / reach : 0);
    }
    const double t = bands > 1 ? static_cast<double>(band) / (bands - 1) : 0.5;
    return sequentialColour(0.04 + 0.92 * t);
  }

  void drawBands(int index, const PictureField& field, const ContourLevels& levels,
                 const MapFrame& frame) {
    // Plates a few pixels wide need no samples between their joints; large
    // plates get bilinear samples every six pixels or so.
    const double platePixels = std::max(p_.columnSpacing, p_.rowSpacing) * frame.scale;
    const int subdivisions = std::clamp(static_cast<int>(std::ceil(platePixels / 6)), 1, 16);

    const std::string clipId = "map" + std::to_string(index);
    svg_->open("clipPath", {{"id", clipId}});
    svg_->element("rect", {{"x", svgNumber(frame.left)},
                           {"y", svgNumber(frame.top)},
                           {"width", svgNumber(frame.width)},
                           {"height", svgNumber(frame.height)}});
    svg_->close();
    svg_->open("g", {{"class", "bands"}, {"clip-path", "url(#" + clipId + ")"}});
    // Band k is painted as the whole region at or above its lower level, over
    // the bands below it: each contour line is drawn once, and no hairline of
    // background can show between neighbouring bands.
    svg_->element("rect", {{"x", svgNumber(frame.left)},
                           {"y", svgNumber(frame.top)},
                           {"width", svgNumber(frame.width)},
                           {"height", svgNumber(frame.height)},
                           {"fill", hexColour(bandColour(field, levels, 0))}});
    const double unitX = p_.columnSpacing * frame.scale;
    const double unitY = p_.rowSpacing * frame.scale;
    const int decimals = levelDecimals(levels.step);
    for (int k = 1; k < levels.bandCount(); ++k) {
      ContourLevels above;
      above.step = levels.step;
      above.levels = {levels.levels.front(), levels.levels[static_cast<std::size_t>(k)],
                      levels.levels.back()};
      const auto region = contourBands(field.values, above, subdivisions);
      PathData path;
      for (const GridPolygon& outline : region[1]) {
        std::vector<GridPoint> pixels;
        pixels.reserve(outline.size());
        for (const GridPoint& point : outline) {
          pixels.push_back(
              {frame.left + point.x * unitX, frame.top + frame.height - point.y * unitY});
        }
        pixels = simplifyOutline(pixels, 0.25);
        if (pixels.size() < 3) continue;
        path.move(pixels[0].x, pixels[0].y);
        for (std::size_t i = 1; i < pixels.size(); ++i) path.to(pixels[i].x, pixels[i].y);
        path.close();
      }
      if (path.text().empty()) continue;
      svg_->element("path",
                    {{"d", path.text()},
                     {"fill", hexColour(bandColour(field, levels, k))},
                     {"data-level", fixed(levels.levels[static_cast<std::size_t>(k)], decimals)}});
    }
    svg_->close();
  }

  // Every grid line when they stand far enough apart, else every second,
  // fifth, tenth... (the lines of the numbered columns and rows).
  static int lineStep(double pixelsApart, double wanted) {
    static constexpr int steps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    for (int step : steps) {
      if (step * pixelsApart >= wanted) return step;
    }
    return 1000;
  }

  void drawGrid(const MapFrame& frame) {
    svg_->open("g", {{"class", "grid"},
                     {"stroke", "#000000"},
                     {"stroke-opacity", "0.2"},
                     {"stroke-width", "0.6"}});
    const int columnStep = lineStep(p_.columnSpacing * frame.scale, 7);
    for (int c = 2; c < p_.columnCount; ++c) {
      if (columnStep > 1 && c % columnStep != 0) continue;
      const double x = frame.px((c - 1) * p_.columnSpacing);
      svg_->element("line", {{"x1", svgNumber(x)},
                             {"y1", svgNumber(frame.top)},
                             {"x2", svgNumber(x)},
                             {"y2", svgNumber(frame.bottom())}});
    }
    const int rowStep = lineStep(p_.rowSpacing * frame.scale, 7);
    for (int r = 2; r < p_.rowCount; ++r) {
      if (rowStep > 1 && r % rowStep != 0) continue;
      const double y = frame.py((r - 1) * p_.rowSpacing);
      svg_->element("line", {{"x1", svgNumber(frame.left)},
                             {"y1", svgNumber(y)},
                             {"x2", svgNumber(frame.right())},
                             {"y2", svgNumber(y)}});
    }
    svg_->close();
  }

  // One edge from (x1, y1) to (x2, y2), with the outward normal (nx, ny).
  void drawEdge(int condition, double x1, double y1, double x2, double y2, double nx, double ny) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double tx = length > 0 ? (x2 - x1) / length : 1;
    const double ty = length > 0 ? (y2 - y1) / length : 0;
    if (condition == kPinned) {
      // Simple supports: a row of small triangles under the edge, apex on it.
      line(x1, y1, x2, y2, "#000000", 2.2);
      const int count = std::max(2, static_cast<int>(length / 18));
      PathData path;
      for (int k = 0; k < count; ++k) {
        const double s = length * (k + 0.5) / count;
        const double ax = x1 + tx * s;
        const double ay = y1 + ty * s;
        const double bx = ax + nx * 8;
        const double by = ay + ny * 8;
        path.move(ax, ay).to(bx + tx * 4.5, by + ty * 4.5).to(bx - tx * 4.5, by - ty * 4.5).close();
      }
      svg_->element("path", {{"d", path.text()},
                             {"fill", "#ffffff"},
                             {"stroke", "#000000"},
                             {"stroke-width", "1.1"},
                             {"stroke-linejoin", "round"}});
    } else if (condition == kFixed) {
      // Built in: a heavy line hatched on the side of the support.
      PathData path;
      const double spacing = 6;
      const int count = std::max(2, static_cast<int>(length / spacing));
      for (int k = 0; k <= count; ++k) {
        const double s = length * k / count;
        const double ax = x1 + tx * s;
        const double ay = y1 + ty * s;
        path.move(ax, ay).to(ax + nx * kSymbolReach - tx * 6, ay + ny * kSymbolReach - ty * 6);
      }
      svg_->element(
          "path",
          {{"d", path.text()}, {"fill", "none"}, {"stroke", "#000000"}, {"stroke-width", "1"}});
      line(x1, y1, x2, y2, "#000000", 3.4);
    } else {
      // Free (or a code that sets no restraint): a thin plain line.
      line(x1, y1, x2, y2, "#333333", 1.2);
    }
  }

  void drawEdges(const MapFrame& f) {
    svg_->open("g", {{"class", "edges"}, {"stroke-linecap", "square"}});
    drawEdge(p_.edgeConditions[0], f.left, f.bottom(), f.right(), f.bottom(), 0, 1);  // bottom
    drawEdge(p_.edgeConditions[1], f.left, f.bottom(), f.left, f.top, -1, 0);         // left
    drawEdge(p_.edgeConditions[2], f.left, f.top, f.right(), f.top, 0, -1);           // top
    drawEdge(p_.edgeConditions[3], f.right(), f.bottom(), f.right(), f.top, 1, 0);    // right
    svg_->close();
  }

  // A label waiting for its place: candidate anchor points around what it
  // names, tried in turn until one keeps clear of what is already placed.
  // A line load's label may stand anywhere along its line, the middle first.
  struct Label {
    std::string text;
    double x = 0;  // the point it names, or one end of the line it names
    double y = 0;
    double gap = 8;
    std::string group;  // attributes of the marker group it belongs to
    double x2 = x;      // the line's other end
    double y2 = y;
  };

  struct Box {
    double left, top, right, bottom;
    double overlapArea(const Box& o) const {
      const double across = std::min(right, o.right) - std::max(left, o.left);
      const double down = std::min(bottom, o.bottom) - std::max(top, o.top);
      return across > 0 && down > 0 ? across * down : 0;
    }
    bool within(const Box& o) const {
      return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
  };

  // What a label should keep off, and how much covering it hurts: a label
  // over another label reads as neither, one over a marker hides it, one
  // across a line load still reads through its halo.
  struct Taken {
    Box box;
    double weight;
  };
  static constexpr double kOverText = 100;
  static constexpr double kOverMarker = 10;
  static constexpr double kOverLine = 1;

  static constexpr double kLabelSize = 11.5;

  void placeLabel(const Label& label, const MapFrame& f, std::vector<Taken>& taken) {
    const double w = textWidth(label.text, kLabelSize);
    const double h = kLabelSize;
    const double g = label.gap;
    struct Candidate {
      double x, y;
      const char* anchor;
      Box box;
    };
    auto candidate = [&](double x, double y, const char* anchor) {
      const double left = anchor[0] == 's' ? x : anchor[0] == 'e' ? x - w : x - w / 2;
      return Candidate{x, y, anchor, {left - 1, y - h * 0.8 - 1, left + w + 1, y + h * 0.25 + 1}};
    };
    // Beside, above and below each point, then a line further out above and
    // below each point: close to what it names before far from it.
    std::vector<Candidate> candidates;
    const bool along = label.x2 != label.x || label.y2 != label.y;
    const std::vector<double> stations =
        along ? std::vector<double>{0.5, 0.375, 0.625, 0.25, 0.75, 0.125, 0.875}
              : std::vector<double>{0};
    const double further = h + 3;
    for (const bool far : {false, true}) {
      for (double t : stations) {
        const double x = label.x + (label.x2 - label.x) * t;
        const double y = label.y + (label.y2 - label.y) * t;
        if (far) {
          candidates.push_back(candidate(x + g, y + g + h * 0.8 + further, "start"));
          candidates.push_back(candidate(x - g, y + g + h * 0.8 + further, "end"));
          candidates.push_back(candidate(x + g, y - g - further, "start"));
          candidates.push_back(candidate(x - g, y - g - further, "end"));
          continue;
        }
        candidates.push_back(candidate(x + g, y - g, "start"));
        candidates.push_back(candidate(x - g, y - g, "end"));
        candidates.push_back(candidate(x + g, y + g + h * 0.8, "start"));
        candidates.push_back(candidate(x - g, y + g + h * 0.8, "end"));
        candidates.push_back(candidate(x, y - g - 4, "middle"));
        candidates.push_back(candidate(x, y + g + 4 + h * 0.8, "middle"));
        candidates.push_back(candidate(x + g + 6, y + h * 0.35, "start"));
        candidates.push_back(candidate(x - g - 6, y + h * 0.35, "end"));
      }
    }
    // What a place covers: the summed areas, weighted, and the worst kind.
    auto cost = [&](const Candidate& c) {
      std::pair<double, double> covered{0, 0};
      for (const Taken& t : taken) {
        const double area = t.box.overlapArea(c.box);
        if (area > 0) {
          covered.first += t.weight * area;
          covered.second = std::max(covered.second, t.weight);
        }
      }
      return covered;
    };
    // Inside the slab and clear of the rest; else just outside it (above no
    // higher than the edge symbols, so never over the panel's heading) and
    // clear; else across no more than line loads, inside and then outside;
    // else where it covers the least, inside the slab on a tie; else (a slab
    // too small for it) the least covering place of all.
    const Box inside{f.left + 1, f.top + 1, f.right() - 1, f.bottom() - 1};
    const Box near{f.left - 12, f.top - kSymbolReach - 2, f.right() + kBarGap - 4, f.bottom() + 4};
    struct Tier {
      std::vector<const Box*> bounds;  // within any of these; none: anywhere
      double worst;                    // the heaviest kind it may cover
    };
    const Tier tiers[] = {{{&inside}, 0},
                          {{&near}, 0},
                          {{&inside}, kOverLine},
                          {{&near}, kOverLine},
                          {{&inside, &near}, kOverText},
                          {{}, kOverText}};
    const Candidate* chosen = nullptr;
    for (const Tier& tier : tiers) {
      double least = 0;
      for (const Box* bounds :
           tier.bounds.empty() ? std::vector<const Box*>{nullptr} : tier.bounds) {
        for (const Candidate& c : candidates) {
          if (bounds && !c.box.within(*bounds)) continue;
          const auto [area, worst] = cost(c);
          if (worst > tier.worst) continue;
          if (!chosen || area < least) {
            chosen = &c;
            least = area;
          }
        }
      }
      if (chosen) break;
    }
    taken.push_back({chosen->box, kOverText});
    haloText(chosen->x, chosen->y, label.text, kLabelSize, chosen->anchor, true);
  }

  // The loads, the extreme markers and then all their labels, so that no
  // label hides a marker or another label where there is room for both.
  void drawLoadsAndExtremes(const PictureField& field, const MapFrame& f, bool constant) {
    std::vector<Taken> taken;
    std::vector<Label> lineLabels;
    std::vector<Label> pointLabels;
    svg_->open("g", {{"class", "loads"}});
    for (const LineLoad& load : p_.lineLoads) {
      if (!lineLoadApplies(load)) continue;
      const bool row = load.orientation == "ROW";
      const int across = row ? p_.rowCount : p_.columnCount;
      const int along = row ? p_.columnCount : p_.rowCount;
      if (load.lineNumber < 1 || load.lineNumber > across || load.startLine < 1 ||
          load.endLine > along) {
        continue;
      }
      double x1, y1, x2, y2;
      if (row) {
        y1 = y2 = f.py((load.lineNumber - 1) * p_.rowSpacing);
        x1 = f.px((load.startLine - 1) * p_.columnSpacing);
        x2 = f.px((load.endLine - 1) * p_.columnSpacing);
      } else {
        x1 = x2 = f.px((load.lineNumber - 1) * p_.columnSpacing);
        y1 = f.py((load.startLine - 1) * p_.rowSpacing);
        y2 = f.py((load.endLine - 1) * p_.rowSpacing);
      }
      svg_->element("line", {{"x1", svgNumber(x1)},
                             {"y1", svgNumber(y1)},
                             {"x2", svgNumber(x2)},
                             {"y2", svgNumber(y2)},
                             {"stroke", "#ffffff"},
                             {"stroke-width", "8"},
                             {"stroke-linecap", "round"}});
      svg_->element("line", {{"x1", svgNumber(x1)},
                             {"y1", svgNumber(y1)},
                             {"x2", svgNumber(x2)},
                             {"y2", svgNumber(y2)},
                             {"stroke", kLoadColour},
                             {"stroke-width", "5"},
                             {"stroke-linecap", "round"},
                             {"class", "line-load"}});
      taken.push_back(
          {{std::min(x1, x2) - 4, std::min(y1, y2) - 4, std::max(x1, x2) + 4, std::max(y1, y2) + 4},
           kOverLine});
      lineLabels.push_back({shortNumber(load.load) + " k/ft", x1, y1, 9, "", x2, y2});
    }
    for (const ConcentratedLoad& load : p_.pointLoads) {
      if (!std::isfinite(load.rowPosition) || !std::isfinite(load.columnPosition)) continue;
      if (load.rowPosition < 1 || load.rowPosition > static_cast<float>(p_.rowCount) ||
          load.columnPosition < 1 || load.columnPosition > static_cast<float>(p_.columnCount)) {
        continue;
      }
      const double x = f.px((load.columnPosition - 1) * p_.columnSpacing);
      const double y = f.py((load.rowPosition - 1) * p_.rowSpacing);
      svg_->element("circle", {{"cx", svgNumber(x)},
                               {"cy", svgNumber(y)},
                               {"r", "4.5"},
                               {"fill", kLoadColour},
                               {"stroke", "#ffffff"},
                               {"stroke-width", "1.6"},
                               {"class", "point-load"}});
      taken.push_back({{x - 6, y - 6, x + 6, y + 6}, kOverMarker});
      pointLabels.push_back({shortNumber(load.load) + " k", x, y, 6, ""});
    }
    svg_->close();

    const FieldExtremes extremes = findExtremes(field);
    std::vector<std::pair<const FieldExtreme*, bool>> marked;
    if (extremes.largest) marked.emplace_back(&*extremes.largest, true);
    if (extremes.smallest) marked.emplace_back(&*extremes.smallest, false);
    std::vector<Label> extremeLabels;
    for (const auto& [extreme, largest] : marked) {
      const double x = f.px((extreme->column - 1) * p_.columnSpacing);
      const double y = f.py((extreme->row - 1) * p_.rowSpacing);
      const double s = 6.5;
      const double tip = largest ? -s : s;
      PathData path;
      path.move(x, y + tip).to(x + s, y - tip * 0.7).to(x - s, y - tip * 0.7).close();
      svg_->element("path", {{"d", path.text()},
                             {"fill", largest ? "#ffffff" : "#000000"},
                             {"stroke", largest ? "#000000" : "#ffffff"},
                             {"stroke-width", "1.5"},
                             {"stroke-linejoin", "round"}});
      taken.push_back({{x - s - 1, y - s - 1, x + s + 1, y + s + 1}, kOverMarker});
      extremeLabels.push_back({std::string(largest ? "max " : "min ") + extreme->text +
                                   " at joint " + std::to_string(extreme->joint),
                               x, y, 9, largest ? "max" : "min"});
    }

    for (std::size_t k = 0; k < extremeLabels.size(); ++k) {
      const FieldExtreme& extreme = *marked[k].first;
      svg_->open("g", {{"class", "extreme"},
                       {"data-field", field.name},
                       {"data-kind", extremeLabels[k].group},
                       {"data-joint", std::to_string(extreme.joint)},
                       {"data-value", extreme.text}});
      placeLabel(extremeLabels[k], f, taken);
      svg_->close();
    }
    // A point load's label stays by its dot; a line load's may move along
    // its line to the room the others leave.
    svg_->open("g", {{"class", "load-labels"}});
    for (const Label& label : pointLabels) placeLabel(label, f, taken);
    for (const Label& label : lineLabels) placeLabel(label, f, taken);
    svg_->close();

    if (marked.empty()) {
      const std::string note = constant && field.values(1, 1) == 0 ? "zero at every joint"
                                                                   : "every joint prints as zero";
      haloText(f.left + f.width / 2, f.top + f.height / 2 + 4, note, 12, "middle", true);
    }
  }

  void drawColourBar(const PictureField& field, const ContourLevels& levels, const MapFrame& f) {
    const double x = f.right() + kBarGap;
    const double top = f.top;
    const int bands = levels.bandCount();
    const double height = barHeight_ / bands;
    svg_->open("g", {{"class", "colour-bar"}});
    plainText(x, top - 10, field.unit, 12, "start", "bold");
    for (int k = 0; k < bands; ++k) {
      const double y = top + barHeight_ - (k + 1) * height;
      svg_->element("rect", {{"x", svgNumber(x)},
                             {"y", svgNumber(y)},
                             {"width", svgNumber(kBarWidth)},
                             {"height", svgNumber(height + 0.3)},
                             {"fill", hexColour(bandColour(field, levels, k))}});
    }
    svg_->element("rect", {{"x", svgNumber(x)},
                           {"y", svgNumber(top)},
                           {"width", svgNumber(kBarWidth)},
                           {"height", svgNumber(barHeight_)},
                           {"fill", "none"},
                           {"stroke", "#333333"},
                           {"stroke-width", "0.8"}});
    const int decimals = levelDecimals(levels.step);
    // Label every level while they stand 11 pixels apart, else every other.
    const int every = height >= 11 ? 1 : (2 * height >= 11 ? 2 : 5);
    for (int k = 0; k <= bands; ++k) {
      const double y = top + barHeight_ - k * height;
      line(x + kBarWidth, y, x + kBarWidth + 4, y, "#333333", 0.8);
      if (k % every != 0 && k != bands) continue;
      plainText(x + kBarWidth + 7, y + 4,
                fixed(levels.levels[static_cast<std::size_t>(k)], decimals), 11);
    }
    svg_->close();
  }

  void drawAxes(const MapFrame& f) {
    svg_->open("g", {{"class", "axes"}, {"fill", "#333333"}});
    const double below = f.bottom() + kSymbolReach + 14;
    const int columnStep = lineStep(p_.columnSpacing * f.scale, 24);
    double lastX = -1e9;
    for (int c = 1; c <= p_.columnCount; ++c) {
      if (!(c == 1 || c % columnStep == 0 || c == p_.columnCount)) continue;
      const double x = f.px((c - 1) * p_.columnSpacing);
      if (x - lastX < 22) continue;
      plainText(x, below, std::to_string(c), 10.5, "middle", "normal", "#333333");
      lastX = x;
    }
    plainText(f.left + f.width / 2, below + 16,
              "column (x to the right, " + shortNumber(static_cast<float>(p_.columnSpacing)) +
                  " ft apart)",
              11, "middle", "normal", "#555555");
    const int rowStep = lineStep(p_.rowSpacing * f.scale, 16);
    double lastY = 1e9;
    const double left = f.left - kSymbolReach - 8;
    for (int r = 1; r <= p_.rowCount; ++r) {
      if (!(r == 1 || r % rowStep == 0 || r == p_.rowCount)) continue;
      const double y = f.py((r - 1) * p_.rowSpacing);
      if (lastY - y < 14) continue;
      plainText(left, y + 4, std::to_string(r), 10.5, "end", "normal", "#333333");
      lastY = y;
    }
    // The row caption stands along the left side, shortened or left out
    // when the slab is too low for it.
    std::string rowCaption =
        "row (y up, " + shortNumber(static_cast<float>(p_.rowSpacing)) + " ft apart)";
    if (textWidth(rowCaption, 11) + 8 > f.height) rowCaption = "row";
    if (textWidth(rowCaption, 11) + 4 <= f.height) {
      const double cx = f.left - kMapIndent + 8;
      const double cy = f.top + f.height / 2;
      svg_->textElement("text",
                        {{"x", svgNumber(cx)},
                         {"y", svgNumber(cy)},
                         {"font-size", "11"},
                         {"text-anchor", "middle"},
                         {"fill", "#555555"},
                         {"transform", "rotate(-90 " + svgNumber(cx) + " " + svgNumber(cy) + ")"}},
                        rowCaption);
    }
    svg_->close();
  }

  void drawLegend(double top) {
    svg_->open("g", {{"class", "legend"}});
    line(kMargin, top + 6, kPageWidth - kMargin, top + 6, "#999999", 1);
    double x = kMargin;
    double y = top + 30;
    auto caption = [&](const std::string& text) {
      plainText(x, y + 4, text, 12);
      x += textWidth(text, 12) + 30;
    };
    drawEdge(kFree, x, y, x + 44, y, 0, 1);
    x += 52;
    caption("free edge");
    drawEdge(kPinned, x, y, x + 44, y, 0, 1);
    x += 52;
    caption("pinned edge");
    drawEdge(kFixed, x, y, x + 44, y, 0, 1);
    x += 52;
    caption("fixed edge");
    svg_->element("circle", {{"cx", svgNumber(x + 6)},
                             {"cy", svgNumber(y)},
                             {"r", "4.5"},
                             {"fill", kLoadColour},
                             {"stroke", "#ffffff"},
                             {"stroke-width", "1.6"}});
    x += 18;
    caption("point load, kips (k)");
    line(x, y, x + 36, y, kLoadColour, 5);
    x += 44;
    caption("line load, kips per foot (k/ft)");

    x = kMargin;
    y = top + 56;
    PathData up;
    up.move(x + 6, y - 6.5).to(x + 12.5, y + 4.55).to(x - 0.5, y + 4.55).close();
    svg_->element("path", {{"d", up.text()},
                           {"fill", "#ffffff"},
                           {"stroke", "#000000"},
                           {"stroke-width", "1.5"},
                           {"stroke-linejoin", "round"}});
    x += 20;
    caption("largest positive value");
    PathData down;
    down.move(x + 6, y + 6.5).to(x + 12.5, y - 4.55).to(x - 0.5, y - 4.55).close();
    svg_->element("path", {{"d", down.text()},
                           {"fill", "#000000"},
                           {"stroke", "#ffffff"},
                           {"stroke-width", "1.5"},
                           {"stroke-linejoin", "round"}});
    x += 20;
    caption("largest negative value (joint and value as the report prints them)");
    plainText(kMargin, top + 82,
              "Row 1 at the bottom, column 1 at the left, as in the report. Colours interpolate "
              "the joint values between joints; each joint's moments are those the report prints. "
              "Loads act downward when positive.",
              11.5, "start", "normal", "#555555");
    svg_->close();
  }

  const SlabPicture& p_;
  SvgWriter* svg_ = nullptr;
  double lengthX_ = 1;
  double lengthY_ = 1;
  double scale_ = 1;
  double mapWidth_ = 0;
  double mapHeight_ = 0;
  double barHeight_ = 0;
  double panelHeight_ = 0;
  double pageHeight_ = 0;
};

}  // namespace

bool lineLoadApplies(const LineLoad& load) {
  return (load.orientation == "ROW" || load.orientation == "COLUMN") &&
         load.endLine > load.startLine;
}

FieldExtremes findExtremes(const PictureField& field) {
  FieldExtremes result;
  const int rows = field.values.rows();
  const int columns = field.values.cols();
  int maxRow = 0, maxColumn = 0, minRow = 0, minColumn = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const double v = field.values(r, c);
      if (!std::isfinite(v)) continue;
      if (maxRow == 0 || v > field.values(maxRow, maxColumn)) {
        maxRow = r;
        maxColumn = c;
      }
      if (minRow == 0 || v < field.values(minRow, minColumn)) {
        minRow = r;
        minColumn = c;
      }
    }
  }
  auto make = [&](int r, int c) {
    FieldExtreme extreme;
    extreme.row = r;
    extreme.column = c;
    extreme.joint = (r - 1) * columns + c;
    extreme.value = field.values(r, c);
    extreme.text = reportText(field.image, extreme.value);
    return extreme;
  };
  if (maxRow != 0 && field.values(maxRow, maxColumn) > 0) {
    FieldExtreme extreme = make(maxRow, maxColumn);
    if (!printsAsZero(extreme.text)) result.largest = extreme;
  }
  if (minRow != 0 && field.values(minRow, minColumn) < 0) {
    FieldExtreme extreme = make(minRow, minColumn);
    if (!printsAsZero(extreme.text)) result.smallest = extreme;
  }
  return result;
}

std::string drawSlabPicture(const SlabPicture& picture) { return PictureDrawer(picture).draw(); }

}  // namespace slab
