// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/pairing_screen.h"

#include "formats/handoff_read.h"
#include "screen/primitives.h"
#include "screen/shown_words.h"

namespace varn::screen {

using words::Word;
namespace {

constexpr int kFirstBoardRow = 10;

}  // namespace

void DrawBoards(Page& page, const std::vector<tournament::Board>& boards, const PairingList& list,
                int first_column, int second_column) {
  // All first-named entries go first, so a long one is overwritten by its row's second entry.
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int row = kFirstBoardRow + 2 * static_cast<int>(i);
    const std::string& first = list[static_cast<std::size_t>(boards[i].first)];
    ClippedBandedText(page, first + " ", row, first_column, Page::kColumns, 15, 7, 8);
  }
  // The file names the bye by its keyword; what the board shows is the word for it. Any other
  // text a hand-written file gives is shown as it stands.
  const std::string& bye = list[static_cast<std::size_t>(tournament::kBye)];
  const std::string shown_bye = bye == formats::kHandoffBye ? std::string(Shown(Word::kBye)) : bye;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int row = kFirstBoardRow + 2 * static_cast<int>(i);
    const int second = boards[i].second;
    const std::string text =
        "- " + (second == tournament::kBye ? shown_bye : list[static_cast<std::size_t>(second)]) +
        " ";
    if (second == tournament::kBye) {
      ClippedBandedText(page, text, row, second_column, Page::kColumns, 15, 13, 5);
    } else {
      ClippedBandedText(page, text, row, second_column, Page::kColumns, 15, 7, 8);
    }
  }
}

}  // namespace varn::screen
