// The general number form and the exact rounding under every printed digit.
#include "report/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace slab {
namespace {

TEST(GeneralForm, IntegersHaveASignPositionAndATrailingBlank) {
  EXPECT_EQ(generalForm(0), " 0 ");
  EXPECT_EQ(generalForm(12), " 12 ");
  EXPECT_EQ(generalForm(-12), "-12 ");
  EXPECT_EQ(generalForm(32767), " 32767 ");
  EXPECT_EQ(generalForm(-32768), "-32768 ");
  EXPECT_EQ(generalForm(std::numeric_limits<int>::min()), "-2147483648 ");
}

TEST(GeneralForm, SinglePrecisionRoundedToSevenSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.15f, " .15 "},     // no zero before the point
      {4.0f, " 4 "},        // whole: no point
      {3000.0f, " 3000 "},  // trailing zeros of a whole number stay
      {20.0f, " 20 "},
      {0.1f, " .1 "},  // 0.100000001490116... loses its binary tail
      {-0.5f, "-.5 "},
      {1234567.4f, " 1234567 "},  // stored as 1234567.375
      {9999999.0f, " 9999999 "},
      {1e7f, " 1E+07 "},
      {9999999.5f, " 1E+07 "},  // the float is exactly 10^7
      {123456789.0f, " 1.234568E+08 "},
      {0.01f, " .01 "},
      {0.0099999f, " 9.9999E-03 "},
      {-1.5e-3f, "-1.5E-03 "},
      {1e-30f, " 1E-30 "},
      {-0.0f, " 0 "},             // negative zero is zero
      {1048576.5f, " 1048577 "},  // an exact half goes away from zero
      {-1048576.5f, "-1048577 "},
      {1048575.5f, " 1048576 "},
  };
  for (const Case& c : cases) EXPECT_EQ(generalForm(c.value), c.text) << c.value;
}

TEST(GeneralForm, DoublesUseTheSameRulesOnTheirExactValue) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      // Next to an exact half the side decides, however close.
      {std::nextafter(1048576.5, 0.0), " 1048576 "},
      {std::nextafter(1048576.5, 2e6), " 1048577 "},
      {1048576.5, " 1048577 "},
      {-40.0, "-40 "},
      {0.0099999999, " .01 "},  // rounds up to 0.01: no exponent form
      {0.00999999949, " 9.999999E-03 "},
      {9999999.49, " 9999999 "},
      {9999999.5, " 1E+07 "},
      {1e100, " 1E+100 "},
      {-1.5e-300, "-1.5E-300 "},
      {5e-324, " 4.940656E-324 "},  // the smallest subnormal
      {0.125, " .125 "},
      {1.0 / 3.0, " .3333333 "},
      {-2.0 / 3.0, "-.6666667 "},
  };
  for (const Case& c : cases) EXPECT_EQ(generalForm(c.value), c.text) << c.value;
}

TEST(GeneralForm, NonFiniteValuesAreNamed) {
  EXPECT_EQ(generalForm(std::numeric_limits<double>::infinity()), " Inf ");
  EXPECT_EQ(generalForm(-std::numeric_limits<float>::infinity()), "-Inf ");
  EXPECT_EQ(generalForm(std::numeric_limits<double>::quiet_NaN()), " NaN ");
}

TEST(FixedDigits, RoundsTheExactBinaryValueWithHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* digits;
  };
  const Case cases[] = {
      {1.125, 2, "1.13"},  // exact half
      {0.125, 2, "0.13"},
      {-1.125, 2, "1.13"},  // the magnitude only
      {std::nextafter(1.125, 0.0), 2, "1.12"},
      {std::nextafter(1.125, 2.0), 2, "1.13"},
      {2.675, 2, "2.67"},  // stored just below the half
      {1.005, 2, "1.00"},
      {0.45, 1, "0.5"},  // stored just above the half
      {99.999995, 5, "99.99999"},
      {9.9996, 3, "10.000"},  // carry into the whole part
      {99.9999951, 5, "100.00000"},
      {0.5, 0, "1"},
      {2.5, 0, "3"},
      {0.49, 0, "0"},
      {0.0, 4, "0.0000"},
      {-0.0, 2, "0.00"},
      {1e-30, 4, "0.0000"},
      {1e20, 2, "100000000000000000000.00"},
      {static_cast<double>(0.1f), 9, "0.100000001"},
      {static_cast<double>(0.1f), 30, "0.100000001490116119384765625000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixedDigits(c.value, c.decimals), c.digits) << c.value << " to " << c.decimals;
  }
}

// Rounding read off the complete decimal expansion, which a double below
// 10^9 has within 1100 decimals: an independent check of fixedDigits.
std::string roundedFromExpansion(double magnitude, int decimals) {
  char expansion[1200];
  std::snprintf(expansion, sizeof expansion, "%.1100f", std::fabs(magnitude));
  const std::string text = expansion;
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
  if (text[point + 1 + decimals] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  if (decimals > 0) {
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    return digits.substr(0, whole) + '.' + digits.substr(whole);
  }
  return digits;
}

TEST(FixedDigits, AgreesWithTheCompleteExpansionOverManyValues) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> decade(-12, 8);
  std::uniform_int_distribution<int> places(0, 12);
  std::uniform_int_distribution<long long> numerator(0, 1LL << 40);
  for (int n = 0; n < 20000; ++n) {
    const int decimals = places(random);
    // Random reals of every size, and binary fractions, which hold exact halves.
    const double value =
        n % 2 == 0 ? unit(random) * std::pow(10.0, decade(random))
                   : std::ldexp(static_cast<double>(numerator(random)), -places(random) - 1);
    ASSERT_EQ(fixedDigits(value, decimals), roundedFromExpansion(value, decimals))
        << std::hexfloat << value << " to " << decimals;
  }
}

}  // namespace
}  // namespace slab
