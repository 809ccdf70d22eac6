// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graphics page: 640 x 480 pixels of 16 colour indices, an 80 x 60 grid of 8 x 8 text cells
// with a text cursor and a text colour, and the 16-entry palette. Both backends own one Page and
// only present it; every pixel the program shows is computed here.
//
// Contract: coordinates are page pixels (x right 0..639, y down 0..479) or text cells (row 1..60,
// column 1..80). Nothing is ever written outside the page: off-page pixels are ignored and text
// beyond column 80 or outside rows 1..60 is clipped, never wrapped.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace varn {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Page {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 60;

  Page();

  // Sets the 640 x 480, 16-colour mode with the 80 x 60 grid: clears the page, resets the text
  // cursor to (1, 1), the text colour to 15 and the palette to the default.
  void SetMode();
  void Clear();

  void SetPixel(int x, int y, int colour);
  // Colour index at (x, y); 0 off the page.
  int Pixel(int x, int y) const;

  void Line(int x1, int y1, int x2, int y2, int colour);
  void Rectangle(int x1, int y1, int x2, int y2, int colour);  // outline
  void FillRectangle(int x1, int y1, int x2, int y2, int colour);
  void Circle(int cx, int cy, int radius, int colour);
  // Paints from (x, y) through every 4-connected pixel that is not `border`. Nothing happens when
  // the start pixel is off the page or already of the border colour.
  void FloodFill(int x, int y, int paint, int border);
  // Copies a picture in the planar layout: element 0 the width, element 1 the height, then per
  // pixel row four planes (bit 0..3 of the colour) of ceil(width / 8) bytes, two bytes per
  // element, low byte first, leftmost pixel in the most significant bit.
  void CopyPlanarPicture(int x, int y, std::span<const std::int16_t> picture);

  void SetTextColour(int colour) { text_colour_ = colour & 15; }
  int TextColour() const { return text_colour_; }
  void Locate(int row, int column);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  // Prints code page 437 bytes at the cursor, each filling its cell: glyph bits in the text
  // colour, the rest colour 0. With a line end the cursor moves to column 1 of the next row.
  void Print(std::string_view text, bool line_end);

  // Sets one entry from components on the 0..63 scale (mapped to 8 bits, rounded).
  void SetPaletteEntry(int index, int red, int green, int blue);
  void RestorePalette();
  Rgb PaletteEntry(int index) const { return palette_[index & 15]; }
  const std::array<Rgb, 16>& Palette() const { return palette_; }
  static const std::array<Rgb, 16>& DefaultPalette();

  // Puts back a page kept earlier (pixels, palette, text cursor and colour) and marks it
  // changed, so that every backend presents it whole.
  void Restore(const Page& kept);

  // One byte per pixel, row by row.
  const std::uint8_t* Pixels() const { return pixels_.data(); }
  // True when a pixel has changed since the last call; clears the mark.
  bool TakeChanged();

 private:
  void PutGlyph(int row, int column, std::uint8_t code);
  void SetPixelUnchecked(int x, int y, int colour);

  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::array<Rgb, 16> palette_;
  int text_colour_ = 15;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool changed_ = true;
};

}  // namespace varn
