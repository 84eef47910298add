// The square-root factorisation of the band, row by row, exactly in the order
// the method is written: every product is subtracted from the running sum S
// one at a time and S is kept in double after each term.
#include <cmath>

#include "solver/decomposition.h"

namespace slab {

bool decomposeBandRows(OneBasedMatrix<double>& band, int equationCount, int bandWidth, int firstRow,
                       int lastRow) {
  for (int i = firstRow; i <= lastRow; ++i) {
    int jmax = equationCount - i + 1;
    if (jmax > bandWidth) jmax = bandWidth;
    double t = 0.0;  // 1 / U(i, i), set by the diagonal term first
    for (int j = 1; j <= jmax; ++j) {
      // Earlier rows that reach both column i and column i + j - 1.
      int ip = bandWidth - j;
      if (i - 1 < ip) ip = i - 1;
      double s = band(i, j);
      for (int k = 1; k <= ip; ++k) {
        // U(i - k, i) times U(i - k, i + j - 1).
        s = s - band(i - k, k + 1) * band(i - k, k + j);
      }
      if (j == 1) {
        if (s <= 0.0) return false;
        // The diagonal keeps the reciprocal, so both substitutions multiply.
        t = 1.0 / std::sqrt(s);
        band(i, 1) = t;
      } else {
        band(i, j) = s * t;
      }
    }
  }
  return true;
}

bool decomposeBandReference(OneBasedMatrix<double>& band, int equationCount, int bandWidth) {
  return decomposeBandRows(band, equationCount, bandWidth, 1, equationCount);
}

}  // namespace slab
