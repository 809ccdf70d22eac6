// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include "platform/font.h"
#include "tests/test_support.h"

namespace varn {

using screen::BandedText;
using screen::BevelPanel;
namespace {

using test::AllOfColour;

TEST(BevelPanel, EdgesCornersAndInteriorOnly) {
  Page page;
  page.FillRectangle(0, 0, 639, 479, 9);
  BevelPanel(page, 100, 50, 140, 90, 3);
  EXPECT_TRUE(AllOfColour(page, 100, 50, 100, 89, 15));  // left edge
  EXPECT_TRUE(AllOfColour(page, 100, 50, 139, 50, 15));  // top edge
  EXPECT_TRUE(AllOfColour(page, 101, 90, 140, 90, 8));   // bottom edge
  EXPECT_TRUE(AllOfColour(page, 140, 51, 140, 90, 8));   // right edge
  EXPECT_EQ(page.Pixel(100, 90), 7);
  EXPECT_EQ(page.Pixel(140, 50), 7);
  EXPECT_TRUE(AllOfColour(page, 101, 51, 139, 89, 3));  // interior, whatever was there
  // Nothing outside the rectangle is touched.
  EXPECT_TRUE(AllOfColour(page, 0, 0, 639, 49, 9));
  EXPECT_TRUE(AllOfColour(page, 0, 91, 639, 479, 9));
  EXPECT_TRUE(AllOfColour(page, 0, 50, 99, 90, 9));
  EXPECT_TRUE(AllOfColour(page, 141, 50, 639, 90, 9));

  Page twice = page;
  BevelPanel(twice, 100, 50, 140, 90, 3);
  EXPECT_TRUE(std::equal(page.Pixels(), page.Pixels() + 640 * 480, twice.Pixels()));
  // After it, a line lands where its screen coordinates say.
  twice.Line(0, 0, 5, 0, 1);
  EXPECT_EQ(twice.Pixel(0, 0), 1);
}

TEST(BandedText, RecoloursGlyphsByPixelRowAndLeavesTheRestAlone) {
  Page page;
  page.FillRectangle(0, 0, 639, 479, 6);
  BandedText(page, "W=H", 5, 10, 15, 13, 5);
  EXPECT_EQ(test::TextAt(page, 5, 10, 3), "W=H");
  // Every pixel of the three cells: a glyph bit in its band's colour, the rest colour 0.
  const std::string_view text = "W=H";
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 8; ++k) {
      const std::uint8_t bits = kFontGlyphs[static_cast<std::uint8_t>(text[i]) * 8 + k];
      const int band = k < 2 ? 15 : (k < 5 ? 13 : 5);
      for (int b = 0; b < 8; ++b) {
        const int want = (bits & (0x80 >> b)) ? band : 0;
        EXPECT_EQ(page.Pixel(72 + 8 * i + b, 32 + k), want)
            << "cell " << i << " row " << k << " bit " << b;
      }
    }
  }
  // Nothing outside the three cells changed.
  EXPECT_TRUE(AllOfColour(page, 0, 0, 639, 31, 6));
  EXPECT_TRUE(AllOfColour(page, 0, 40, 639, 479, 6));
  EXPECT_TRUE(AllOfColour(page, 0, 32, 71, 39, 6));
  EXPECT_TRUE(AllOfColour(page, 96, 32, 639, 39, 6));
  // No working colour left, text colour 15, default palette, cursor behind the text.
  EXPECT_FALSE([&] {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (page.Pixel(x, y) == 4) return true;
    return false;
  }());
  EXPECT_EQ(page.TextColour(), 15);
  EXPECT_EQ(page.Palette(), Page::DefaultPalette());
  EXPECT_EQ(page.CursorRow(), 5);
  EXPECT_EQ(page.CursorColumn(), 13);
}

TEST(BandedText, EmptyTextChangesNothingAndATrailingBlankClearsAStaleDigit) {
  Page page;
  page.FillRectangle(0, 0, 639, 479, 6);
  Page before = page;
  BandedText(page, "", 5, 10, 15, 7, 8);
  EXPECT_TRUE(std::equal(page.Pixels(), page.Pixels() + 640 * 480, before.Pixels()));

  BandedText(page, "TEILNEHMER: 10 ", 56, 8, 15, 13, 5);
  BandedText(page, "TEILNEHMER: 9 ", 56, 8, 15, 13, 5);
  EXPECT_EQ(test::TextAt(page, 56, 8, 15), "TEILNEHMER: 9  ");
  EXPECT_TRUE(test::CellBlank(page, 56, 22));
}

// Clipped at the page edge for any row and column: what lies off the grid is dropped, never
// wrapped or drawn anywhere else.
TEST(BandedText, ClippedAtThePageEdge) {
  struct Case {
    const char* text;
    int row, column;
    int shown_column;  // where the visible part starts
    const char* shown;
  };
  const Case cases[] = {
      {"ABC", 5, 0, 1, "BC"},   {"ABC", 5, -1, 1, "C"},    {"ABC", 5, -5, 1, ""},
      {"ABC", 5, 79, 79, "AB"}, {"ABC", 5, 80, 80, "A"},   {"ABC", 5, 81, 1, ""},
      {"ABC", 5, 32767, 1, ""}, {"ABC", 5, -32768, 1, ""}, {"ABC", 0, 10, 1, ""},
      {"ABC", 61, 10, 1, ""},   {"ABC", -3, -3, 1, ""},    {"ABCDEFGH", 60, 77, 77, "ABCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at row " + std::to_string(c.row) + " column " +
                 std::to_string(c.column));
    Page page;
    BandedText(page, c.text, c.row, c.column, 15, 7, 8);
    const int length = static_cast<int>(std::string_view(c.shown).size());
    if (length > 0) {
      EXPECT_EQ(test::TextAt(page, c.row, c.shown_column, length), c.shown);
      EXPECT_TRUE(test::BandedAs(page, c.row, c.shown_column, length, 15, 7, 8));
    }
    int lit_elsewhere = 0;
    for (int y = 0; y < Page::kHeight; ++y) {
      for (int x = 0; x < Page::kWidth; ++x) {
        const int row = y / 8 + 1, column = x / 8 + 1;
        const bool shown =
            row == c.row && column >= c.shown_column && column < c.shown_column + length;
        lit_elsewhere += !shown && page.Pixel(x, y) != 0;
      }
    }
    EXPECT_EQ(lit_elsewhere, 0);
  }
}

}  // namespace
}  // namespace varn
