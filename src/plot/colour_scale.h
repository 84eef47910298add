// Colours of the contour bands. Moments use a diverging scale centred on
// zero: blue for hogging (negative), white at zero, red for sagging
// (positive, tension on the bottom). The deflection uses a sequential scale
// from pale yellow (least) to deep blue (largest deflection).
#pragma once

#include <string>

namespace slab {

struct Colour {
  double red = 0;  // 0..1
  double green = 0;
  double blue = 0;
};

// t in [-1, 1]: -1 deepest blue, 0 white, 1 deepest red; clamped.
Colour divergingColour(double t);
// t in [0, 1]: 0 palest, 1 deepest; clamped.
Colour sequentialColour(double t);

// "#rrggbb".
std::string hexColour(const Colour& colour);
// Relative luminance (0 black .. 1 white), for choosing dark or light text.
double luminance(const Colour& colour);

}  // namespace slab
