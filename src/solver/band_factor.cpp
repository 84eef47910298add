// The square-root factorisation of the band, A = U^T U, row by row. For row
// i and column j the running sum S starts at K(i, j) and loses the products
// U(i - k, i) * U(i - k, i + j - 1) of the earlier rows, nearest row first
// (k = 1, 2, ...), each rounded to double before the next. The straightforward
// loops below do exactly that one value at a time; the kernel does it for a
// block of columns at once: for each earlier row it updates every running
// sum of the block, so each sum still receives its terms one by one in the
// same order, and the factors come out the same to the last bit.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "solver/band_kernels.h"
#include "solver/decomposition.h"
#include "solver/lanes.h"

namespace slab {

bool decomposeBandReference(OneBasedMatrix<double>& band, int equationCount, int bandWidth) {
  for (int i = 1; i <= equationCount; ++i) {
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

bool decomposeBandRows(OneBasedMatrix<double>& band, int equationCount, int bandWidth, int firstRow,
                       int lastRow) {
  static const kernels::InstructionSet fastest = kernels::fastestAvailable();
  return kernels::factorRows(fastest, band.data(), equationCount, bandWidth, firstRow, lastRow);
}

namespace kernels {
namespace {

// The terms of earlier rows kFrom..kTo (k = 1 is row i - 1) for lanes
// j0 .. j0 + count - 1 of row i (count at most one block), in the running
// sums sums[j0 + lane]. Lane l is column j = j0 + l + 1. Earlier row i - k
// reaches column j while k <= bandWidth - j: every lane taken while
// k <= kAll, then the lanes drop out from the right, one for each further
// row, until k = kAny.
template <class Vec, int blockVectors>
SLAB_LANES_INLINE void accumulateLanes(const double* row, int bw, int kFrom, int kTo, int j0,
                                       int count, double* sums) {
  using lanes::keep;
  using lanes::load;
  using Mask = typename lanes::Traits<Vec>::Mask;
  constexpr int width = lanes::Traits<Vec>::width;
  const std::size_t stride = static_cast<std::size_t>(bw);
  const int vectors = (count + width - 1) / width;
  const int kAll = std::min(kTo, bw - j0 - width * vectors);
  const int kAny = std::min(kTo, bw - j0 - 1);
  Vec acc[blockVectors];
  lanes::unrolled<blockVectors>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
    acc[v] = Vec{};
    if (v < vectors) load(acc[v], sums + j0 + width * v);
  });
  int k = kFrom;
  lanes::dispatch<blockVectors + 1>(vectors, [&](auto allVectors) SLAB_LANES_INLINE_LAMBDA {
    constexpr int q = allVectors;
    const double* above = row - static_cast<std::size_t>(k) * stride;
    for (; k <= kAll; ++k, above -= stride) {
      const double u = above[k];         // U(i - k, i)
      const double* x = above + k + j0;  // U(i - k, i + j0 + lane)
      lanes::unrolled<q>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
        Vec xv;
        load(xv, x + width * v);
        acc[v] = acc[v] - u * xv;
      });
    }
  });
  for (; k <= kAny; ++k) {
    const double* above = row - static_cast<std::size_t>(k) * stride;
    const double u = above[k];
    const double* x = above + k + j0;
    // Lanes 0 .. active-1 are still in the band. The vectors that hold them
    // are read, the last perhaps cut: at most width-2 values past row i - k,
    // inside the rows up to i when the band is at least width-1 wide
    // (factorRows sees to that). The lanes past `count` are never stored.
    const int active = bw - k - j0;
    const int needed = std::min(vectors, (active + width - 1) / width);
    Mask limit;
    lanes::splatIndex<Vec>(limit, active);
    lanes::unrolled<blockVectors>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
      if (v < needed) {
        Vec xv;
        load(xv, x + width * v);
        Vec product = u * xv;
        Mask lane;
        lanes::laneIndex<Vec>(lane, width * v);
        keep(product, lane < limit);
        acc[v] = acc[v] - product;
      }
    });
  }
  lanes::unrolled<blockVectors>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
    if (v < vectors) lanes::store(sums + j0 + width * v, acc[v]);
  });
}

// The ragged edge of a whole group of `rows` earlier rows k1 .. k1+rows-1
// in the middle of the matrix: lanes from j0 on, where j0 + shift =
// bandWidth - (k1 + rows - 1) and shift < width. At the group's row b the
// first shift + rows - 1 - b lanes are still in the band. That shape is the
// same for every group and every row, so it is laid out at compile time:
// no branch, the same operations as accumulateLanes.
template <class Vec, int rows, int shift>
SLAB_LANES_INLINE void accumulateEdge(const double* row, int bw, int k1, int j0, double* sums) {
  using lanes::keep;
  using lanes::load;
  using Mask = typename lanes::Traits<Vec>::Mask;
  constexpr int width = lanes::Traits<Vec>::width;
  constexpr int vectors = (shift + rows - 1 + width - 1) / width;
  const std::size_t stride = static_cast<std::size_t>(bw);
  Vec acc[vectors];
  lanes::unrolled<vectors>([&](auto v)
                               SLAB_LANES_INLINE_LAMBDA { load(acc[v], sums + j0 + width * v); });
  lanes::unrolled<rows>([&](auto b) SLAB_LANES_INLINE_LAMBDA {
    constexpr int active = shift + rows - 1 - b;
    constexpr int whole = active / width;
    constexpr int cut = active % width;
    const int k = k1 + b;
    const double* above = row - static_cast<std::size_t>(k) * stride;
    const double u = above[k];
    const double* x = above + k + j0;
    lanes::unrolled<whole>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
      Vec xv;
      load(xv, x + width * v);
      acc[v] = acc[v] - u * xv;
    });
    if constexpr (cut > 0) {
      Mask mask;
      lanes::firstLanes<Vec>(mask, cut);
      Vec xv;
      load(xv, x + width * whole);
      Vec product = u * xv;
      keep(product, mask);
      acc[whole] = acc[whole] - product;
    }
  });
  lanes::unrolled<vectors>(
      [&](auto v) SLAB_LANES_INLINE_LAMBDA { lanes::store(sums + j0 + width * v, acc[v]); });
}

