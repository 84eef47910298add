// One field of joint values drawn as a contour map on a picture's panel: its
// name, unit and meaning for the heading, the report's print field for its
// values, and the values themselves, (row, column) one-based with row 1 at
// the bottom. Deflections, the moments of a load case, design moments or an
// envelope are all fields alike.
#pragma once

#include <optional>
#include <string>

#include "model/one_based.h"

namespace slab {

struct PictureField {
  std::string name;               // "MX"
  std::string unit;               // "ft-kips/ft"
  std::string meaning;            // one line under the name
  std::string image;              // the report's print field for one value, "###.####"
  bool diverging = false;         // moments: colours centred on zero
  OneBasedMatrix<double> values;  // (row, column), row 1 at the bottom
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

// The value as the report's print field shows it, without the leading blanks.
std::string reportText(const std::string& image, double value);

}  // namespace slab
