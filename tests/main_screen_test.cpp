// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "screen/primitives.h"
#include "tests/test_support.h"

namespace varn {

using screen::BandedText;
using screen::ClearBoard;
using screen::ClearParticipantList;
using screen::DrawCounts;
using screen::DrawMainScreen;
using screen::DrawRoundLabel;
using screen::ExitPicture;
namespace {

using test::BandedAs;
using test::CellBlank;
using test::TextAt;

// The exit door as it must appear, one character per pixel: '.' 0, 'm' 5, 'g' 7, 'd' 8, 'Y' 14,
// 'W' 15.
constexpr std::string_view kExitRows[45] = {
    ".gggggggggggggggggggggggg.",  // 0
    "gggggggggggggggggggggggggg",  // 1
    "ggmmgggggggggggggggggggggg",  // 2
    "ggmmmmdddddddddddddddddggg",  // 3
    "ggmmmmmmdddddddddddddddggg",  // 4
    "ggmmmmmmmmdddddddddddddggg",  // 5
    "ggmmmmmmmmmmdddddddddddggg",  // 6
    "ggmmmmmmmmmmmmdddddddddggg",  // 7
    "ggmYYmmmmmmmmmmmdddddddggg",  // 8
    "ggmYmYmmmmmmmmmmmmdddddggg",  // 9
    "ggmYmmmYmmmmmmmmmmmddddggg",  // 10
    "ggmYYmmYmYmmmmmmmmmddddggg",  // 11
    "ggmYmmmYmYmYmmmmmmmddddggg",  // 12
    "ggmYmmmmYmmYmYYmmmmddddggg",  // 13
    "ggmYYmmYmYmYmmmYYmmddddggg",  // 14
    "ggmmmYmYmYmYmmmYmYmddddggg",  // 15
    "ggmmmmmYmYmYmmmYmmmddddggg",  // 16
    "ggmmmmmmmYmYmmmYmmmddddggg",  // 17
    "ggmmmmmmmmmYmmmYmmmddddggg",  // 18
    "ggmmmmmmmmmmmmmYmmmddddggg",  // 19
    "ggmmmmmmmmmmmmmYmmmddddggg",  // 20
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 21
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 22
    "ggmmmmmmmmmmmWmmmmmddddggg",  // 23
    "ggmmmmmmmmmmmmWmmmmddddggg",  // 24
    "ggmmmmmmmmmmmmmWWmmddddggg",  // 25
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 26
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 27
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 28
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 29
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 30
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 31
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 32
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 33
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 34
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 35
    "ggmmmmmmmmmmmmmmmmmddddggg",  // 36
    "....mmmmmmmmmmmmmmm.......",  // 37
    "......mmmmmmmmmmmmm.......",  // 38
    "........mmmmmmmmmmm.......",  // 39
    "..........mmmmmmmmm.......",  // 40
    "............mmmmmmm.......",  // 41
    "..............mmmmm.......",  // 42
    "................mmm.......",  // 43
    "..................m.......",  // 44
};

// The '.' has no case of its own: it falls to the default together with unlisted letters, so a
// mistyped letter in kExitRows would be expected as black.
int RowsColour(char c) {
  switch (c) {
    case 'm':
      return 5;
    case 'g':
      return 7;
    case 'd':
      return 8;
    case 'Y':
      return 14;
    case 'W':
      return 15;
    default:
      return 0;
  }
}

// Colour of pixel (col, row) of a planar picture: per row four planes of 4 bytes, two bytes per
// element with the low byte first, the leftmost pixel in the top bit.
int PlanarColour(const std::array<std::int16_t, 381>& picture, int row, int col) {
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    // Elements 0 and 1 hold width and height, so pixel data starts at index 2. A row takes 8
    // elements, two for each plane, and one element covers 16 pixels: row 1, plane 2, pixel 20 is
    // at 2 + 8 + 4 + 1 = 15. The unsigned cast keeps a negative element from dragging sign bits
    // into the shift below.
    const auto word = static_cast<std::uint16_t>(picture[2 + 8 * row + 2 * plane + col / 16]);
    // The low byte holds the left 8 of the element's 16 pixels. Pixel 20 is the fifth of its
    // element (20 % 16 = 4), so it is in the low byte under the mask 0x80 >> 4 = 0x08.
    const int byte = (col % 16 < 8) ? (word & 0xFF) : (word >> 8);
    // A bit set in plane p adds 2 to the power p: the colour 5 of an 'm' has its bit in planes 0
    // and 2.
    if (byte & (0x80 >> (col % 8))) colour |= 1 << plane;
  }
  return colour;
}

::testing::AssertionResult SamePixels(const Page& got, const Page& want) {
  // Returns at the first mismatch, going row by row, so a failure gives one position with both
  // colours instead of a message for each differing pixel.
  for (int y = 0; y < Page::kHeight; ++y)
    for (int x = 0; x < Page::kWidth; ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): " << got.Pixel(x, y)
               << " instead of " << want.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

// Gives each test its own page with the main screen already drawn from state. A test may then
// change state or page and draw again without touching the others.
class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Distinct values, so that a label showing the wrong field is seen.
    state.CurrentRound = 7;
    state.ParticipantCount = 12;
    state.RoundCount = 11;
    // The expected page in the ClearBoard test is prepared with the same two calls, which is what
    // lets the two be compared pixel by pixel.
    page.SetMode();
    DrawMainScreen(page, state);
  }
  Page page;
  TournamentState state;
};

