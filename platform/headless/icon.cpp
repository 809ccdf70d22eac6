// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/icon.h"

namespace varn {

namespace {

// The title "V A R N" starts at row 2, column 37: every other cell holds a letter.
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 37;

// The page pixel shown at icon pixel (x, y) of the unscaled icon.
int BasePixel(const Page& page, int x, int y) {
  const int letter = (y / 8) * 2 + x / 8;  // 0 V, 1 A, 2 R, 3 N
  const int column = kTitleColumn + 2 * letter;
  return page.Pixel(8 * (column - 1) + x % 8, 8 * (kTitleRow - 1) + y % 8);
}

}  // namespace

std::vector<std::uint8_t> TitleIcon(const Page& page, int size) {
  if (size < kIconBase || size % kIconBase != 0) return {};
  const int factor = size / kIconBase;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      pixels[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(BasePixel(page, x / factor, y / factor));
    }
  }
  return pixels;
}

}  // namespace varn
