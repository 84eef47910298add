// The text rules shared by the input data file and the console entries.
//
// A field: leading blanks (space, tab) are skipped; a '"' starts a quoted
// string that runs to the next '"' on the same line, after which only blanks
// may stand before the comma or line end; otherwise the field is the text up
// to the next comma or line end, trailing blanks removed. The comma that ends
// a field belongs to it.
//
// A number: optional sign, digits with an optional point and optional digits
// after it, or a point and digits, then optionally E, e, D or d with an
// optional sign and digits. Nothing else: no inner blanks, no nan, inf or hex.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slab {

struct ScannedField {
  std::string value;  // the field's content (quotes removed)
  std::string raw;    // the field as it stands in the text, for messages
  bool quoted = false;
};

enum class ScanStatus { kField, kEndOfLine, kUnclosedQuote, kTextAfterQuote };

// Scans the next field of `line` (which holds no line end) from `pos`. On
// kField, `pos` is left after the comma that ended the field, or at the end.
// kEndOfLine: only blanks remain. On a quote error `field.raw` holds the
// offending text.
ScanStatus scanField(std::string_view line, std::size_t& pos, ScannedField& field);

// Splits a console entry into its fields; nullopt when a quote rule is broken.
// A line of blanks has no fields; a comma at the end promises one more, empty
// field ("12," is two fields).
std::optional<std::vector<ScannedField>> splitFields(std::string_view line);

// True when `text` has the number syntax above. A quoted field is never a
// number, whatever its content: callers check ScannedField::quoted.
bool isNumberText(std::string_view text);

enum class NumberResult { kOk, kNotANumber, kOutOfRange };

// The correctly rounded float of the decimal text; too large is kOutOfRange,
// too small becomes 0 or a subnormal. `value` is set only on kOk.
NumberResult parseReal(std::string_view text, float& value);
// The decimal value rounded to the nearest integer, halves to even; outside
// -32768..32767 is kOutOfRange.
NumberResult parseInteger(std::string_view text, int& value);

}  // namespace slab
