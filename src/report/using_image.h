// Print images: a line pattern whose "#" runs (with at most one ".") are
// numeric fields and whose "\  \" runs are string fields; every other
// character is literal text. Numbers are rounded to the field's decimals and
// right-aligned, with a minus sign in front of the digits and a zero before
// the point when there is room; a number that does not fit is written as "%"
// and the number in the width it needs. Strings are left-aligned, padded or
// cut to the field width. With more items than fields the image starts again
// on the same line.
//
// A "." belongs to a numeric field when it follows the field's "#" run (the
// first one only) or stands right before a "#" (".##"); elsewhere it is text,
// as in "no. ###". A backslash that no blanks-and-backslash follow is text.
// Odd cases: an overflowing number keeps its zero before the point
// ("%-0.50" for -0.5 in ".##"); a text in a numeric field is treated like a
// string field of that width, a number in a string field is written in its
// general form, padded or cut; an image without fields writes its text once
// and ignores the items; with no items the text up to the first field is
// written. Infinities and NaN overflow as "%Inf", "%-Inf", "%NaN".
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace slab {

// One value for an image field: a number (ints and floats convert exactly) or a text.
class ImageItem {
 public:
  ImageItem(int value) : value_(static_cast<double>(value)) {}
  ImageItem(float value) : value_(static_cast<double>(value)) {}
  ImageItem(double value) : value_(value) {}
  ImageItem(std::string_view text) : value_(text) {}
  ImageItem(const char* text) : value_(std::string_view(text)) {}
  ImageItem(const std::string& text) : value_(std::string_view(text)) {}

  bool isText() const { return std::holds_alternative<std::string_view>(value_); }
  double number() const { return std::get<double>(value_); }
  std::string_view text() const { return std::get<std::string_view>(value_); }

 private:
  std::variant<double, std::string_view> value_;
};

class UsingImage {
 public:
  explicit UsingImage(std::string_view image);

  // The text the items produce, literal text after the last item included;
  // no line end.
  std::string format(std::span<const ImageItem> items) const;
  std::string format(std::initializer_list<ImageItem> items) const {
    return format(std::span<const ImageItem>(items.begin(), items.size()));
  }

 private:
  struct Field {
    std::string literalBefore;  // text between the previous field and this one
    bool isString = false;
    int width = 0;
    int decimals = 0;  // digits after the "."; 0 when there is none
    bool hasPoint = false;
  };
  static void appendNumber(std::string& out, const Field& field, double value);

  std::vector<Field> fields_;
  std::string trailingLiteral_;  // after the last field
};

}  // namespace slab
