// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/pairing_screen.h"

#include "screen/primitives.h"

namespace varn::screen {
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
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int row = kFirstBoardRow + 2 * static_cast<int>(i);
    const std::string text = "- " + list[static_cast<std::size_t>(boards[i].second)] + " ";
    if (boards[i].second == tournament::kBye) {
      ClippedBandedText(page, text, row, second_column, Page::kColumns, 15, 13, 5);
    } else {
      ClippedBandedText(page, text, row, second_column, Page::kColumns, 15, 7, 8);
    }
  }
}

}  // namespace varn::screen
