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

}  // namespace slab::accuracy::plate_theory
