#include "report/using_image.h"

#include <cmath>

#include "report/number_format.h"

namespace slab {

namespace {

void appendPadded(std::string& out, std::string_view text, int width) {
  const auto fieldWidth = static_cast<std::size_t>(width);
  if (text.size() >= fieldWidth) {
    out.append(text.substr(0, fieldWidth));
  } else {
    out.append(text);
    out.append(fieldWidth - text.size(), ' ');
  }
}

}  // namespace

UsingImage::UsingImage(std::string_view image) {
  std::string literal;
  std::size_t i = 0;
  const std::size_t n = image.size();
  while (i < n) {
    const char c = image[i];
    const bool startsNumber = c == '#' || (c == '.' && i + 1 < n && image[i + 1] == '#');
    if (startsNumber) {
      Field field;
      field.literalBefore = std::move(literal);
      literal.clear();
      const std::size_t start = i;
      while (i < n) {
        if (image[i] == '#') {
          if (field.hasPoint) ++field.decimals;
        } else if (image[i] == '.' && !field.hasPoint) {
          field.hasPoint = true;
        } else {
          break;
        }
        ++i;
      }
      field.width = static_cast<int>(i - start);
      fields_.push_back(std::move(field));
      continue;
    }
    if (c == '\\') {
      std::size_t j = i + 1;
      while (j < n && image[j] == ' ') ++j;
      if (j < n && image[j] == '\\') {
        Field field;
        field.literalBefore = std::move(literal);
        literal.clear();
        field.isString = true;
        field.width = static_cast<int>(j - i + 1);
        fields_.push_back(std::move(field));
        i = j + 1;
        continue;
      }
    }
    literal.push_back(c);
    ++i;
  }
  trailingLiteral_ = std::move(literal);
}

std::string UsingImage::format(std::span<const ImageItem> items) const {
  std::string out;
  if (fields_.empty()) {
    // Nothing to fill: the text of the image once, the items unused.
    out = trailingLiteral_;
    return out;
  }
  std::size_t next = 0;  // the field the next item goes into
  for (const ImageItem& item : items) {
    if (next == fields_.size()) {
      out += trailingLiteral_;  // the image starts again on the same line
      next = 0;
    }
    const Field& field = fields_[next++];
    out += field.literalBefore;
    if (field.isString) {
      appendPadded(out, item.isText() ? item.text() : std::string_view(generalForm(item.number())),
                   field.width);
    } else if (item.isText()) {
      appendPadded(out, item.text(), field.width);
    } else {
      appendNumber(out, field, item.number());
    }
  }
  out += next == fields_.size() ? trailingLiteral_ : fields_[next].literalBefore;
  return out;
}

void UsingImage::appendNumber(std::string& out, const Field& field, double value) {
  const auto width = static_cast<std::size_t>(field.width);
  if (!std::isfinite(value)) {
    out += '%';
    out += std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    return;
  }
  // Below zero keeps its minus sign even when it rounds to zero ("-0.00");
  // negative zero is not below zero.
  const bool negative = value < 0;
  std::string digits = fixedDigits(value, field.decimals);
  if (field.hasPoint && field.decimals == 0) digits += '.';
  const std::size_t sign = negative ? 1 : 0;

  std::string_view shown = digits;
  if (sign + shown.size() > width && shown.size() > 1 && shown[0] == '0' && shown[1] == '.') {
    shown.remove_prefix(1);  // no room for the zero before the point
  }
  if (sign + shown.size() > width) {
    // Overflow: the number in the width it needs, zero before the point
    // included, behind a percent sign; the rest of the line moves right.
    out += '%';
    if (negative) out += '-';
    out += digits;
    return;
  }
  out.append(width - sign - shown.size(), ' ');
  if (negative) out += '-';
  out += shown;
}

}  // namespace slab
