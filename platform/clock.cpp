#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace varn {

std::string LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

int MillisecondsToNextSecond() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return static_cast<int>(1000 - ms % 1000) + 1;
}

}  // namespace varn
