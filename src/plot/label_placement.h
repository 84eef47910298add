// Where the labels of a map go (the extreme values, the load magnitudes):
// each label tries places around what it names, close before far, and takes
// the first that keeps clear of what is already on the map, inside the slab
// before just outside it. What a label may cover is weighed: another label
// (neither would read), a marker (it would hide it), a line load (it still
// reads through its halo). Pixels, y downward.
//
// What is on the map is kept in a uniform grid of buckets, so a place is
// weighed against the few things near it: placing n labels among m marks
// costs about n + m, however many loads a slab carries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plot/page_layout.h"

namespace slab {

struct Box {
  double left, top, right, bottom;
  double overlapArea(const Box& o) const;
  bool within(const Box& o) const {
    return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
  }
};

// A label waiting for its place: the point it names, or a line, on which
// it may stand anywhere along, the middle first.
struct Label {
  std::string text;
  double x = 0;  // the point it names, or one end of the line it names
  double y = 0;
  double gap = 8;  // how far it keeps off the point
  double x2 = x;   // the line's other end
  double y2 = y;
};

// Where a label was put: its text's anchor point and the box it fills.
struct LabelPlace {
  double x = 0;
  double y = 0;
  const char* anchor = "start";
  Box box{};
};

inline constexpr double kLabelSize = 11.5;  // bold, with a halo

// What lies round a map, for its labels: the panel they belong in (below
// its heading, above the notes), what else the panel shows there (the
// colour bar, the row and column numbers), kept clear like other labels,
// and where past the colour bar a label may stand when the map is too
// narrow to take it.
struct MapSurround {
  Box panel;
  std::vector<Box> furniture;
  double aside = 0;
};

class LabelPlacer {
 public:
  // How much covering each kind hurts.
  static constexpr double kOverText = 100;
  static constexpr double kOverMarker = 10;
  static constexpr double kOverLine = 1;

  // A label leaves the surround's panel only when it fits nowhere in it.
  LabelPlacer(const MapFrame& frame, const MapSurround& surround);

  // Something drawn that labels should keep off.
  void keepClear(const Box& box, double weight);

  // The best place for the label; later labels keep clear of it.
  LabelPlace place(const Label& label);

 private:
  struct Taken {
    Box box;
    double weight;
  };

  // The buckets a box lies in, as [first, last] columns and rows.
  struct CellRange {
    int column0, column1, row0, row1;
  };
  CellRange cellsOf(const Box& box) const;
  // The weighted area a box covers and the heaviest kind it meets; what it
  // covers is summed in the order it was drawn, so the choice between two
  // places never depends on the buckets.
  std::pair<double, double> cover(const Box& box);

  MapFrame frame_;
  Box panel_;
  double aside_ = 0;
  std::vector<Taken> taken_;
  double originX_ = 0;  // the corner of bucket (0, 0)
  double originY_ = 0;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<std::vector<int>> buckets_;  // indices into taken_, row by row
  std::vector<unsigned> seen_;             // per entry of taken_: the last query that met it
  unsigned query_ = 0;
  std::vector<int> near_;
};

}  // namespace slab
