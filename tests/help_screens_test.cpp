// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/help_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "screen/main_screen.h"
#include "screen/primitives.h"
#include "tests/test_support.h"

namespace varn {

using screen::BandedText;
using screen::DrawMainScreen;
using screen::ShowHelpScreen;
using screen::ShowKeyFunctions;
namespace {

using test::BandedAs;
using test::TextAt;

// A text, the cell it starts at and the colours of its three bands. A character is one byte and
// one cell, so text.size() is also the width on the screen.
struct Line {
  int row, column;
  std::string_view text;
  int top, middle, bottom;
};

constexpr std::string_view kHeading = "VELTROARNISKRUDOMIVALSTENNOBRATUK";
// Offsets into kHeading from 0: the R at 12 sits in column 37 + 12 = 49. The N meant is the second
// of the pair at 24 and 25.
constexpr int kHighlighted[] = {0, 6, 12, 25};  // V, A, R, N

// The lines of each page besides the heading, with 0x84 "ä", 0x94 "ö" and 0x99 "Ö".
const std::vector<Line> kHelpLines = {
    {22, 29, "Systeme: Rundensystem, Rutschsystem", 15, 7, 8},
    {24, 29, "Speichern und Laden der Auslosung", 15, 7, 8},
    {28, 29, "Funktionen:", 15, 7, 8},
    {30, 29, "Teilnehmer eingeben: mit der Maus", 15, 7, 8},
    {32, 29, "Runden ausw\x84hlen: +/- Taste oder rechte Maustaste", 15, 7, 8},
    {34, 29, "Auslosung: mit der Maus oder mit der Entertaste", 15, 7, 8},
    {36, 29, "Speichern: mit Maus auf DATEI SPEICHERN klicken", 15, 7, 8},
    {38, 29, "Auslosung l\x94schen: mit der Entf-Taste", 15, 7, 8},
    {40, 29, "Laden: mit Maus auf DATEI LADEN klicken", 15, 7, 8},
    {42, 29, "Alle Namen l\x94schen: mit der Maus auf NEU klicken", 15, 7, 8},
    {44, 29, "Programmende: mit der Maus oder mit der ESC-Taste", 15, 7, 8},
};
// The escape \x99 stops at the S, which is no hex digit; a digit or a letter from A to F there
// would be taken into it.
const std::vector<Line> kKeyLines = {
    {20, 29, "Tastenfunktionen:", 15, 13, 5},
    {22, 29, "F1 = HILFE", 15, 7, 8},
    {24, 29, "ENTERTASTE = AUSLOSUNG", 15, 7, 8},
    {26, 29, "1-9 = WAHL DER EINZELNEN RUNDEN VON 1-9", 15, 7, 8},
    {28, 29, "+ UND - TASTE = WAHL DER RUNDEN VON 1-15", 15, 7, 8},
    {32, 29, "ENTF-TASTE = ANZEIGE (DER AUSLOSUNG ECT.) L\x99SCHEN", 15, 7, 8},
    {34, 29, "ESC-TASTE = PROGRAMMENDE", 15, 7, 8},
    {36, 29, "PFEILTASTEN ODER MIT MAUS WAHL DER SYSTEME", 15, 7, 8},
};

// show has one signature for both pages, so the key-functions page, which takes no state, is
// wrapped in a lambda. lines refers to the table above and holds no copy.
struct PageCase {
  const char* name;
  std::function<void(Page&, TournamentState&)> show;
  const std::vector<Line>& lines;
};

const PageCase kPages[] = {
    {"help page", ShowHelpScreen, kHelpLines},
    {"key-functions page", [](Page& page, TournamentState&) { ShowKeyFunctions(page); }, kKeyLines},
};

// The main screen with junk in the pairing area that each page must cover.
void PrepareScreen(Page& page, const TournamentState& state) {
  page.SetMode();
  DrawMainScreen(page, state);
  // Fills the interior and leaves the bevel as drawn. The text below goes on row 12, where neither
  // page writes, so a page that drew its lines without clearing the area would leave it behind.
  page.FillRectangle(221, 61, 615, 419, 9);
  BandedText(page, "Alpha - Beta", 12, 30, 15, 7, 8);
}

// The bevel counts as part of the area, so this reaches one pixel further on each side than the
// interior of 221..615 by 61..419.
bool InPairingArea(int x, int y) {
  return x >= 220 && x <= 616 && y >= 60 && y <= 420;
}

TEST(HelpScreens, EveryLineAtItsCellInItsColours) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    Page page;
    TournamentState state;
    PrepareScreen(page, state);
    p.show(page, state);

