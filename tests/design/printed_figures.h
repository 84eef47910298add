// How a published worked example is held to its printed figures: our value
// printed to the source's decimals gives the source's figure.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace slab {

// |actual - printed| within half a unit of the last of `decimals` printed
// decimals (a little more for the binary representation of the printed value).
inline ::testing::AssertionResult printedAs(double actual, double printed, int decimals) {
  const double half = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
  if (std::abs(actual - printed) <= half) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " does not print as " << printed << " to " << decimals << " decimals";
}

}  // namespace slab
