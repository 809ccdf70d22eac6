// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two explanatory pages drawn into the pairing area.
#include "platform/page.h"
#include "state/tournament_state.h"

namespace varn::screen {

// The help page; HelpOverlayFlag is 0 while it draws and 10 when it is done.
void ShowHelpScreen(Page& page, TournamentState& state);
// The key-functions page. Changes no state.
void ShowKeyFunctions(Page& page);

}  // namespace varn::screen
