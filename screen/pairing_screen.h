// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pairing screen's drawing: the boards of one round as text lines in the pairing area.
#include <array>
#include <string>
#include <vector>

#include "platform/page.h"
#include "tournament/tables.h"

namespace varn::screen {

// The pairing screen's list: entry 0 the bye, entries 1..30 the participants in list order.
using PairingList = std::array<std::string, 31>;

// One line per board from row 10 down, every other row: the first-named entry at
// `first_column`, "- " and the second-named at `second_column`, the bye in its own colours
// (the file's keyword "SPIELFREI" drawn as the word for the bye, "BYE" in English).
// Columns may be anything (they come from a file); what falls off the page is not drawn.
void DrawBoards(Page& page, const std::vector<tournament::Board>& boards, const PairingList& list,
                int first_column, int second_column);

}  // namespace varn::screen
