#include "platform/clock.h"

#include <ctime>

namespace varn {
namespace {

std::string LocalTimeAs(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

std::string LocalTimeOfDay() {
  return LocalTimeAs("%H:%M:%S");
}

std::string LocalDate() {
  return LocalTimeAs("%d.%m.%Y");
}

}  // namespace varn
