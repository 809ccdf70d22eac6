// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <ctime>

#include "tournament/digits.h"

namespace varn {
namespace {

using tournament::ZeroPadded;

// HH:MM:SS.
std::string Clock(long long hours, long long minutes, long long seconds) {
  return ZeroPadded(hours, 2) + ":" + ZeroPadded(minutes, 2) + ":" + ZeroPadded(seconds, 2);
}

// Seconds since the epoch taken apart by arithmetic alone, which cannot fail.
std::string UtcTimeOfDay(std::time_t when) {
  constexpr long long kDay = 24 * 60 * 60;
  const long long second = ((static_cast<long long>(when) % kDay) + kDay) % kDay;
  return Clock(second / 3600, second / 60 % 60, second % 60);
}

}  // namespace

std::string TimeOfDayAt(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return UtcTimeOfDay(when);
  // Formatted by hand like UtcTimeOfDay: strftime would bring the C library's whole formatter
  // (and in the browser its script) for two fixed layouts.
  if (local.tm_hour < 0 || local.tm_hour > 23 || local.tm_min < 0 || local.tm_min > 59 ||
      local.tm_sec < 0 || local.tm_sec > 60) {
    return UtcTimeOfDay(when);
  }
  return Clock(local.tm_hour, local.tm_min, local.tm_sec);
}

std::string LocalTimeOfDay() {
  return TimeOfDayAt(std::time(nullptr));
}

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  if (!localtime_r(&now, &day) && !gmtime_r(&now, &day)) return "";
  const int year = day.tm_year + 1900;
  if (year < 1000 || year > 9999 || day.tm_mon < 0 || day.tm_mon > 11 || day.tm_mday < 1 ||
      day.tm_mday > 31) {
    return "";
  }
  return tournament::DottedDate(day.tm_mday, day.tm_mon + 1, year);
}

CalendarDay LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  if (!localtime_r(&now, &day) && !gmtime_r(&now, &day)) return {};
  const int year = day.tm_year + 1900;
  if (year < 1 || year > 9999) return {};
  return {year, day.tm_mon + 1, day.tm_mday};
}

int MillisecondsToNextSecond() {
  // timespec_get rather than std::chrono's system_clock, whose failing clock_gettime throws a
  // system_error (in the browser that brings the C library's error texts).
  std::timespec now{};
  if (std::timespec_get(&now, TIME_UTC) != TIME_UTC) return 1000;
  return static_cast<int>(1000 - now.tv_nsec / 1000000 % 1000) + 1;
}

}  // namespace varn
