// Restraint codes of the joints along the four edges and at the corners.
// A pinned edge fixes deflZ and the rotation whose axis crosses the edge
// (thetaY on the bottom and top, thetaX on the left and right); a fixed edge
// fixes all three; a free edge none. Edges: 1 bottom, 2 left, 3 top, 4 right.
#pragma once

#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

// "BOTTOM  pinned" and so on, under the EDGE SUPPORT CONDITIONS heading.
void printEdgeLine(ReportWriter& report, int edge, int condition);
// The joints of one edge, corners excluded. A code outside 0..2 sets nothing.
void restrainEdge(SlabModel& model, int edge);
// The four corners, from the conditions of the two edges that meet there.
void restrainCorners(SlabModel& model);

}  // namespace slab
