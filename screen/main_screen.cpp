// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/main_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "screen/primitives.h"
#include "screen/shown_words.h"

namespace varn::screen {

using words::Word;
namespace {

// The participant list: 15 rows of 24 pixels inside a green frame.
constexpr int kListX1 = 5, kListY1 = 60, kListX2 = 205, kListY2 = 420;
constexpr int kListColour = 2;

// Label, padded with blanks to `cells`, one blank, the number and one blank, so that a shorter
// number drawn over a longer one leaves no stale digit.
std::string Labelled(Word label, int cells, int value) {
  std::string text(Shown(label));
  text.resize(std::max(text.size(), static_cast<std::size_t>(cells)), ' ');
  return text + " " + std::to_string(value) + " ";
}

void Label(Page& page, std::string_view text, int row, int column) {
  BandedText(page, text, row, column, 15, 13, 5);
}

// A button's label (or the list's heading), centred where the German one stands.
void Label(Page& page, Word word, int row, int column) {
  Label(page, Shown(word), row, CentredColumn(word, column));
}

void DrawListFrame(Page& page) {
  page.Rectangle(kListX1, kListY1, kListX2, kListY2, kListColour);
  for (int k = 0; k < 14; ++k) page.Line(6, 84 + 24 * k, 204, 84 + 24 * k, kListColour);
}

// The exit door, 26 x 45 pixels in the planar layout: per pixel row four planes of 4 bytes, two
// bytes per element (low byte first); then 18 zero elements and the closing 380.
constexpr std::array<std::int16_t, 381> kExitPicture{
    26,     45,     -129,   -32513, -129,   -32513, -129,   -32513, 0,     0,      -1,     -16129,
    -1,     -16129, -1,     -16129, 0,      0,      -1,     -16129, -49,   -16129, -1,     -16129,
    0,      0,      252,    -16383, 192,    -16383, 252,    -16383, -253,  254,    255,    -16383,
    192,    -16383, 255,    -16383, -256,   254,    -16129, -16383, 192,   -16383, -16129, -16383,
    16128,  254,    -3841,  -16383, 192,    -16383, -3841,  -16383, 3840,  254,    -769,   -16383,
    192,    -16383, -769,   -16383, 768,    254,    -25,    -16383, 216,   -16383, -1,     -16383,
    24,     254,    -21,    -16191, 212,    -16383, -1,     -16191, 20,    62,     -18,    -16159,
    209,    -16383, -1,     -16159, 17,     30,     -16410, -16159, 16601, -16383, -1,     -16159,
    16409,  30,     -20498, -16159, 20689,  -16383, -1,     -16159, 20497, 30,     27119,  -16159,
    -26928, -16383, -1,     -16159, -27120, 30,     -20762, -16287, 20953, -16255, -1,     -16159,
    20761,  158,    -20742, -16223, 20933,  -16319, -1,     -16159, 20741, 94,     -20738, -16159,
    20929,  -16383, -1,     -16159, 20737,  30,     -20737, -16159, 20928, -16383, -1,     -16159,
    20736,  30,     -4353,  -16159, 4544,   -16383, -1,     -16159, 4352,  30,     -257,   -16159,
    448,    -16383, -1,     -16159, 256,    30,     -257,   -16159, 448,   -16383, -1,     -16159,
    256,    30,     -1,     -16159, 192,    -16383, -1,     -16159, 0,     30,     -1,     -16159,
    192,    -16383, -1,     -16159, 0,      30,     -1,     -16159, 1216,  -16383, -1,     -16159,
    1024,   30,     -1,     -16159, 704,    -16383, -1,     -16159, 512,   30,     -1,     -16159,
    448,    -16255, -1,     -16159, 256,    158,    -1,     -16159, 192,   -16383, -1,     -16159,
    0,      30,     -1,     -16159, 192,    -16383, -1,     -16159, 0,     30,     -1,     -16159,
    192,    -16383, -1,     -16159, 0,      30,     -1,     -16159, 192,   -16383, -1,     -16159,
    0,      30,     -1,     -16159, 192,    -16383, -1,     -16159, 0,     30,     -1,     -16159,
    192,    -16383, -1,     -16159, 0,      30,     -1,     -16159, 192,   -16383, -1,     -16159,
    0,      30,     -1,     -16159, 192,    -16383, -1,     -16159, 0,     30,     -1,     -16159,
    192,    -16383, -1,     -16159, 0,      30,     -1,     -16159, 192,   -16383, -1,     -16159,
    0,      30,     -1,     -16159, 192,    -16383, -1,     -16159, 0,     30,     -241,   224,
    0,      0,      -241,   224,    0,      0,      -253,   224,    0,     0,      -253,   224,
    0,      0,      -256,   224,    0,      0,      -256,   224,    0,     0,      16128,  224,
    0,      0,      16128,  224,    0,      0,      3840,   224,    0,     0,      3840,   224,
    0,      0,      768,    224,    0,      0,      768,    224,    0,     0,      0,      224,
    0,      0,      0,      224,    0,      0,      0,      32,     0,     0,      0,      32,
    0,      0,      0,      0,      0,      0,      0,      0,      0,     0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      380,
};

}  // namespace

void BlankPairingArea(Page& page) {
  BevelPanel(page, 220, 60, 616, 420, 0);
}

const std::array<std::int16_t, 381>& ExitPicture() {
  return kExitPicture;
}

void DrawMainScreen(Page& page, const TournamentState& state) {
  DrawListFrame(page);
  // The picture's area is still black here, so the page shows it exactly.
  page.CopyPlanarPicture(584, 430, ExitPicture());

  BevelPanel(page, 0, 0, 639, 30, 7);       // title bar
  BlankPairingArea(page);                   // pairing area
  BevelPanel(page, 563, 2, 637, 28, 0);     // clock field
  BevelPanel(page, 2, 2, 50, 28, 0);        // DATEI LADEN
  BevelPanel(page, 286, 2, 344, 28, 0);     // title panel
  BevelPanel(page, 220, 434, 298, 462, 0);  // AUSLOSUNG
  BevelPanel(page, 59, 2, 138, 28, 0);      // DATEI SPEICHERN
  BevelPanel(page, 147, 2, 177, 28, 0);     // NEU
  BevelPanel(page, 186, 2, 234, 28, 0);     // HILFE

  page.SetTextColour(10);
  page.Locate(2, 37);
  page.Print("V A R N", true);

  Label(page, Word::kLoadFileTop, 2, 2);
  Label(page, Word::kLoadFileBottom, 3, 2);
  Label(page, Word::kSaveFileTop, 2, 11);
  Label(page, Word::kSaveFileBottom, 3, 9);
  Label(page, Word::kNewButton, 2, 20);
  Label(page, Word::kHelpButton, 2, 25);
  Label(page, Word::kParticipantsHeading, 6, 8);
  Label(page, Word::kDrawButton, 56, 29);
  DrawRoundLabel(page, state);
  DrawCounts(page, state);
  // Beside their radio buttons: left-aligned.
  Label(page, Shown(Word::kRoundRobin), 55, 41);
  Label(page, Shown(Word::kSlideSystem), 58, 41);

  page.Circle(kRadioX, RadioY(1), 4, 15);
  page.Circle(kRadioX, RadioY(2), 4, 15);
  page.Circle(kRadioX, RadioY(1), 2, 2);
  page.FloodFill(kRadioX, RadioY(1), 2, 2);
}

void ClearParticipantList(Page& page) {
  // The green frame lies over the panel's bevel, which thereby disappears.
  BevelPanel(page, kListX1, kListY1, kListX2, kListY2, 0);
  DrawListFrame(page);
}

void ClearBoard(Page& page, const TournamentState& state) {
  BlankPairingArea(page);
  ClearParticipantList(page);
  Label(page, Word::kDrawButton, 56, 29);
  DrawRoundLabel(page, state);
  DrawCounts(page, state);
}

void DrawCounts(Page& page, const TournamentState& state) {
  // Both numbers in one column, after the longer label.
  const int cells = std::max(words::Cells(words::Text(Word::kParticipantCount)),
                             words::Cells(words::Text(Word::kRoundCount)));
  Label(page, Labelled(Word::kParticipantCount, cells, state.ParticipantCount), 56, 8);
  Label(page, Labelled(Word::kRoundCount, cells, state.RoundCount), 58, 8);
}

void DrawRoundLabel(Page& page, const TournamentState& state) {
  Label(page, Labelled(Word::kRoundLabel, 0, state.CurrentRound), 6, 38);
}

}  // namespace varn::screen
