// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8x8 glyphs of the page's character set: 256 glyphs of 8 rows, one byte per row, the
// leftmost pixel in the most significant bit. Code page 437, composed at build time from the
// console fonts (see the font part of CMakeLists.txt).
#include <array>
#include <cstdint>

namespace varn {
extern const std::array<std::uint8_t, 2048> kFontGlyphs;
}  // namespace varn
