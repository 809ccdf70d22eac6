// SPDX-License-Identifier: GPL-3.0-or-later
#include "tournament/digits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace varn::tournament {
namespace {

// The dates and clocks were written with "%0Nd" before; every value they can meet, and the
// edges, come out as printf writes them.
TEST(ZeroPadded, WritesWhatPrintfWrites) {
  constexpr long long kMin = std::numeric_limits<long long>::min();
  constexpr long long kMax = std::numeric_limits<long long>::max();
  const struct {
    long long value;
    int width;
  } cases[] = {{0, 2},  {7, 2},     {59, 2}, {2026, 4}, {999, 4},  {12345, 4}, {-5, 3},
               {-5, 1}, {-1234, 4}, {1, 0},  {kMax, 2}, {kMin, 2}, {kMin, 25}, {42, 8}};
  for (const auto& c : cases) {
    char want[64];
    std::snprintf(want, sizeof want, "%0*lld", c.width, c.value);
    EXPECT_EQ(ZeroPadded(c.value, c.width), want) << c.value << " at width " << c.width;
  }
}

}  // namespace
}  // namespace varn::tournament
