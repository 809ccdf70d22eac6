// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ctime>
#include <string>

namespace varn {
// The local time of day as "HH:MM:SS" (24-hour clock).
std::string LocalTimeOfDay();
// The same for the moment `when`. A moment the C library cannot break down (out of its range)
// shows its time of day in UTC, so that the clock field always holds eight characters.
std::string TimeOfDayAt(std::time_t when);
// Today's local date as "DD.MM.YYYY"; the UTC date when the local one cannot be had.
std::string LocalDate();
// A day of the calendar: year 1..9999, month 1..12, day 1..31.
struct CalendarDay {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const CalendarDay&) const = default;
};
// Today's local date; the UTC date when the local one cannot be had, 1970-01-01 when neither can.
CalendarDay LocalToday();
// Milliseconds until the clock shows the next second, plus one so that it has: how long an idle
// backend sleeps.
int MillisecondsToNextSecond();
}  // namespace varn