// Row i's running sums sums[0 .. jmax), the earlier rows taken `rows` at a
// time across all the columns they reach, so each row above is read in long
// runs and every sum still gets its terms in order.
template <class Vec, int blockVectors, int rows>
SLAB_LANES_INLINE void accumulateRow(const double* row, int bw, int kMax, int jmax, double* sums) {
  constexpr int width = lanes::Traits<Vec>::width;
  constexpr int blockWidth = width * blockVectors;
  static_assert((width + rows - 2) / width <= blockVectors);
  for (int k1 = 1; k1 <= kMax; k1 += rows) {
    const int k2 = std::min(kMax, k1 + rows - 1);
    // Columns j <= bw - k2 take every one of these rows, whole vectors of
    // them in blocks; the rest, fewer than rows + width, drop out on the
    // way.
    const int reached = std::min(jmax, bw - k1);
    const int full = std::min(reached, (bw - k2) / width * width);
    int j0 = 0;
    for (; j0 + blockWidth <= full; j0 += blockWidth) {
      accumulateLanes<Vec, blockVectors>(row, bw, k1, k2, j0, blockWidth, sums);
    }
    if (j0 < full) accumulateLanes<Vec, blockVectors>(row, bw, k1, k2, j0, full - j0, sums);
    j0 = full;
    if (k2 - k1 + 1 == rows && reached == bw - k1) {
      lanes::dispatch<width>(bw - k2 - full, [&](auto shift) SLAB_LANES_INLINE_LAMBDA {
        accumulateEdge<Vec, rows, shift>(row, bw, k1, j0, sums);
      });
      continue;
    }
    while (j0 < reached) {
      const int count = std::min(blockWidth, reached - j0);
      accumulateLanes<Vec, blockVectors>(row, bw, k1, k2, j0, count, sums);
      j0 += count;
    }
  }
}

// Rows firstRow..lastRow, one after the other.
template <class Vec, int blockVectors, int rows>
SLAB_LANES_INLINE bool factorRowsWith(double* band, int n, int bw, int firstRow, int lastRow) {
  constexpr int blockWidth = lanes::Traits<Vec>::width * blockVectors;
  std::vector<double> sums(static_cast<std::size_t>(bw) + blockWidth, 0.0);
  for (int i = firstRow; i <= lastRow; ++i) {
    double* row = band + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(bw);
    const int jmax = std::min(bw, n - i + 1);
    const int kMax = std::min(i - 1, bw - 1);
    std::copy(row, row + jmax, sums.begin());
    // The next row comes from memory for the first time; ask for it now, it
    // is wanted when this one is done.
    if (i < lastRow) {
      for (int j = 0; j < bw; j += 8) __builtin_prefetch(row + bw + j);
    }
    accumulateRow<Vec, blockVectors, rows>(row, bw, kMax, jmax, sums.data());
    const double pivot = sums[0];
    if (pivot <= 0.0) return false;
    const double t = 1.0 / std::sqrt(pivot);
    row[0] = t;
    for (int j = 1; j < jmax; ++j) row[j] = sums[j] * t;
  }
  return true;
}

bool factorRowsPortable(double* band, int n, int bw, int firstRow, int lastRow) {
  return factorRowsWith<lanes::Double2, 8, 16>(band, n, bw, firstRow, lastRow);
}

#if SLAB_KERNELS_AVX2
__attribute__((target("avx2"))) bool factorRowsAvx2(double* band, int n, int bw, int firstRow,
                                                    int lastRow) {
  return factorRowsWith<lanes::Double4, 12, 32>(band, n, bw, firstRow, lastRow);
}
#endif

}  // namespace

bool factorRows(InstructionSet set, double* band, int equationCount, int bandWidth, int firstRow,
                int lastRow) {
#if SLAB_KERNELS_AVX2
  // A band narrower than three columns would have the four-wide vectors
  // read past the last row; it is no work anyway.
  if (set == InstructionSet::kAvx2 && bandWidth >= 3) {
    return factorRowsAvx2(band, equationCount, bandWidth, firstRow, lastRow);
  }
#endif
  (void)set;
  return factorRowsPortable(band, equationCount, bandWidth, firstRow, lastRow);
}

}  // namespace kernels
}  // namespace slab
