#include "plot/map_marks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plot/drawing.h"
#include "plot/label_placement.h"
#include "plot/slab_symbols.h"

namespace slab {

// The loads, the extreme markers and then all their labels, so that no
// label hides a marker or another label where there is room for both.
void drawLoadsAndExtremes(SvgWriter& svg, const SlabPicture& p, const PictureField& field,
                          const MapFrame& f, bool constant) {
  LabelPlacer placer(f);
  std::vector<Label> lineLabels;
  std::vector<Label> pointLabels;
  svg.open("g", {{"class", "loads"}});
  for (const LineLoad& load : p.lineLoads) {
    if (!lineLoadApplies(load)) continue;
    const bool row = load.orientation == "ROW";
    const int across = row ? p.rowCount : p.columnCount;
    const int along = row ? p.columnCount : p.rowCount;
    if (load.lineNumber < 1 || load.lineNumber > across || load.startLine < 1 ||
        load.endLine > along) {
      continue;
    }
    double x1, y1, x2, y2;
    if (row) {
      y1 = y2 = f.py((load.lineNumber - 1) * p.rowSpacing);
      x1 = f.px((load.startLine - 1) * p.columnSpacing);
      x2 = f.px((load.endLine - 1) * p.columnSpacing);
    } else {
      x1 = x2 = f.px((load.lineNumber - 1) * p.columnSpacing);
      y1 = f.py((load.startLine - 1) * p.rowSpacing);
      y2 = f.py((load.endLine - 1) * p.rowSpacing);
    }
    drawLineLoad(svg, x1, y1, x2, y2);
    placer.keepClear(
        {std::min(x1, x2) - 4, std::min(y1, y2) - 4, std::max(x1, x2) + 4, std::max(y1, y2) + 4},
        LabelPlacer::kOverLine);
    lineLabels.push_back({shortNumber(load.load) + " k/ft", x1, y1, 9, x2, y2});
  }
  for (const ConcentratedLoad& load : p.pointLoads) {
    if (!std::isfinite(load.rowPosition) || !std::isfinite(load.columnPosition)) continue;
    if (load.rowPosition < 1 || load.rowPosition > static_cast<float>(p.rowCount) ||
        load.columnPosition < 1 || load.columnPosition > static_cast<float>(p.columnCount)) {
      continue;
    }
    const double x = f.px((load.columnPosition - 1) * p.columnSpacing);
    const double y = f.py((load.rowPosition - 1) * p.rowSpacing);
    drawPointLoad(svg, x, y, "point-load");
    placer.keepClear({x - 6, y - 6, x + 6, y + 6}, LabelPlacer::kOverMarker);
    pointLabels.push_back({shortNumber(load.load) + " k", x, y, 6});
  }
  svg.close();

  const FieldExtremes extremes = findExtremes(field);
  std::vector<std::pair<const FieldExtreme*, bool>> marked;
  if (extremes.largest) marked.emplace_back(&*extremes.largest, true);
  if (extremes.smallest) marked.emplace_back(&*extremes.smallest, false);
  std::vector<Label> extremeLabels;
  for (const auto& [extreme, largest] : marked) {
    const double x = f.px((extreme->column - 1) * p.columnSpacing);
    const double y = f.py((extreme->row - 1) * p.rowSpacing);
    drawExtremeMarker(svg, x, y, largest);
    const double s = kMarkerSize;
    placer.keepClear({x - s - 1, y - s - 1, x + s + 1, y + s + 1}, LabelPlacer::kOverMarker);
    extremeLabels.push_back({std::string(largest ? "max " : "min ") + extreme->text + " at joint " +
                                 std::to_string(extreme->joint),
                             x, y, 9});
  }

  auto placeAndDraw = [&](const Label& label) {
    const LabelPlace place = placer.place(label);
    haloText(svg, place.x, place.y, label.text, kLabelSize, place.anchor, true);
  };
  for (std::size_t k = 0; k < extremeLabels.size(); ++k) {
    const auto [extreme, largest] = marked[k];
    svg.open("g", {{"class", "extreme"},
                   {"data-field", field.name},
                   {"data-kind", largest ? "max" : "min"},
                   {"data-joint", std::to_string(extreme->joint)},
                   {"data-value", extreme->text}});
    placeAndDraw(extremeLabels[k]);
    svg.close();
  }
  // A point load's label stays by its dot; a line load's may move along
  // its line to the room the others leave.
  svg.open("g", {{"class", "load-labels"}});
  for (const Label& label : pointLabels) placeAndDraw(label);
  for (const Label& label : lineLabels) placeAndDraw(label);
  svg.close();

  if (marked.empty()) {
    const std::string note =
        constant && field.values(1, 1) == 0 ? "zero at every joint" : "every joint prints as zero";
    haloText(svg, f.left + f.width / 2, f.top + f.height / 2 + 4, note, 12, "middle", true);
  }
}

}  // namespace slab
