#include "plot/drawing.h"

#include <charconv>
#include <cstdio>

namespace slab {

double textWidth(std::string_view text, double size) {
  std::size_t characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  }
  return static_cast<double>(characters) * size * 0.6;
}

std::string shortNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find_first_not_of("-0.") == std::string::npos)
    s = decimals > 0 ? s.substr(s[0] == '-') : "0";
  return s;
}

void plainText(SvgWriter& svg, double x, double y, const std::string& text, double size,
               const char* anchor, const char* weight, const char* colour) {
  svg.textElement("text",
                  {{"x", svgNumber(x)},
                   {"y", svgNumber(y)},
                   {"font-size", svgNumber(size)},
                   {"font-weight", weight},
                   {"text-anchor", anchor},
                   {"fill", colour}},
                  text);
}

void haloText(SvgWriter& svg, double x, double y, const std::string& text, double size,
              const char* anchor, bool bold) {
  const std::string weight = bold ? "bold" : "normal";
  svg.textElement("text",
                  {{"x", svgNumber(x)},
                   {"y", svgNumber(y)},
                   {"font-size", svgNumber(size)},
                   {"font-weight", weight},
                   {"text-anchor", anchor},
                   {"fill", "none"},
                   {"stroke", "#ffffff"},
                   {"stroke-width", "3"},
                   {"stroke-linejoin", "round"},
                   {"stroke-opacity", "0.9"}},
                  text);
  svg.textElement("text",
                  {{"x", svgNumber(x)},
                   {"y", svgNumber(y)},
                   {"font-size", svgNumber(size)},
                   {"font-weight", weight},
                   {"text-anchor", anchor}},
                  text);
}

void strokeLine(SvgWriter& svg, double x1, double y1, double x2, double y2,
                const std::string& colour, double width) {
  svg.element("line", {{"x1", svgNumber(x1)},
                       {"y1", svgNumber(y1)},
                       {"x2", svgNumber(x2)},
                       {"y2", svgNumber(y2)},
                       {"stroke", colour},
                       {"stroke-width", svgNumber(width)}});
}

}  // namespace slab
