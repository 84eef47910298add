// One load case of a slab drawn as an SVG picture: a title block and four
// panels at the slab's true proportions (deflection, MX, MY, MXY), each a
// filled contour map of the joint values with a colour bar, the extreme
// values marked with their joints, the grid, the edges by support condition,
// and the point and line loads. Row 1 is at the bottom and column 1 at the
// left, as in the report. Lengths are in feet here, values in the report's
// units (inches, foot-kips per foot).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/load_records.h"
#include "model/one_based.h"
#include "model/slab_model.h"

namespace slab {

struct PictureField {
  std::string name;               // "MX"
  std::string unit;               // "ft-kips/ft"
  std::string meaning;            // one line under the name
  std::string image;              // the report's print field for one value, "###.####"
  bool diverging = false;         // moments: colours centred on zero
  OneBasedMatrix<double> values;  // (row, column), row 1 at the bottom
};

struct SlabPicture {
  std::string title1;
  std::string title2;
  std::string inputFileName;
  std::string date;  // mm-dd-yyyy, as the report heading has it
  int loadCaseNumber = 0;
  std::string loadCaseTitle;
  float uniformLoad = 0;  // kips per square foot

  int rowCount = 0;          // horizontal grid lines
  int columnCount = 0;       // vertical grid lines
  double rowSpacing = 0;     // feet between horizontal grid lines
  double columnSpacing = 0;  // feet between vertical grid lines
  float thickness = 0;       // inches
  float elasticModulus = 0;  // ksi
  float poissonRatio = 0;
  std::array<int, 4> edgeConditions{};  // bottom, left, top, right

  std::vector<ConcentratedLoad> pointLoads;
  std::vector<LineLoad> lineLoads;

  std::array<PictureField, 4> fields;
};

// The largest positive or the most negative value of a field, with the
// joint that holds it (the first in joint order on a tie) and the value as
// the report prints it.
struct FieldExtreme {
  int joint = 0;
  int row = 0;
  int column = 0;
  double value = 0;
  std::string text;
};

struct FieldExtremes {
  std::optional<FieldExtreme> largest;   // above zero and not printed as zero
  std::optional<FieldExtreme> smallest;  // below zero and not printed as zero
};

FieldExtremes findExtremes(const PictureField& field);

// True when a line load puts load on the slab (the orientation exactly
// "ROW" or "COLUMN", running forward); others were echoed but load nothing.
bool lineLoadApplies(const LineLoad& load);

std::string drawSlabPicture(const SlabPicture& picture);

}  // namespace slab
