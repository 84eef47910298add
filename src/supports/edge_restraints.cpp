#include "supports/edge_restraints.h"

#include <array>

namespace slab {

namespace {

using Codes = std::array<int, 3>;  // thetaX, thetaY, deflZ

constexpr Codes kFreeCodes{0, 0, 0};
constexpr Codes kFixedCodes{1, 1, 1};
// A pinned edge holds the deflection and the rotation along the edge: on a
// horizontal edge that is thetaY (= dw/dx), on a vertical edge thetaX.
constexpr Codes kPinnedHorizontal{0, 1, 1};
constexpr Codes kPinnedVertical{1, 0, 1};

bool isHorizontal(int edge) { return edge == 1 || edge == 3; }

bool isKnownCondition(int condition) { return condition >= kFree && condition <= kFixed; }

Codes edgeCodes(int edge, int condition) {
  switch (condition) {
    case kPinned:
      return isHorizontal(edge) ? kPinnedHorizontal : kPinnedVertical;
    case kFixed:
      return kFixedCodes;
    default:
      return kFreeCodes;
  }
}

void setCodes(SlabModel& model, int joint, const Codes& codes) {
  for (int c = 1; c <= 3; ++c) {
    model.restraintTable(joint, c) = codes[static_cast<std::size_t>(c - 1)];
  }
}

// The corner where edge `first` meets edge `second`. A free edge leaves the
// corner to the other edge; a fixed edge, or two pinned edges, hold all three
// freedoms. An unknown code leaves the corner as created (free), except that
// a fixed first edge holds it whatever the second says.
void restrainCorner(SlabModel& model, int joint, int first, int second) {
  const int a = model.edgeCondition(first);
  const int b = model.edgeCondition(second);
  if (!isKnownCondition(a)) return;
  if (a == kFixed) {
    setCodes(model, joint, kFixedCodes);
    return;
  }
  if (!isKnownCondition(b)) return;
  if (a == kFree) {
    setCodes(model, joint, edgeCodes(second, b));
  } else if (b == kFree) {
    setCodes(model, joint, edgeCodes(first, a));
  } else {
    // Two pinned edges, or pinned with fixed: both rotations are held.
    setCodes(model, joint, kFixedCodes);
  }
}

}  // namespace

void restrainEdge(SlabModel& model, int edge) {
  if (edge < 1 || edge > 4) return;
  const int condition = model.edgeCondition(edge);
  if (!isKnownCondition(condition)) return;
  const Codes codes = edgeCodes(edge, condition);
  const int nc = model.verticalLineCount;
  const int nr = model.horizontalLineCount;
  switch (edge) {
    case 1:  // bottom: row 1, columns 2 .. NC-1
      for (int j = 2; j <= nc - 1; ++j) setCodes(model, j, codes);
      break;
    case 2:  // left: column 1, rows 2 .. NR-1
      for (int j = nc + 1; j <= nc * (nr - 2) + 1; j += nc) setCodes(model, j, codes);
      break;
    case 3:  // top: row NR, columns 2 .. NC-1
      for (int j = nc * (nr - 1) + 2; j <= nc * nr - 1; ++j) setCodes(model, j, codes);
      break;
    default:  // right: column NC, rows 2 .. NR-1
      for (int j = 2 * nc; j <= nc * (nr - 1); j += nc) setCodes(model, j, codes);
      break;
  }
}

void restrainCorners(SlabModel& model) {
  const int nc = model.verticalLineCount;
  const int nr = model.horizontalLineCount;
  restrainCorner(model, 1, 1, 2);                  // lower left: bottom with left
  restrainCorner(model, nc * (nr - 1) + 1, 2, 3);  // upper left: left with top
  restrainCorner(model, nc * nr, 3, 4);            // upper right: top with right
  restrainCorner(model, nc, 4, 1);                 // lower right: right with bottom
}

}  // namespace slab
