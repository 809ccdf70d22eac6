// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/help_screens.h"

#include <string_view>

#include "screen/main_screen.h"
#include "screen/primitives.h"
#include "screen/shown_words.h"

namespace varn::screen {

using words::Word;
namespace {

struct PageLine {
  int row;
  Word text;
};

constexpr PageLine kHelpLines[] = {
    {22, Word::kHelpSystems},    {24, Word::kHelpSaveLoad},  {28, Word::kHelpFunctions},
    {30, Word::kHelpNames},      {32, Word::kHelpRounds},    {34, Word::kHelpDraw},
    {36, Word::kHelpSave},       {38, Word::kHelpClearDraw}, {40, Word::kHelpLoad},
    {42, Word::kHelpClearNames}, {44, Word::kHelpEnd},
};

constexpr PageLine kKeyLines[] = {
    {22, Word::kKeysHelp},      {24, Word::kKeysDraw},   {26, Word::kKeysDigits},
    {28, Word::kKeysPlusMinus}, {32, Word::kKeysDelete}, {34, Word::kKeysEsc},
    {36, Word::kKeysArrows},
};

constexpr int kBodyColumn = 29;

// The heading hides the letters V, A, R and N among others; they are drawn again in cyan.
void DrawHeading(Page& page) {
  constexpr std::string_view kHeading = "VELTROARNISKRUDOMIVALSTENNOBRATUK";
  constexpr int kRow = 10, kColumn = 37;
  BandedText(page, kHeading, kRow, kColumn, 15, 13, 5);
  for (int offset : {0, 6, 12, 25}) {
    BandedText(page, kHeading.substr(offset, 1), kRow, kColumn + offset, 15, 11, 3);
  }
}

template <std::size_t N>
void DrawBody(Page& page, const PageLine (&lines)[N]) {
  for (const PageLine& line : lines) {
    BandedText(page, Shown(line.text), line.row, kBodyColumn, 15, 7, 8);
  }
}

}  // namespace

void ShowHelpScreen(Page& page, TournamentState& state) {
  BlankPairingArea(page);
  state.HelpOverlayFlag = 0;
  DrawHeading(page);
  DrawBody(page, kHelpLines);
  state.HelpOverlayFlag = 10;
}

void ShowKeyFunctions(Page& page) {
  BlankPairingArea(page);
  DrawHeading(page);
  BandedText(page, Shown(Word::kKeysHeading), 20, kBodyColumn, 15, 13, 5);
  DrawBody(page, kKeyLines);
}

}  // namespace varn::screen
