#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace slab {

std::optional<std::time_t> sourceDateEpoch(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  const char* digits = value[0] == '-' ? value + 1 : value;
  if (*digits == '\0') return std::nullopt;
  for (const char* p = digits; *p; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
  }
  errno = 0;
  const long long seconds = std::strtoll(value, nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return static_cast<std::time_t>(seconds);
}

std::string formatReportDate(std::time_t instant, bool utc) {
  std::tm parts{};
  const bool ok =
      utc ? gmtime_r(&instant, &parts) != nullptr : localtime_r(&instant, &parts) != nullptr;
  if (!ok) return "00-00-0000";
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday,
                parts.tm_year + 1900);
  return text;
}

std::string reportDate() {
  if (const auto fixed = sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"))) {
    return formatReportDate(*fixed, true);
  }
  return formatReportDate(std::time(nullptr), false);
}

}  // namespace slab
