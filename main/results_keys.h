// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results screens' keys, one table per screen: each row a key, what it does, and its entry
// in the screen's help lines, which are made from the rows. The keys both screens know (F2, F3,
// Esc, n and the yes answer j or y) are rows of each table, so that a screen whose letters type
// text can leave them out.
#include <string>
#include <string_view>
#include <vector>

#include "main/results_session.h"

namespace varn::results {

// What a key asks for on the open screen; a key while the question "n" asked is open answers it
// (yes) or takes it back (any other key).
Command KeyCommand(ResultsSession& session, std::string_view key);
// A press of the left button at (x, y).
Command PressCommand(ResultsSession& session, int x, int y);

// The help lines at the foot of `tab`'s screen, code page 437.
std::vector<std::string> HelpLines(screen::ResultsTab tab);

}  // namespace varn::results
