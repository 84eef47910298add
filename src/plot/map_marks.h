// What a map marks over its colours: the line loads and point loads of the
// load case, the joints of the extreme values, and the labels of them all,
// placed so that no label hides a marker or another label where there is
// room for both. Loads of one kind too many to label one by one (their
// labels would fill more than kMostLabelCover of the map) are all drawn,
// finely, and summed up in one note under the map: how many, their value
// (or range) and their total. So a map never holds more than about 160
// load labels, however many loads the slab carries.
#pragma once

#include <string>
#include <vector>

#include "plot/label_placement.h"
#include "plot/page_layout.h"
#include "plot/picture_field.h"
#include "plot/slab_picture.h"
#include "plot/svg_writer.h"

namespace slab {

inline constexpr double kMostLabelCover = 0.4;

struct LoadSummary {
  bool pointLoads = true;  // else line loads
  std::string text;        // "4000 point loads, 1.5 k each, total 6000 k"
};

// The notes for the kinds of load too many to label, point loads first;
// none when every load drawn gets its own label. The point loads' labels
// are counted first, the line loads' in the room they leave.
std::vector<LoadSummary> summariseLoads(const SlabPicture& picture);

// `constant`: every joint holds the same value (the map then says so when
// no extreme is marked).
void drawLoadsAndExtremes(SvgWriter& svg, const SlabPicture& picture, const PictureField& field,
                          const MapFrame& frame, bool constant, const MapSurround& surround);

}  // namespace slab