    EXPECT_EQ(TextAt(page, 10, 37, 33), kHeading);
    for (int offset = 0; offset < 33; ++offset) {
      // Checked letter by letter because the bands change within the word: 15, 11, 3 at the four
      // offsets and 15, 13, 5 elsewhere.
      const bool lit = std::find(std::begin(kHighlighted), std::end(kHighlighted), offset) !=
                       std::end(kHighlighted);
      EXPECT_TRUE(lit ? BandedAs(page, 10, 37 + offset, 1, 15, 11, 3)
                      : BandedAs(page, 10, 37 + offset, 1, 15, 13, 5))
          << "heading letter " << offset;
    }
    for (const Line& line : p.lines) {
      const int length = static_cast<int>(line.text.size());
      EXPECT_EQ(TextAt(page, line.row, line.column, length), line.text) << "row " << line.row;
      EXPECT_TRUE(BandedAs(page, line.row, line.column, length, line.top, line.middle, line.bottom))
          << "row " << line.row;
    }
  }
}

TEST(HelpScreens, CoverThePairingAreaAndNothingElse) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    Page page;
    TournamentState state;
    PrepareScreen(page, state);
    const Page before = page;
    p.show(page, state);

    // Cells that hold a text of the page; every other pixel of the interior is black.
    std::vector<Line> texts = p.lines;
    // The heading is not in p.lines. Its colours stay 0 because in_text looks at cells alone.
    texts.push_back({10, 37, kHeading, 0, 0, 0});
    auto in_text = [&](int x, int y) {
      // Turns a pixel into its 8 by 8 cell, counted from 1: x 232, y 88 is row 12, column 30.
      const int row = y / 8 + 1, column = x / 8 + 1;
      for (const Line& t : texts)
        if (row == t.row && column >= t.column &&
            column < t.column + static_cast<int>(t.text.size()))
          return true;
      return false;
    };
    int stray = 0;
    for (int y = 61; y <= 419; ++y)
      for (int x = 221; x <= 615; ++x) stray += !in_text(x, y) && page.Pixel(x, y) != 0;
    EXPECT_EQ(stray, 0) << "lit pixels outside the page's texts";

    int outside_changed = 0;
    for (int y = 0; y < Page::kHeight; ++y)
      for (int x = 0; x < Page::kWidth; ++x)
        outside_changed += !InPairingArea(x, y) && page.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(outside_changed, 0);
    // The area keeps its bevel.
    EXPECT_EQ(page.Pixel(220, 60), 15);
    EXPECT_EQ(page.Pixel(616, 420), 8);
  }
}

TEST(HelpScreens, DrawingTwiceGivesTheSamePixels) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    Page page;
    TournamentState state;
    PrepareScreen(page, state);
    p.show(page, state);
    const Page once = page;
    // The second call meets its own output instead of the junk, and for the help page a
    // HelpOverlayFlag already at 10.
    p.show(page, state);
    EXPECT_TRUE(
        std::equal(page.Pixels(), page.Pixels() + Page::kWidth * Page::kHeight, once.Pixels()));
  }
}

TEST(HelpScreens, HelpPageMarksItselfAsOverlayWhenDone) {
  // Starting from both 0 and 10 shows that the flag is set, not toggled or added to.
  // PairingAreaContent starts at 1 so that a reset to 0 would show.
  for (int before : {0, 10}) {
    Page page;
    TournamentState state;
    state.HelpOverlayFlag = before;
    state.PairingAreaContent = 1;
    ShowHelpScreen(page, state);
    EXPECT_EQ(state.HelpOverlayFlag, 10);
    EXPECT_EQ(state.PairingAreaContent, 1);
  }
}

}  // namespace
}  // namespace varn
