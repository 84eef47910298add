#include "platform/clock.h"

#include <gtest/gtest.h>

namespace slab {
namespace {

TEST(ReportDate, SourceDateEpochIsAWholeNumberOrIgnored) {
  EXPECT_EQ(sourceDateEpoch("1700000000"), std::optional<std::time_t>(1700000000));
  EXPECT_EQ(sourceDateEpoch("-86400"), std::optional<std::time_t>(-86400));
  for (const char* bad : {"", "-", "17e8", " 1", "1 ", "0x10", "abc"}) {
    EXPECT_EQ(sourceDateEpoch(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(sourceDateEpoch(nullptr), std::nullopt);
}

TEST(ReportDate, FormatIsMonthDayYearInUtc) {
  EXPECT_EQ(formatReportDate(1700000000, true), "11-14-2023");
  EXPECT_EQ(formatReportDate(0, true), "01-01-1970");
  EXPECT_EQ(formatReportDate(-86400, true), "12-31-1969");
}

}  // namespace
}  // namespace slab
