#pragma once
#include <string>

namespace varn {
// The local time of day as "HH:MM:SS" (24-hour clock).
std::string LocalTimeOfDay();
// Today's local date as "DD.MM.YYYY".
std::string LocalDate();
}  // namespace varn
