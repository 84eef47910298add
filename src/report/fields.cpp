#include "report/fields.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace slab {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The scanner behind scanField; `endedByComma` tells whether a comma closed
// the field (a console entry then holds a further, possibly empty, field).
ScanStatus scan(std::string_view line, std::size_t& pos, ScannedField& field, bool& endedByComma) {
  field = ScannedField{};
  endedByComma = false;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  if (pos >= line.size()) {
    pos = line.size();
    return ScanStatus::kEndOfLine;
  }
  const std::size_t start = pos;

  if (line[start] != '"') {
    const std::size_t comma = line.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    const std::string_view text = trimTrailingBlanks(line.substr(start, end - start));
    field.value = std::string(text);
    field.raw = field.value;
    endedByComma = comma != std::string_view::npos;
    pos = endedByComma ? comma + 1 : line.size();
    return ScanStatus::kField;
  }

  // A quoted string: commas inside it belong to it; it must close on this line.
  const std::size_t close = line.find('"', start + 1);
  if (close == std::string_view::npos) {
    field.raw = std::string(trimTrailingBlanks(line.substr(start)));
    pos = line.size();
    return ScanStatus::kUnclosedQuote;
  }
  field.quoted = true;
  field.value = std::string(line.substr(start + 1, close - start - 1));
  std::size_t after = close + 1;
  while (after < line.size() && isBlank(line[after])) ++after;
  if (after < line.size() && line[after] != ',') {
    const std::size_t comma = line.find(',', after);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    field.raw = std::string(trimTrailingBlanks(line.substr(start, end - start)));
    pos = comma == std::string_view::npos ? line.size() : comma + 1;
    return ScanStatus::kTextAfterQuote;
  }
  field.raw = std::string(line.substr(start, close + 1 - start));
  endedByComma = after < line.size();
  pos = endedByComma ? after + 1 : line.size();
  return ScanStatus::kField;
}

// The parts of a text that has the number syntax: its sign, the significant
// digits with leading and trailing zeros removed, and where the decimal point
// stands relative to them (digits D1 D2 ... with the point after D[point];
// point <= 0 means 0.000D1..., point > size means trailing zeros).
struct DecimalParts {
  bool negative = false;
  std::string digits;  // empty for zero
  std::int64_t point = 0;
};

DecimalParts decimalParts(std::string_view text) {
  DecimalParts parts;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') parts.negative = text[i++] == '-';
  std::int64_t integerDigits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++integerDigits) parts.digits += text[i];
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i) parts.digits += text[i];
  }
  std::int64_t exponent = 0;
  if (i < text.size()) {  // E, e, D or d
    ++i;
    bool negativeExponent = false;
    if (text[i] == '+' || text[i] == '-') negativeExponent = text[i++] == '-';
    // Saturate: any exponent beyond a billion is out of range (or zero) for
    // every digit string a line can hold.
    for (; i < text.size(); ++i) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  parts.point = integerDigits + exponent;

  std::size_t first = 0;
  while (first < parts.digits.size() && parts.digits[first] == '0') ++first;
  parts.digits.erase(0, first);
  parts.point -= static_cast<std::int64_t>(first);
  while (!parts.digits.empty() && parts.digits.back() == '0') parts.digits.pop_back();
  return parts;
}

}  // namespace

ScanStatus scanField(std::string_view line, std::size_t& pos, ScannedField& field) {
  bool endedByComma = false;
  return scan(line, pos, field, endedByComma);
}

std::optional<std::vector<ScannedField>> splitFields(std::string_view line) {
  std::vector<ScannedField> fields;
  std::size_t pos = 0;
  bool oneMore = false;  // the last field ended with a comma
  for (;;) {
    ScannedField field;
    bool endedByComma = false;
    const ScanStatus status = scan(line, pos, field, endedByComma);
    if (status == ScanStatus::kEndOfLine) {
      // "12," is two fields, the second empty: the comma promises one more.
      if (oneMore) fields.push_back(ScannedField{});
      break;
    }
    if (status != ScanStatus::kField) return std::nullopt;
    fields.push_back(std::move(field));
    oneMore = endedByComma;
    if (!oneMore) break;
  }
  return fields;
}

bool isNumberText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

NumberResult parseReal(std::string_view text, float& value) {
  if (!isNumberText(text)) return NumberResult::kNotANumber;
  // strtof knows E but not the D exponent letter, and the program never
  // leaves the C locale, so its decimal point is '.'.
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 && c == '+') continue;
    normal += (c == 'D' || c == 'd') ? 'e' : c;
  }
  errno = 0;
  char* end = nullptr;
  const float result = std::strtof(normal.c_str(), &end);
  if (end != normal.c_str() + normal.size()) return NumberResult::kNotANumber;
  // ERANGE also reports an underflow to zero or a subnormal, which is kept.
  if (std::isinf(result)) return NumberResult::kOutOfRange;
  value = result;
  return NumberResult::kOk;
}

NumberResult parseInteger(std::string_view text, int& value) {
  if (!isNumberText(text)) return NumberResult::kNotANumber;
  const DecimalParts parts = decimalParts(text);
  if (parts.digits.empty()) {
    value = 0;
    return NumberResult::kOk;
  }
  // Six or more digits before the point is at least 100000: out of range.
  if (parts.point > 5) return NumberResult::kOutOfRange;

  const auto size = static_cast<std::int64_t>(parts.digits.size());
  std::int64_t whole = 0;
  for (std::int64_t k = 0; k < parts.point; ++k) {
    whole = whole * 10 + (k < size ? parts.digits[static_cast<std::size_t>(k)] - '0' : 0);
  }
  // The fraction is compared with one half from its digits alone: with
  // trailing zeros gone, it is exactly .5 when its only digit is a 5 right
  // after the point.
  if (parts.point >= 0 && parts.point < size) {
    const auto at = static_cast<std::size_t>(parts.point);
    const char firstFraction = parts.digits[at];
    const bool moreDigits = at + 1 < parts.digits.size();
    const bool aboveHalf = firstFraction > '5' || (firstFraction == '5' && moreDigits);
    const bool exactHalf = firstFraction == '5' && !moreDigits;
    if (aboveHalf || (exactHalf && whole % 2 == 1)) ++whole;
  }
  const std::int64_t signedValue = parts.negative ? -whole : whole;
  if (signedValue < -32768 || signedValue > 32767) return NumberResult::kOutOfRange;
  value = static_cast<int>(signedValue);
  return NumberResult::kOk;
}

}  // namespace slab
