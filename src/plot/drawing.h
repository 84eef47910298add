// The small drawing vocabulary every part of a picture shares, over one
// SvgWriter: plain texts, texts with a white halo that stay legible over any
// band colour, lines, path data, and the number texts the pictures print.
// Coordinates are SVG pixels, y downward.
#pragma once

#include <string>
#include <string_view>

#include "plot/svg_writer.h"

namespace slab {

inline constexpr const char* kFont = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

// A rough text width for placing labels: sans-serif digits and capitals run
// near 0.6 of the font size.
double textWidth(std::string_view text, double size);

// A float as its shortest decimal text: 0.2, 3600, 12.5, -4.
std::string shortNumber(float value);

// Fixed decimals, with no minus sign on a value that prints as zero.
std::string fixed(double value, int decimals);

void plainText(SvgWriter& svg, double x, double y, const std::string& text, double size,
               const char* anchor = "start", const char* weight = "normal",
               const char* colour = "#111111");

// Text with a white halo, legible over any band colour.
void haloText(SvgWriter& svg, double x, double y, const std::string& text, double size,
              const char* anchor, bool bold = false);

void strokeLine(SvgWriter& svg, double x1, double y1, double x2, double y2,
                const std::string& colour, double width);

// Path data, "M x y L x y ... Z".
class PathData {
 public:
  PathData& move(double x, double y) { return point('M', x, y); }
  PathData& to(double x, double y) { return point('L', x, y); }
  PathData& close() {
    d_ += 'Z';
    return *this;
  }
  const std::string& text() const { return d_; }

 private:
  PathData& point(char command, double x, double y) {
    d_ += command;
    d_ += svgNumber(x);
    d_ += ' ';
    d_ += svgNumber(y);
    return *this;
  }
  std::string d_;
};

}  // namespace slab
