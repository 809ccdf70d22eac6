// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, taken from its own main screen: the four letters of the title panel,
// "VA" over "RN", each its 8 x 8 text cell as drawn, scaled up by a whole factor.
#include <cstdint>
#include <vector>

#include "platform/page.h"

namespace varn {

inline constexpr int kIconBase = 16;  // pixels across the unscaled icon

// The icon `size` pixels across (a whole multiple of kIconBase), row by row, in the page's
// colour indices, scaled with nearest neighbour. Empty when `size` is no such multiple.
std::vector<std::uint8_t> TitleIcon(const Page& page, int size);

}  // namespace varn
