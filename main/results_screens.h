// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two results screens' controller: the session (main/results_session.h) with the results
// file behind it. Opening reads the file again unless the shown results are newer than it;
// every change is written to the file at once; the page is drawn from the session alone.
#include <string_view>

#include "main/results_session.h"
#include "main/screen_switch.h"

namespace varn {

// Opens `tab` over the main screen's list. The file is read again unless the shown results are
// newer than it.
void OpenResults(ResultsSession& session, ResultsTab tab, const ListOnScreen& list);
ResultsNext ResultsKey(ResultsSession& session, std::string_view key, tournament::Date today);
// A press of the left button at (x, y).
ResultsNext ResultsPress(ResultsSession& session, int x, int y, tournament::Date today);

// The two screens for the screen switch, F2 with id `first` and F3 with `first` + 1, sharing
// one session: moving between them keeps the round and the selections; leaving ends it, and
// the next opening reads the file and the list again.
Screens ResultsScreens(ScreenId first);

}  // namespace varn
