#include "design/wood_armer.h"

#include <cmath>

namespace slab {

namespace {

// Adding +0 turns a negative zero into zero, so a clipped moment never
// prints as "-0".
double positiveZero(double value) { return value + 0.0; }

}  // namespace

DesignMoments woodArmer(double mx, double my, double mxy) {
  const double twist = std::abs(mxy);
  const double twist2 = mxy * mxy;
  DesignMoments d;

  // Bottom steel. The general rule puts |mxy| on both directions; where one
  // direction would come out negative (no bottom steel needed there), it is
  // set to zero and the other carries mxy^2 / |m| instead, the least total
  // that still covers every section.
  double bx = mx + twist;
  double by = my + twist;
  if (bx < 0) {
    bx = 0;
    by = my + std::abs(twist2 / mx);
  }
  if (by < 0) {
    by = 0;
    bx = mx + std::abs(twist2 / my);
  }
  if (bx < 0) bx = 0;
  if (by < 0) by = 0;

  // Top steel, the mirror image (hogging moments are negative).
  double tx = mx - twist;
  double ty = my - twist;
  if (tx > 0) {
    tx = 0;
    ty = my - std::abs(twist2 / mx);
  }
  if (ty > 0) {
    ty = 0;
    tx = mx - std::abs(twist2 / my);
  }
  if (tx > 0) tx = 0;
  if (ty > 0) ty = 0;

  d.bottomX = positiveZero(bx);
  d.bottomY = positiveZero(by);
  d.topX = positiveZero(tx);
  d.topY = positiveZero(ty);
  return d;
}

}  // namespace slab
