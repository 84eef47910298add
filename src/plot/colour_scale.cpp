#include "plot/colour_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace slab {

namespace {

template <std::size_t N>
Colour interpolate(const std::array<Colour, N>& stops, double t) {
  const double position = std::clamp(t, 0.0, 1.0) * static_cast<double>(N - 1);
  const std::size_t lower = std::min(static_cast<std::size_t>(position), N - 2);
  const double f = position - static_cast<double>(lower);
  const Colour& a = stops[lower];
  const Colour& b = stops[lower + 1];
  return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
          a.blue + (b.blue - a.blue) * f};
}

constexpr Colour rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Blue through white to red, as cartographers' diverging schemes run; the
// ends are dark enough to read as "most", the middle pale enough for labels.
constexpr std::array<Colour, 11> kDiverging{
    rgb(5, 48, 97),     rgb(33, 102, 172),  rgb(67, 147, 195),  rgb(146, 197, 222),
    rgb(209, 229, 240), rgb(247, 247, 247), rgb(253, 219, 199), rgb(244, 165, 130),
    rgb(214, 96, 77),   rgb(178, 24, 43),   rgb(103, 0, 31)};

// Yellow through green to navy: lightness falls steadily with the value.
constexpr std::array<Colour, 9> kSequential{
    rgb(255, 255, 217), rgb(237, 248, 177), rgb(199, 233, 180),
    rgb(127, 205, 187), rgb(65, 182, 196),  rgb(29, 145, 192),
    rgb(34, 94, 168),   rgb(37, 52, 148),   rgb(8, 29, 88)};

}  // namespace

Colour divergingColour(double t) {
  return interpolate(kDiverging, (std::clamp(t, -1.0, 1.0) + 1) / 2);
}

Colour sequentialColour(double t) { return interpolate(kSequential, t); }

std::string hexColour(const Colour& colour) {
  auto channel = [](double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(colour.red), channel(colour.green),
                channel(colour.blue));
  return text;
}

double luminance(const Colour& colour) {
  return 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue;
}

}  // namespace slab