TEST_F(MainScreen, PanelsFrameAndRadioButtonsAtTheirPixels) {
  struct Case {
    const char* what;
    int x, y, colour;
  };
  // Raised frames are probed at corners and edges: 15 along the top and left, 8 along the bottom
  // and right, and 7 at the two corners where light meets dark. For NEU that is 15 at 147, 2, then
  // 7 at 177, 2 and at 147, 28, and 8 at 177, 28. Points one pixel further in show that the frame
  // is one pixel thick.
  const Case cases[] = {
      {"title bar top-left", 0, 0, 15},
      {"title bar left edge", 0, 29, 15},
      {"title bar top edge", 638, 0, 15},
      {"title bar bottom-left", 0, 30, 7},
      {"title bar top-right", 639, 0, 7},
      {"title bar bottom edge", 1, 30, 8},
      {"title bar right edge", 639, 1, 8},
      {"title bar bottom-right", 639, 30, 8},
      {"title bar inside", 1, 1, 7},
      {"grey between HILFE and title", 260, 15, 7},
      {"grey right of title", 345, 15, 7},
      {"grey left of clock", 562, 15, 7},
      {"grey between buttons", 54, 15, 7},
      {"NEU top-left", 147, 2, 15},
      {"NEU left edge", 147, 27, 15},
      {"NEU top edge", 176, 2, 15},
      {"NEU bottom-left", 147, 28, 7},
      {"NEU top-right", 177, 2, 7},
      {"NEU bottom edge", 148, 28, 8},
      {"NEU right edge", 177, 3, 8},
      {"NEU bottom-right", 177, 28, 8},
      {"NEU inside", 148, 3, 0},
      {"NEU inside corner", 176, 27, 0},
      {"DATEI LADEN", 2, 2, 15},
      {"DATEI LADEN", 50, 28, 8},
      {"DATEI SPEICHERN", 59, 2, 15},
      {"DATEI SPEICHERN", 138, 28, 8},
      {"HILFE", 186, 2, 15},
      {"HILFE", 234, 28, 8},
      {"title panel", 286, 2, 15},
      {"title panel", 344, 2, 7},
      {"title panel", 344, 28, 8},
      {"clock field", 563, 2, 15},
      {"clock field", 637, 28, 8},
      {"clock field inside", 600, 20, 0},
      {"pairing area top-left", 220, 60, 15},
      {"pairing area top edge", 615, 60, 15},
      {"pairing area left edge", 220, 419, 15},
      {"pairing area top-right", 616, 60, 7},
      {"pairing area bottom-left", 220, 420, 7},
      {"pairing area bottom", 221, 420, 8},
      {"pairing area right", 616, 61, 8},
      {"pairing area inside", 221, 61, 0},
      {"pairing area inside", 615, 419, 0},
      {"AUSLOSUNG top-left", 220, 434, 15},
      {"AUSLOSUNG top-right", 298, 434, 7},
      {"AUSLOSUNG bottom-right", 298, 462, 8},
      {"AUSLOSUNG inside", 221, 435, 0},
      {"AUSLOSUNG bottom-left", 220, 462, 7},
      {"below AUSLOSUNG", 259, 463, 0},
      {"list frame top-left", 5, 60, 2},
      {"list frame bottom-right", 205, 420, 2},
      {"list frame left", 5, 300, 2},
      {"list frame right", 205, 300, 2},
      {"list frame top", 105, 60, 2},
      {"list frame bottom", 105, 420, 2},
      {"left of the list", 4, 84, 0},
      {"right of the list", 206, 84, 0},
      {"first separator", 6, 84, 2},
      {"first separator", 204, 84, 2},
      {"seventh separator", 105, 228, 2},
      {"last separator", 105, 396, 2},
      {"above first separator", 105, 83, 0},
      {"below first separator", 105, 85, 0},
      {"row 1 inside", 6, 72, 0},
      {"row 15 inside", 105, 408, 0},
      {"ring 1 left", 308, 435, 15},
      {"ring 1 right", 316, 435, 15},
      {"ring 1 top", 312, 431, 15},
      {"ring 1 bottom", 312, 439, 15},
      {"ring 2 left", 308, 458, 15},
      {"ring 2 top", 312, 454, 15},
      {"dot 1 centre", 312, 435, 2},
      {"dot 1 inside", 311, 434, 2},
      {"dot 1 edge", 314, 435, 2},
      {"dot 1 edge", 312, 437, 2},
      {"between ring 1 and dot", 312, 432, 0},
      {"between ring 1 and dot", 315, 435, 0},
      {"button 2 centre empty", 312, 458, 0},
      {"button 2 inside empty", 313, 459, 0},
  };
  // The list's separators are 24 pixels apart, three text rows: the first at 84, the seventh at 84
  // + 6 * 24 = 228, the last at 84 + 13 * 24 = 396, so 14 lines part 15 names. Ring 1 has its
  // centre at 312, 435 and a radius of 4; its dot reaches 2 pixels out, to 314, which leaves 315
  // black. Button 2 has a ring but no dot, so the state as set up shows RUNDENSYSTEM as chosen.
  for (const Case& c : cases) {
    // Several cases share one name, so the message adds the coordinates to tell them apart.
    EXPECT_EQ(page.Pixel(c.x, c.y), c.colour) << c.what << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(MainScreen, TextsAtTheirCellsInTheirColours) {
  struct Case {
    // Text cells count from 1 and measure 8 by 8 pixels: row 56, column 29 begins at x = 28 * 8 =
    // 224, y = 55 * 8 = 440.
    int row, column;
    std::string_view text;
    // Colours of the upper, middle and lower part of the letters. Three equal values, as for "V A
    // R N", mean a text in a single colour.
    int top, middle, bottom;
  };
  // The 7, 12 and 11 are the values from SetUp. The blank after a number belongs to the text,
  // because it wipes the second digit of a longer number drawn before.
  const Case cases[] = {
      {2, 2, "DATEI", 15, 13, 5},
      {3, 2, "LADEN", 15, 13, 5},
      {2, 11, "DATEI", 15, 13, 5},
      {3, 9, "SPEICHERN", 15, 13, 5},
      {2, 20, "NEU", 15, 13, 5},
      {2, 25, "HILFE", 15, 13, 5},
      {2, 37, "V A R N", 10, 10, 10},
      {6, 8, "TEILNEHMER", 15, 13, 5},
      {6, 38, "RUNDE: 7 ", 15, 13, 5},
      {56, 29, "AUSLOSUNG", 15, 13, 5},
      {56, 8, "TEILNEHMER: 12 ", 15, 13, 5},
      {58, 8, "RUNDENZAHL: 11 ", 15, 13, 5},
      {55, 41, "RUNDENSYSTEM", 15, 13, 5},
      {58, 41, "RUTSCHSYSTEM", 15, 13, 5},
  };
  for (const Case& c : cases) {
    // Taken from the expected text, so the trailing blank of a label is read and compared as well.
    const int length = static_cast<int>(c.text.size());
    EXPECT_EQ(TextAt(page, c.row, c.column, length), c.text) << c.row << ", " << c.column;
    EXPECT_TRUE(BandedAs(page, c.row, c.column, length, c.top, c.middle, c.bottom)) << c.text;
  }
}

TEST(ExitPicture, ListHoldsTheDoorInThePlanarLayout) {
  const auto& picture = ExitPicture();
  // Width 26 and height 45, then row 0 and the first plane of row 1. -129 is 0xFF7F and -32513 is
  // 0x80FF; low byte first they give 7F FF FF 80, which is pixels 1 to 24 set and both rounded
  // corners clear. Three planes hold this and the fourth is 0, which makes colour 7. In row 1, -1
  // and -16129 (0xC0FF) set all 26 pixels.
  const std::int16_t start[] = {26, 45, -129, -32513, -129, -32513, -129, -32513, 0, 0, -1, -16129};
  EXPECT_TRUE(std::equal(std::begin(start), std::end(start), picture.begin()));
  // The pixels take 45 * 8 = 360 elements after the two of the header, so indexes 2 to 361. The
  // elements from 362 to 379 are zero filling.
  EXPECT_TRUE(std::all_of(picture.begin() + 362, picture.begin() + 380,
                          [](std::int16_t e) { return e == 0; }));
  // The last of the 381 elements holds its own index instead of a zero, so it is checked apart
  // from the filling.
  EXPECT_EQ(picture[380], 380);
  for (int row = 0; row < 45; ++row) {
    // Runs to 32 and not to 26, because a row of a plane is stored in 4 whole bytes; the bits past
    // the picture's width must be clear too.
    for (int col = 0; col < 32; ++col) {
      const int want = col < 26 ? RowsColour(kExitRows[row][col]) : 0;  // 6 padding bits
      // ASSERT ends the test at the first wrong pixel; a shifted layout would otherwise report up
      // to 45 * 32 = 1440 failures.
      ASSERT_EQ(PlanarColour(picture, row, col), want) << "row " << row << ", pixel " << col;
    }
  }
}

TEST_F(MainScreen, ShowsTheExitPictureAtItsPlaceOnBlack) {
  // Starts at -1 and ends one past the picture, so a black border one pixel wide is checked with
  // it. A picture drawn one pixel off in some direction would put colour there.
  for (int row = -1; row <= 45; ++row) {
    for (int col = -1; col <= 26; ++col) {
      const bool inside = row >= 0 && row < 45 && col >= 0 && col < 26;
      const int want = inside ? RowsColour(kExitRows[row][col]) : 0;
      // The picture's top left is at 584, 430, which puts its last pixel at 584 + 25 = 609, 430 +
      // 44 = 474.
      ASSERT_EQ(page.Pixel(584 + col, 430 + row), want) << "row " << row << ", pixel " << col;
    }
  }
}

TEST_F(MainScreen, ClearParticipantListLooksAsAfterDrawing) {
  // A copy made before the names are written, to serve as the reference at the end.
  const Page fresh = page;
  // Fills all 15 places, text rows 10, 13 and so on to 10 + 3 * 14 = 52, so that a clearing that
  // leaves out one of them is noticed.
  for (int k = 1; k <= 15; ++k) {
    BandedText(page, "Teilnehmer Nummer " + std::to_string(k) + " ", 10 + 3 * (k - 1), 3, 15, 7, 8);
  }
  ClearParticipantList(page);
  // Comparing whole pages also shows that clearing leaves the green frame and the separators
  // between the names as they were.
  EXPECT_TRUE(SamePixels(page, fresh));
}

TEST_F(MainScreen, ClearBoardBlanksThePairingAreaAndRedrawsTheLabels) {
  // Names in the list, something in the pairing area, the AUSLOSUNG label wiped.
  for (int k = 1; k <= 4; ++k) BandedText(page, "Name", 10 + 3 * (k - 1), 3, 15, 7, 8);
  // Covers the inside of the pairing area exactly, up to its frame, so that a clearing one pixel
  // too small leaves a line of colour 9.
  page.FillRectangle(221, 61, 615, 419, 9);
  BandedText(page, "Alpha", 12, 30, 15, 7, 8);
  // The cells of AUSLOSUNG: nine letters of 8 pixels from x = 224 end at 295, and row 56 spans y =
  // 440 to 447.
  page.FillRectangle(224, 440, 295, 447, 0);

  // These differ from the 7, 12 and 11 already on the page, so a label that is not redrawn fails.
  // Both counts also shrink from two digits to one, which leaves an old digit behind unless it is
  // wiped.
  state.CurrentRound = 3;
  state.ParticipantCount = 0;
  state.RoundCount = 0;
  ClearBoard(page, state);

  // A page drawn from scratch with the same state is the measure: ClearBoard has to leave the same
  // pixels as a full drawing, also outside the parts it redraws.
  Page expected;
  expected.SetMode();
  DrawMainScreen(expected, state);
  EXPECT_TRUE(SamePixels(page, expected));
  // Read separately, because two equal pages could both show the wrong round.
  EXPECT_EQ(TextAt(page, 6, 38, 9), "RUNDE: 3 ");
}

TEST_F(MainScreen, ShorterNumberLeavesNoStaleDigit) {
  struct Case {
    // The pointer to member lets one loop write a different field for each case, paired with the
    // function that draws it.
    int TournamentState::*field;
    void (*draw)(Page&, const TournamentState&);
    int row, column;
    std::string_view label;
  };
  const Case cases[] = {
      {&TournamentState::ParticipantCount, DrawCounts, 56, 8, "TEILNEHMER: "},
      {&TournamentState::RoundCount, DrawCounts, 58, 8, "RUNDENZAHL: "},
      {&TournamentState::CurrentRound, DrawRoundLabel, 6, 38, "RUNDE: "},
  };
  for (const Case& c : cases) {
    // Goes from two digits to one. "TEILNEHMER: " has 12 characters from column 8, so the 1 of 10
    // is in column 20 and the 0 in column 21; after drawing 9, column 21 has to be blank.
    state.*c.field = 10;
    c.draw(page, state);
    const int length = static_cast<int>(c.label.size());
    // An ASSERT, since without a 10 on the page first, the blank cell checked below would prove
    // nothing.
    ASSERT_EQ(TextAt(page, c.row, c.column, length + 3), std::string(c.label) + "10 ");
    state.*c.field = 9;
    c.draw(page, state);
    EXPECT_EQ(TextAt(page, c.row, c.column, length + 1), std::string(c.label) + "9");
    EXPECT_TRUE(CellBlank(page, c.row, c.column + length + 1)) << c.label;
    EXPECT_TRUE(BandedAs(page, c.row, c.column, length + 1, 15, 13, 5)) << c.label;
  }
}

}  // namespace
}  // namespace varn
