// Classical thin-plate solutions for the centre of a rectangular plate, apart
// from the finite elements: Navier's double series for simply supported
// edges, and for clamped edges the method of superposition (a simply
// supported plate plus edge moments, each a single Levy series, chosen so
// that the edge slopes vanish). All results are dimensionless, with a the
// span in x and b = aspect * a the span in y:
//   uniform load q:  w = alpha q a^4 / D,  M = beta q a^2
//   point load P:    w = alpha P a^2 / D   (the moments under it are infinite)
#pragma once

#include <optional>

namespace slab::accuracy::plate_theory {

struct CentreValues {
  double alpha = 0;
  std::optional<double> betaX, betaY;  // none where the theory is singular
  std::optional<double> edgeBetaX;     // clamped: moment at the middle of the edges x = +-a/2
};

enum class Load { kUniform, kCentralPoint };

// Odd terms up to `lastTerm` each way.
CentreValues simplySupported(Load load, double aspect, double nu, int lastTerm);

// `edgeTerms` odd terms in each of the two edge-moment series.
CentreValues clamped(Load load, double aspect, double nu, int edgeTerms);

// Deflection, bending and twisting moments at a point (x, y) measured from
// the centre in spans (|x| <= 1/2, |y| <= aspect/2), away from a point load:
// w = alpha q a^4 / D (alpha P a^2 / D), M = beta q a^2 (beta P), with the
// signs of the program (x to the right, y up, deflection and sagging
// moments positive, M_xy = -D (1 - nu) w_xy).
struct PointValues {
  double alpha = 0, betaX = 0, betaY = 0, betaXY = 0;
};
PointValues simplySupportedAt(Load load, double aspect, double nu, int lastTerm, double x,
                              double y);
PointValues clampedAt(Load load, double aspect, double nu, int edgeTerms, double x, double y);

}  // namespace slab::accuracy::plate_theory
