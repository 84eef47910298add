// Today's date for the report heading, as mm-dd-yyyy: the local date, or,
// when SOURCE_DATE_EPOCH holds a whole number of seconds (reproducible
// builds' convention), that instant in UTC.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace slab {

std::string reportDate();
// The date of an instant, in UTC when `utc`, else local time.
std::string formatReportDate(std::time_t instant, bool utc);
// SOURCE_DATE_EPOCH when it is an integer in decimal digits (a leading minus allowed).
std::optional<std::time_t> sourceDateEpoch(const char* value);

}  // namespace slab
