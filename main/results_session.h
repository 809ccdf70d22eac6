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

// A change of the results. Declared here for the pending edits below.
enum class Edit {
  kNone,
  kSetResult,  // the selected board's result
  kToggleWithdrawal,
  kSwitchPreset,
  kSwitchDoubleRound,
  kSwitchSwap,
  kStartNew,  // new results in place of the file's ("j" after "n")
};

// A change made on the screen that has not reached the file yet (its write failed, or another
// program held the folder). It is made again on the file as it is at the next write; its place
// (a board, a withdrawal, a switch) held `before` when it was made and `after` once made, so a
// place that another writer changed meanwhile is told apart and the edit dropped, never
// written over that change.
struct PendingEdit {
  Edit edit = Edit::kNone;
  tournament::Result result = tournament::Result::kNone;  // kSetResult
  int round = 1;
  int board = 1;
  int participant = 1;
  tournament::Date today;
  int before = 0;
  int after = 0;
  bool operator==(const PendingEdit&) const = default;
};

// Why the shown results are not in the file.
enum class WriteFault {
  kNone,
  kNotWritten,      // the write failed (a full disk, a write-protected file)
  kBusy,            // another program held the folder's lock
  kReadOnlyFolder,  // the lock file cannot be made: a read-only folder
};

struct ResultsSession {
  ResultsSource source = ResultsSource::kNone;
  tournament::Results results;                     // as shown: the file's with the pending edits
  tournament::Results base;                        // the file's (kNew: the list's empty ones)
  std::vector<PendingEdit> pending;                // made on `results`, not yet on `base`
  WriteFault write_fault = WriteFault::kNone;      // why `pending` are not in the file
  tournament::Fit fit;                             // the stored results against the list
  std::optional<formats::ResultsFileFault> fault;  // kUnreadable: the reader's reason, if any
  ListOnScreen list;
  ResultsTab tab = ResultsTab::kResults;
  int round = 1;            // as played
  int board = 1;            // selected on the results screen
  int participant = 1;      // selected on the table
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
// the refusal as the message. True when the results changed and are to be written; the change
// is then the last of `pending`.
bool ApplyEdit(ResultsSession& session, const Command& command, tournament::Date today);

// Whether the shown results hold changes that are not in the file.
bool Unsaved(const ResultsSession& session);

// `pending` made again on `base` in order, with the list's names when `names` fit it. An edit
// whose place holds neither its `before` nor its `after` value there any more, or that the
// model now refuses, is dropped; `dropped` names the last one dropped for the status line.
struct Replay {
  tournament::Results results;
  std::vector<PendingEdit> kept;  // the edits that are still to be written
  std::string dropped;
};
Replay ReplayEdits(const tournament::Results& base, const std::vector<PendingEdit>& pending,
                   const std::vector<std::string>& names);
// "j" after "n": takes the question back; false, with the reason as the message, when the list
// makes no tournament.
bool NewResultsAllowed(ResultsSession& session);
// Once the old results are kept: the list's empty results in their place, from round 1. They
// are to be written.
void BeginNewResults(ResultsSession& session);

// The two status lines below the panel, as drawn.
struct StatusText {
  std::string first;
  std::string second;
};
StatusText StatusOf(const ResultsSession& session);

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
using results::StatusOf;
using results::TableViewOf;
}  // namespace varn
