// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two results screens' session and everything about it that touches no file: which results
// are shown and the selection, what a key or a press asks for, a change of the results made on
// the session, the views of both screens and their texts. Nothing here waits or ends the
// program (the browser build leaves the namespace out of its Asyncify instrumentation); the
// reading and writing of the results file is the controller's (main/results_screens.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/results_file.h"
#include "platform/page.h"
#include "screen/results_frame.h"
#include "screen/results_screen.h"
#include "screen/table_screen.h"
#include "tournament/results.h"

namespace varn::results {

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
  kLink,        // the file is a symbolic link: not read, never copied or overwritten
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
  // The file as last read or written here (nothing: none); before a change is written, a file
  // changed meanwhile by anything else is read in instead, so it is never overwritten unseen.
  std::optional<std::string> file_bytes;
};

enum class ResultsNext { kStay, kLeave };

// Whether results are shown (new, stored or foreign ones), and whether they may be changed.
bool Shows(const ResultsSession& session);
bool Writable(const ResultsSession& session);
// Whether the list makes a tournament that results can be entered for (3 to 15 names, a
// pairing system).
bool ListHasTournament(const ListOnScreen& list);
int Rounds(const ResultsSession& session);

// On opening and on every change of round: the first board without a result, else board 1.
void SelectFirstOpenBoard(ResultsSession& session);
// Round, board and participant within what the shown results have.
void ClampSelection(ResultsSession& session);

// A change of the results that a key or a press asks for.
enum class Edit {
  kNone,
  kSetResult,  // the selected board's result
  kToggleWithdrawal,
  kSwitchPreset,
  kSwitchDoubleRound,
  kSwitchSwap,
  kStartNew,  // new results in place of the file's ("j" after "n")
};
// What a key or a press asks for beyond what it did to the session at once (the selection, the
// tab, the question, the message).
struct Command {
  ResultsNext next = ResultsNext::kStay;
  Edit edit = Edit::kNone;
  tournament::Result result = tournament::Result::kNone;  // kSetResult
  bool advance = false;  // kSetResult: then the next board, unless refused
};
Command KeyCommand(ResultsSession& session, std::string_view key);
// A press of the left button at (x, y).
Command PressCommand(ResultsSession& session, int x, int y);

// Makes `command`'s change (other than kStartNew) on the session, done whole or refused with
// the refusal as the message. True when the results changed and are to be written.
bool ApplyEdit(ResultsSession& session, const Command& command, tournament::Date today);
// "j" after "n": takes the question back; false, with the reason as the message, when the list
// makes no tournament.
bool NewResultsAllowed(ResultsSession& session);
// Once the old results are kept: the list's empty results in their place, from round 1. They
// are to be written.
void BeginNewResults(ResultsSession& session);

// What the open screen shows.
ResultsScreenView ResultsViewOf(const ResultsSession& session);
TableScreenView TableViewOf(const ResultsSession& session);
void DrawResults(Page& page, const ResultsSession& session);

// Texts of the screens, code page 437.
std::string FitText(int participants, int pairing_system);
std::string FaultText(const std::optional<formats::ResultsFileFault>& fault);
std::string HalfPoints(int halves);
std::string QuarterPoints(int quarters);

}  // namespace varn::results

// The layers above name these as varn:: names.
namespace varn {
using results::DrawResults;
using results::FaultText;
using results::FitText;
using results::HalfPoints;
using results::ListOnScreen;
using results::QuarterPoints;
using results::ResultsNext;
using results::ResultsSession;
using results::ResultsSource;
using results::ResultsViewOf;
using results::TableViewOf;
}  // namespace varn
