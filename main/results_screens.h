// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two results screens' controller: which results are shown (the file, the list's new ones,
// or none), the selection, and what a key or a press does to them. Every change is written to
// the results file at once; the page is drawn from the session alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/results_file.h"
#include "main/screen_switch.h"
#include "platform/page.h"
#include "screen/results_frame.h"
#include "screen/results_screen.h"
#include "screen/table_screen.h"
#include "tournament/results.h"

namespace varn {

// The list as the main screen holds it when a results screen opens.
struct ListOnScreen {
  std::vector<std::string> names;  // as the draw numbers them, code page 437
  int pairing_system = 1;
  int current_round = 1;
};

enum class ResultsSource {
  kNone,        // fewer than 3 names and no file: nothing to show
  kNew,         // no file yet: the list's empty results, written with the first change
  kStored,      // the file, or what was entered since; it fits the list
  kForeign,     // the file, which does not fit the list: shown read-only
  kUnreadable,  // the file cannot be read: shown as a fault, never overwritten
};

struct ResultsSession {
  ResultsSource source = ResultsSource::kNone;
  tournament::Results results;                     // for kNew, kStored and kForeign
  std::optional<formats::ResultsFileFault> fault;  // kUnreadable: the reader's reason, if any
  ListOnScreen list;
  ResultsTab tab = ResultsTab::kResults;
  int round = 1;            // as played
  int board = 1;            // selected on the results screen
  int participant = 1;      // selected on the table
  bool unsaved = false;     // the last write failed: the shown results are newer than the file
  bool asking_new = false;  // "n" was pressed: "j" starts new results
  std::string message;      // the last refusal or notice, until the next key or press
};

enum class ResultsNext { kStay, kLeave };

// Opens `tab` over the main screen's list. The file is read again unless the shown results are
// newer than it.
void OpenResults(ResultsSession& session, ResultsTab tab, const ListOnScreen& list);
ResultsNext ResultsKey(ResultsSession& session, std::string_view key, tournament::Date today);
// A press of the left button at (x, y).
ResultsNext ResultsPress(ResultsSession& session, int x, int y, tournament::Date today);

// What the open screen shows.
ResultsScreenView ResultsViewOf(const ResultsSession& session);
TableScreenView TableViewOf(const ResultsSession& session);
void DrawResults(Page& page, const ResultsSession& session);

// The two screens for the screen switch, F2 with id `first` and F3 with `first` + 1, sharing
// one session: moving between them keeps the round and the selections; leaving ends it, and
// the next opening reads the file and the list again.
Screens ResultsScreens(ScreenId first);

// Texts of the screens, code page 437.
std::string ResultText(tournament::Result result);
std::string FitText(int participants, int pairing_system);
std::string FaultText(const std::optional<formats::ResultsFileFault>& fault);
std::string HalfPoints(int halves);
std::string QuarterPoints(int quarters);

}  // namespace varn
