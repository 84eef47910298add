// Small fixed-width vectors of doubles for the band kernels, in the GNU
// vector extension that g++ and clang++ share. Every operation acts on each
// lane on its own and is rounded exactly as the same scalar operation would
// be (no fused multiply-add: the build keeps -ffp-contract=off), so a kernel
// that gives each value the same sequence of operations as the scalar
// method gives the same bits, whatever the vector width.
//
// The helpers are always inlined, so a kernel instantiated inside a function
// compiled for a wider instruction set uses that instruction set.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace slab::lanes {

// Two doubles (any 64-bit target) and four doubles (AVX on x86).
using Double2 = double __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));
using Mask2 = std::int64_t __attribute__((vector_size(16)));
using Mask4 = std::int64_t __attribute__((vector_size(32)));

template <class Vec>
struct Traits;
template <>
struct Traits<Double2> {
  using Mask = Mask2;
  static constexpr int width = 2;
};
template <>
struct Traits<Double4> {
  using Mask = Mask4;
  static constexpr int width = 4;
};

#define SLAB_LANES_INLINE inline __attribute__((always_inline))
// For lambdas, which the kernels pass to unrolled() and dispatch(): a lambda
// left out of line would be compiled for the baseline instruction set.
#define SLAB_LANES_INLINE_LAMBDA __attribute__((always_inline))

// Vectors go in and out by reference: a 32-byte vector passed by value to a
// function compiled without AVX would change the calling convention.
template <class Vec>
SLAB_LANES_INLINE void load(Vec& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

template <class Vec>
SLAB_LANES_INLINE void store(double* p, const Vec& v) {
  std::memcpy(p, &v, sizeof v);
}

// All bits set in lanes 0..count-1, clear in the others.
template <class Vec>
SLAB_LANES_INLINE void firstLanes(typename Traits<Vec>::Mask& m, int count) {
  for (int l = 0; l < Traits<Vec>::width; ++l) m[l] = l < count ? -1 : 0;
}

// m = first, first + 1, ... lane by lane, and n in every lane: m < n then
// selects the lanes first + l < n.
template <class Vec>
SLAB_LANES_INLINE void laneIndex(typename Traits<Vec>::Mask& m, int first) {
  for (int l = 0; l < Traits<Vec>::width; ++l) m[l] = first + l;
}

template <class Vec>
SLAB_LANES_INLINE void splatIndex(typename Traits<Vec>::Mask& m, int n) {
  for (int l = 0; l < Traits<Vec>::width; ++l) m[l] = n;
}

// The lanes of x outside the mask become +0.0. Subtracting +0.0 leaves every
// double exactly as it was (-0.0 and NaN included), so a masked product
// drops a term without touching the running sum.
template <class Vec>
SLAB_LANES_INLINE void keep(Vec& x, const typename Traits<Vec>::Mask& m) {
  using Mask = typename Traits<Vec>::Mask;
  x = (Vec)((Mask)x & m);
}

// f(std::integral_constant<int, 0>{}) ... f(std::integral_constant<int, N-1>{}),
// unrolled at compile time, so arrays indexed by the constant stay in registers.
template <int N, class F>
SLAB_LANES_INLINE void unrolled(F&& f) {
  [&]<int... i>(std::integer_sequence<int, i...>) SLAB_LANES_INLINE_LAMBDA {
    (f(std::integral_constant<int, i>{}), ...);
  }
  (std::make_integer_sequence<int, N>{});
}

// f(std::integral_constant<int, n>{}) for the n in 0..N-1 given at run time.
template <int N, class F>
SLAB_LANES_INLINE void dispatch(int n, F&& f) {
  [&]<int... i>(std::integer_sequence<int, i...>) SLAB_LANES_INLINE_LAMBDA {
    (void)((n == i ? (f(std::integral_constant<int, i>{}), true) : false) || ...);
  }
  (std::make_integer_sequence<int, N>{});
}

}  // namespace slab::lanes
