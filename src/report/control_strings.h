// Printer control strings (Epson-style escape sequences) and the label of the
// displacement columns. They go to the report only, never to the screen.
// Bytes 233 and 235 are capital theta and small delta of code page 437.
#pragma once

#include <string_view>

namespace slab::control {

inline constexpr std::string_view kBoldOn = "\x1b" "E";
inline constexpr std::string_view kBoldOff = "\x1b" "F";
inline constexpr std::string_view kUnderlineOn = "\x1b" "-1";
inline constexpr std::string_view kUnderlineOff = "\x1b" "-0";
inline constexpr std::string_view kSubscriptOn = "\x1b" "S1";
inline constexpr std::string_view kSubscriptOff = "\x1b" "T";
// "(" theta sub X "," theta sub Y "," delta sub Z ")"
inline constexpr std::string_view kDofTripleLabel =
    "(\xe9\x1bS1X\x1bT,\xe9\x1bS1Y\x1bT,\xeb\x1bS1Z\x1bT)";

}  // namespace slab::control
