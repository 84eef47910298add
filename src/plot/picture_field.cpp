#include "plot/picture_field.h"

#include <cmath>

#include "report/using_image.h"

namespace slab {

namespace {

bool printsAsZero(const std::string& text) {
  return text.find_first_of("123456789") == std::string::npos;
}

}  // namespace

std::string reportText(const std::string& image, double value) {
  const std::string text = UsingImage(image).format({value});
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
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

}  // namespace slab
