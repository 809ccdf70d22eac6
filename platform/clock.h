#pragma once
#include <string>

namespace varn {
// The local time of day as "HH:MM:SS" (24-hour clock).
std::string LocalTimeOfDay();
// Milliseconds until the clock shows the next second, plus one so that it has: how long an idle
// backend sleeps.
int MillisecondsToNextSecond();
}  // namespace varn
