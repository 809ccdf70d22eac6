#include "pairing/pairing_screen.h"

#include <array>
#include <string>
#include <vector>

#include "formats/handoff_read.h"
#include "formats/lines.h"
#include "pairing/tables.h"
#include "platform/files.h"
#include "screen/primitives.h"

namespace varn {
namespace {

constexpr int kFirstBoardRow = 10;

// BandedText for the part of `text` that falls on columns 1..80. Columns come from a file and
// may be anything; what lies off the page is dropped rather than printed anywhere else.
void BandedTextOnPage(Page& page, std::string_view text, int row, int column, int top, int middle,
                      int bottom) {
  if (column < 1) {
    const long long hidden = 1 - static_cast<long long>(column);
    if (hidden >= static_cast<long long>(text.size())) return;
    text.remove_prefix(static_cast<std::size_t>(hidden));
    column = 1;
  }
  if (column > Page::kColumns) return;
  text = text.substr(0, static_cast<std::size_t>(Page::kColumns - column + 1));
  BandedText(page, text, row, column, top, middle, bottom);
}

}  // namespace

void DrawPairings(Page& page, int pairing_system, std::string_view handoff_bytes) {
  const std::optional<HandoffContent> content = ReadHandoff(handoff_bytes);
  if (!content) return;
  const int n = content->numbers[0];
  const int second_column = content->numbers[2];
  const int first_column = content->numbers[3];
  const int round = content->numbers[4];

  // Entry 0 is the bye, entries 1..N the participants in list order; names the file lacks stay
  // empty.
  std::array<std::string, kHandoffMaxNames + 1> PairingList{};
  PairingList[0] = content->bye;
  for (std::size_t k = 0; k < content->names.size(); ++k) PairingList[k + 1] = content->names[k];

  const std::vector<Board> boards = TableOf(pairing_system, n, round);
  // All first-named entries go first, so a long one is overwritten by its row's second entry.
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int row = kFirstBoardRow + 2 * static_cast<int>(i);
    BandedTextOnPage(page, PairingList[boards[i].first] + " ", row, first_column, 15, 7, 8);
  }
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int row = kFirstBoardRow + 2 * static_cast<int>(i);
    const std::string text = "- " + PairingList[boards[i].second] + " ";
    if (boards[i].second == kBye) {
      BandedTextOnPage(page, text, row, second_column, 15, 13, 5);
    } else {
      BandedTextOnPage(page, text, row, second_column, 15, 7, 8);
    }
  }
}

void ShowPairings(Page& page, int pairing_system, std::string_view fallback) {
  const std::optional<std::string> file = ReadFilePrefix(kHandoffFileName, kHandoffReadLimit);
  DrawPairings(page, pairing_system, file ? std::string_view(*file) : fallback);
}

}  // namespace varn
