// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/page.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "tests/test_support.h"

namespace varn {
namespace {

using Points = std::set<std::pair<int, int>>;

// Collects the pixels in a set, so a test compares shapes whatever the order in which they were
// drawn.
Points PixelsOfColour(const Page& page, int colour) {
  Points points;
  for (int y = 0; y < Page::kHeight; ++y)
    for (int x = 0; x < Page::kWidth; ++x)
      if (page.Pixel(x, y) == colour) points.insert({x, y});
  return points;
}

TEST(Page, SetAndReadPixelIgnoresOffPage) {
  Page page;
  page.SetPixel(0, 0, 3);
  page.SetPixel(639, 479, 12);
  // One point just beyond each side of the 640 by 480 page.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 5}, {640, 5}, {5, 480}, {5, -1}}) {
    page.SetPixel(x, y, 9);
  }
  EXPECT_EQ(page.Pixel(0, 0), 3);
  EXPECT_EQ(page.Pixel(639, 479), 12);
  // Reading off the page gives 0, the same as a black pixel, so this alone does not show that the
  // write was dropped.
  EXPECT_EQ(page.Pixel(-1, 5), 0);
  // Searches the whole page, because a point past the right edge could otherwise end up unnoticed
  // at the start of the next row.
  EXPECT_TRUE(PixelsOfColour(page, 9).empty());
}

TEST(Page, LinesIncludeBothEndsAndClipAtTheEdge) {
  // The cases cover a line drawn upwards, from y = 5 to 2, a diagonal, and one running off the
  // page, where 637 to 642 keeps only 637, 638 and 639.
  struct Case {
    int x1, y1, x2, y2;
    Points want;
  } cases[] = {
      {2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {7, 5, 7, 2, {{7, 2}, {7, 3}, {7, 4}, {7, 5}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {637, 10, 642, 10, {{637, 10}, {638, 10}, {639, 10}}},
  };
  for (const Case& c : cases) {
    Page page;
    page.Line(c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(PixelsOfColour(page, 5), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Page, RectangleOutlineAndFill) {
  Page page;
  page.FillRectangle(10, 10, 20, 15, 6);
  page.Rectangle(10, 10, 20, 15, 2);
  // The rectangle is 11 by 6 pixels with both corners included: two rows of 11 and two columns of
  // 4 make an outline of 30, and 9 * 4 = 36 pixels of the fill remain inside.
  EXPECT_EQ(PixelsOfColour(page, 2).size(), 2u * 11 + 2u * 4);
  EXPECT_EQ(PixelsOfColour(page, 6).size(), 9u * 4);
  EXPECT_EQ(page.Pixel(9, 10), 0);
  EXPECT_EQ(page.Pixel(21, 15), 0);
  page.FillRectangle(630, 470, 700, 500, 1);  // reaches past the page
  // Only columns 630 to 639 and rows 470 to 479 lie on the page.
  EXPECT_EQ(PixelsOfColour(page, 1).size(), 10u * 10);
}

TEST(Page, CircleIsAClosedRingThatAFillStaysInside) {
  Page page;
  page.Circle(100, 100, 2, 2);
  const Points ring = PixelsOfColour(page, 2);
  // For radius 2 these are the 4 points on the axes, at squared distance 4, and the 8 points such
  // as (2, 1), at squared distance 5.
  EXPECT_EQ(ring.size(), 12u);
  for (auto [x, y] : ring) {
    const int d2 = (x - 100) * (x - 100) + (y - 100) * (y - 100);
    EXPECT_TRUE(d2 >= 4 && d2 <= 5) << x << "," << y;
  }
  page.FloodFill(100, 100, 2, 2);
  // The 3 by 3 block inside adds 9 to the ring's 12. A gap in the ring would let the fill spread
  // over the page.
  EXPECT_EQ(PixelsOfColour(page, 2).size(), 21u);  // ring and its 9 inner pixels
  EXPECT_EQ(page.Pixel(103, 100), 0);
}

TEST(Page, FloodFillStopsAtTheBorderColourOnly) {
  Page page;
  page.Rectangle(10, 10, 20, 20, 15);
  page.SetPixel(15, 15, 3);  // another colour inside is painted over
  page.FloodFill(12, 12, 9, 15);
  // The outline from 10 to 20 encloses 9 * 9 = 81 pixels, the one of colour 3 among them.
  EXPECT_EQ(PixelsOfColour(page, 9).size(), 81u);
  EXPECT_EQ(page.Pixel(25, 25), 0);
  // Painting with a colour other than the border does not loop, and a start on the border
  // colour paints nothing.
  page.FloodFill(12, 12, 4, 15);
  EXPECT_EQ(PixelsOfColour(page, 4).size(), 81u);
  page.FloodFill(10, 10, 1, 15);
  EXPECT_TRUE(PixelsOfColour(page, 1).empty());
  // Bounded by colour 0: erases a shape whose surroundings are black.
  page.FloodFill(15, 15, 0, 0);
  EXPECT_TRUE(PixelsOfColour(page, 4).empty());
  // The outline goes as well, because with 0 as the border colour 15 no longer stops the fill.
  EXPECT_TRUE(PixelsOfColour(page, 15).empty());
}

TEST(Page, PlanarPictureDecodesPlanesMostSignificantBitFirst) {
  // 10 x 2 picture: two bytes per plane. Row 0: pixel 0 colour 1, pixel 9 colour 8.
  // Row 1: pixel 1 colour 15.
  std::vector<std::int16_t> picture = {10, 2};
  // Packs one row, four planes of two bytes, into four elements with the first byte of a pair in
  // the low half, as the picture format wants it.
  auto row = [&](std::array<std::uint8_t, 8> bytes) {
    for (int i = 0; i < 8; i += 2) {
      picture.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
  };
  row({0x80, 0, 0, 0, 0, 0, 0, 0x40});
  // The same bit in all four planes gives 1 + 2 + 4 + 8 = 15.
  row({0x40, 0, 0x40, 0, 0x40, 0, 0x40, 0});
  Page page;
  // A background of 7 tells black copied from the picture apart from pixels left alone.
  page.FillRectangle(0, 0, 639, 479, 7);
  page.CopyPlanarPicture(50, 60, picture);
  EXPECT_EQ(page.Pixel(50, 60), 1);
  EXPECT_EQ(page.Pixel(59, 60), 8);
  EXPECT_EQ(page.Pixel(51, 61), 15);
  EXPECT_EQ(page.Pixel(52, 60), 0);  // the picture is copied, black included
  EXPECT_EQ(page.Pixel(60, 60), 7);  // outside its 10 columns
  EXPECT_EQ(page.Pixel(50, 62), 7);
  page.CopyPlanarPicture(635, 478, picture);  // off the page's edge: clipped
  EXPECT_EQ(page.Pixel(635, 478), 1);
}

TEST(Page, PrintFillsWholeCellsAndClipsAtTheEdge) {
  Page page;
  page.FillRectangle(0, 0, 639, 479, 6);
  page.SetTextColour(14);
  page.Locate(3, 79);
  // Starts in column 79 of 80, so A and B fit and the third character falls off the edge, yet the
  // cursor moves on by three, to 82.
  page.Print("AB\x84", false);
  EXPECT_EQ(test::TextAt(page, 3, 79, 2), "AB");
  for (int k = 0; k < 8; ++k) {
    for (int b = 0; b < 8; ++b) {
      // A glyph is 8 bytes, one for each pixel row, with the leftmost pixel in the top bit. Column
      // 79 begins at x = 8 * 78 and row 3 at y = 16.
      const bool set = kFontGlyphs['A' * 8 + k] & (0x80 >> b);
      EXPECT_EQ(page.Pixel(8 * 78 + b, 16 + k), set ? 14 : 0);
    }
  }
  // Nothing wrapped into the next row, nothing outside the two cells changed.
  EXPECT_TRUE(test::AllOfColour(page, 0, 24, 639, 31, 6));
  EXPECT_TRUE(test::AllOfColour(page, 0, 16, 8 * 78 - 1, 23, 6));
  EXPECT_EQ(page.CursorColumn(), 82);

  page.Locate(61, 1);
  page.Print("X", true);
  page.Locate(0, 1);
  page.Print("X", false);
  EXPECT_EQ(page.CursorRow(), 0);
  // Rows 61 and 0 lie just outside the 60 text rows; the two bottom rows, y = 464 to 479, must not
  // have received the X.
  EXPECT_TRUE(test::AllOfColour(page, 0, 464, 639, 479, 6));

  page.Locate(60, 1);
  page.Print("Z", true);
  EXPECT_EQ(test::CharAt(page, 60, 1), 'Z');
  // With true as second argument Print ends the line, and on the last row the cursor goes to 61
  // without scrolling: the Z is still in row 60.
  EXPECT_EQ(page.CursorRow(), 61);
  EXPECT_EQ(page.CursorColumn(), 1);
}

TEST(Page, PaletteSetOnTheSixtyThreeScaleAndRestored) {
  Page page;
  EXPECT_EQ(page.PaletteEntry(4), (Rgb{170, 0, 0}));
  EXPECT_EQ(page.PaletteEntry(9), (Rgb{85, 85, 255}));
  page.SetPaletteEntry(4, 7, 0, 63);
  // Expected values are v * 255 / 63, rounded: 7 gives 28, 63 gives 255, and below 32 gives 130, 1
  // gives 4 and 62 gives 251.
  EXPECT_EQ(page.PaletteEntry(4), (Rgb{28, 0, 255}));
  page.SetPaletteEntry(2, 32, 1, 62);
  EXPECT_EQ(page.PaletteEntry(2), (Rgb{130, 4, 251}));
  page.RestorePalette();
  EXPECT_EQ(page.Palette(), Page::DefaultPalette());
}

TEST(Page, ChangeTrackingIgnoresRewritingTheSamePixels) {
  Page page;
  // Clears what a new page may report, so that the next answer depends on the drawing alone.
  page.TakeChanged();
  page.Locate(2, 72);
  page.Print("12:00:00", true);
  EXPECT_TRUE(page.TakeChanged());
  page.Locate(2, 72);
  page.Print("12:00:00", true);
  // Taking the answer also resets it, and the same text over itself changes no pixel, so a clock
  // redrawn within the same second does not count as a change.
  EXPECT_FALSE(page.TakeChanged());
  page.SetPixel(1, 1, 0);
  EXPECT_FALSE(page.TakeChanged());
  page.SetPixel(1, 1, 2);
  EXPECT_TRUE(page.TakeChanged());
}

}  // namespace
}  // namespace varn
