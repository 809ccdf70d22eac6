// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/font.h"

namespace varn {
namespace {

bool OnPage(int x, int y) {
  return x >= 0 && x < Page::kWidth && y >= 0 && y < Page::kHeight;
}

// Eight pixels a step: the start-up clears a blank page twice before the first frame, in code the
// browser has not yet optimised.
bool Blank(const std::array<std::uint8_t, Page::kWidth * Page::kHeight>& pixels) {
  static_assert(Page::kWidth * Page::kHeight % sizeof(std::uint64_t) == 0);
  for (std::size_t at = 0; at < pixels.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels.data() + at, sizeof eight);
    if (eight != 0) return false;
  }
  return true;
}

std::uint8_t Scale63(int v) {
  if (v < 0) v = 0;
  if (v > 63) v = 63;
  return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

}  // namespace

const std::array<Rgb, 16>& Page::DefaultPalette() {
  static const std::array<Rgb, 16> kDefault = {{{0, 0, 0},
                                                {0, 0, 170},
                                                {0, 170, 0},
                                                {0, 170, 170},
                                                {170, 0, 0},
                                                {170, 0, 170},
                                                {170, 85, 0},
                                                {170, 170, 170},
                                                {85, 85, 85},
                                                {85, 85, 255},
                                                {85, 255, 85},
                                                {85, 255, 255},
                                                {255, 85, 85},
                                                {255, 85, 255},
                                                {255, 255, 85},
                                                {255, 255, 255}}};
  return kDefault;
}

Page::Page() : palette_(DefaultPalette()) {}

void Page::SetMode() {
  Clear();
  RestorePalette();
  text_colour_ = 15;
}

void Page::Clear() {
  // Whole rows at a time: a full-screen picture is drawn anew on every key of some screens.
  if (!Blank(pixels_)) {
    pixels_.fill(0);
    changed_ = true;
  }
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void Page::SetPixelUnchecked(int x, int y, int colour) {
  std::uint8_t& p = pixels_[static_cast<std::size_t>(y) * kWidth + x];
  const auto c = static_cast<std::uint8_t>(colour & 15);
  if (p != c) {
    p = c;
    changed_ = true;
  }
}

void Page::SetPixel(int x, int y, int colour) {
  if (OnPage(x, y)) SetPixelUnchecked(x, y, colour);
}

int Page::Pixel(int x, int y) const {
  return OnPage(x, y) ? pixels_[static_cast<std::size_t>(y) * kWidth + x] : 0;
}

void Page::Line(int x1, int y1, int x2, int y2, int colour) {
  // Bresenham, endpoints included.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    SetPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Page::Rectangle(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x1, y2, x2, y2, colour);
  Line(x1, y1, x1, y2, colour);
  Line(x2, y1, x2, y2, colour);
}

void Page::FillRectangle(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= kWidth) x2 = kWidth - 1;
  if (y2 >= kHeight) y2 = kHeight - 1;
  if (x1 > x2 || y1 > y2) return;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  for (int y = y1; y <= y2; ++y) {
    const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + x1;
    const auto last = first + (x2 - x1 + 1);
    if (!changed_ && std::any_of(first, last, [c](std::uint8_t p) { return p != c; })) {
      changed_ = true;
    }
    std::fill(first, last, c);
  }
}

void Page::Circle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return;
  // Midpoint circle: a closed 8-connected ring, so a 4-connected fill stays inside it.
  int x = 0;
  int y = radius;
  int d = 1 - radius;
  while (x <= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
    for (const auto& p : pts) SetPixel(cx + p[0], cy + p[1], colour);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void Page::FloodFill(int x, int y, int paint, int border) {
  paint &= 15;
  border &= 15;
  if (!OnPage(x, y) || Pixel(x, y) == border) return;
  // Scanline fill with a visited map, so painting with a colour other than the border colour
  // cannot loop.
  std::vector<bool> seen(static_cast<std::size_t>(kWidth) * kHeight, false);
  std::vector<std::pair<int, int>> stack{{x, y}};
  auto open = [&](int px, int py) {
    return OnPage(px, py) && !seen[static_cast<std::size_t>(py) * kWidth + px] &&
           Pixel(px, py) != border;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx;
    while (open(left - 1, sy)) --left;
    int right = sx;
    while (open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[static_cast<std::size_t>(sy) * kWidth + px] = true;
      SetPixelUnchecked(px, sy, paint);
    }
    for (int px = left; px <= right; ++px) {
      if (open(px, sy - 1)) stack.emplace_back(px, sy - 1);
      if (open(px, sy + 1)) stack.emplace_back(px, sy + 1);
    }
  }
}

void Page::CopyPlanarPicture(int x, int y, std::span<const std::int16_t> picture) {
  if (picture.size() < 2) return;
  const int width = picture[0];
  const int height = picture[1];
  if (width <= 0 || height <= 0) return;
  const std::size_t plane_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t row_bytes = 4 * plane_bytes;
  auto byte_at = [&](std::size_t index) -> int {
    const std::size_t element = 2 + index / 2;
    if (element >= picture.size()) return 0;
    const auto word = static_cast<std::uint16_t>(picture[element]);
    return (index % 2 == 0) ? (word & 0xFF) : (word >> 8);
  };
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        const std::size_t index = row * row_bytes + plane * plane_bytes + col / 8;
        if (byte_at(index) & (0x80 >> (col % 8))) colour |= 1 << plane;
      }
      SetPixel(x + col, y + row, colour);
    }
  }
}

void Page::Locate(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void Page::PutGlyph(int row, int column, std::uint8_t code) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  const int x0 = 8 * (column - 1);
  const int y0 = 8 * (row - 1);
  for (int k = 0; k < 8; ++k) {
    const std::uint8_t bits = kFontGlyphs[code * 8u + k];
    for (int b = 0; b < 8; ++b) {
      SetPixelUnchecked(x0 + b, y0 + k, (bits & (0x80 >> b)) ? text_colour_ : 0);
    }
  }
}

void Page::Print(std::string_view text, bool line_end) {
  for (const char ch : text) {
    PutGlyph(cursor_row_, cursor_column_, static_cast<std::uint8_t>(ch));
    ++cursor_column_;
  }
  if (line_end) {
    ++cursor_row_;
    cursor_column_ = 1;
  }
}

void Page::SetPaletteEntry(int index, int red, int green, int blue) {
  palette_[index & 15] = {Scale63(red), Scale63(green), Scale63(blue)};
}

void Page::RestorePalette() {
  palette_ = DefaultPalette();
}

void Page::Restore(const Page& kept) {
  *this = kept;
  changed_ = true;
}

bool Page::TakeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace varn
