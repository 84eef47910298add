#include "solver/substitution.h"

namespace slab {

void solveLoadCase(SlabModel& model) {
  const OneBasedMatrix<double>& k = model.bandedStiffness;
  OneBased<double>& d = model.displacementVector;
  const int n = model.equationCount;
  const int bw = model.bandWidth;

  // Forward: U^T y = LoadVector. Column i of U^T is row i of the band, so
  // row i of the system gathers U(k, i) from the rows above.
  for (int i = 1; i <= n; ++i) {
    int l = i - bw + 1;
    if (l <= 0) l = 1;
    double s = static_cast<double>(model.loadVector(i));
    for (int kk = l; kk <= i - 1; ++kk) s = s - k(kk, i - kk + 1) * d(kk);
    d(i) = k(i, 1) * s;  // column 1 holds 1 / U(i, i)
  }

  // Back: U x = y, from the last equation up.
  for (int ii = 1; ii <= n; ++ii) {
    const int i = n - ii + 1;
    int l = i + bw - 1;
    if (l > n) l = n;
    double s = d(i);
    for (int kk = i + 1; kk <= l; ++kk) s = s - k(i, kk - i + 1) * d(kk);
    d(i) = k(i, 1) * s;
  }
}

}  // namespace slab
