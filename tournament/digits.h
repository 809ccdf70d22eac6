// SPDX-License-Identifier: GPL-3.0-or-later
// Zero-padded decimals for the fixed layouts of dates and times, as printf's "%0Nd" writes them
// ("07", "2026", "-05" at width 3). Written here rather than with snprintf, which would bring the
// C library's whole formatter, floating point included, into the browser's module.
#pragma once

#include <charconv>
#include <string>

namespace varn::tournament {

inline std::string ZeroPadded(long long value, int width) {
  char digits[24];
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the smallest value has one too.
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  std::string text(negative ? "-" : "");
  const int count = static_cast<int>(end - digits) + (negative ? 1 : 0);
  if (count < width) text.append(static_cast<std::size_t>(width - count), '0');
  text.append(digits, end);
  return text;
}

// A day as German paper writes it: "04.01.2027".
inline std::string DottedDate(int day, int month, int year) {
  return ZeroPadded(day, 2) + "." + ZeroPadded(month, 2) + "." + ZeroPadded(year, 4);
}

}  // namespace varn::tournament
