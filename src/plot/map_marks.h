// What a map marks over its colours: the line loads and point loads of the
// load case, the joints of the extreme values, and the labels of them all,
// placed so that no label hides a marker or another label where there is
// room for both.
#pragma once

#include "plot/page_layout.h"
#include "plot/picture_field.h"
#include "plot/slab_picture.h"
#include "plot/svg_writer.h"

namespace slab {

// `constant`: every joint holds the same value (the map then says so when
// no extreme is marked).
void drawLoadsAndExtremes(SvgWriter& svg, const SlabPicture& picture, const PictureField& field,
                          const MapFrame& frame, bool constant);

}  // namespace slab
