// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace varn {
namespace {

// Two digits, a colon, two digits, a colon, two digits, and a real time of day.
bool IsTimeOfDay(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  for (const int i : {0, 1, 3, 4, 6, 7})
    if (text[i] < '0' || text[i] > '9') return false;
  return text.substr(0, 2) < "24" && text[3] < '6' && text[6] < '6';
}

TEST(Clock, TimeOfDayIsEightCharactersForEveryMoment) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    const char* what;
    std::int64_t when;  // 64-bit time_t
    const char* want;
  } cases[] = {
      {"the epoch", 0, "00:00:00"},
      {"an hour, two minutes and three seconds in", 3723, "01:02:03"},
      {"the last second of a day", 86399, "23:59:59"},
      {"before the epoch", -1, "23:59:59"},
      // Moments the C library cannot break down still show their time of day.
      {"beyond the C library's years", std::numeric_limits<std::int64_t>::max(), "15:30:07"},
      {"long before the epoch", std::numeric_limits<std::int64_t>::min(), "08:29:52"},
  };
  for (const Case& c : cases) {
    const std::string got = TimeOfDayAt(static_cast<std::time_t>(c.when));
    EXPECT_TRUE(IsTimeOfDay(got)) << c.what << ": \"" << got << "\"";
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(Clock, TimeOfDayFollowsTheTimeZone) {
  setenv("TZ", "CET-1", 1);
  tzset();
  EXPECT_EQ(TimeOfDayAt(3723), "02:02:03");
}

}  // namespace
}  // namespace varn
