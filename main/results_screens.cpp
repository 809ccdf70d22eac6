// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/results_screens.h"

#include <memory>
#include <variant>

#include "files/results_store.h"
#include "main/results_texts.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "state/participants.h"

namespace varn {
namespace {

using results::Command;
using results::Edit;
using tournament::Results;

void TakeFile(ResultsSession& s) {
  s.fault.reset();
  StoredResults stored = LoadStoredResults(&s.file_bytes);
  if (auto* results = std::get_if<Results>(&stored)) {
    s.results = std::move(*results);
    s.source = ResultsSource::kStored;
  } else if (auto* fault = std::get_if<formats::ResultsFileFault>(&stored)) {
    s.fault = *fault;
    s.source = ResultsSource::kUnreadable;
  } else if (std::holds_alternative<ResultsFileUnreadable>(stored)) {
    s.source = ResultsSource::kUnreadable;
  } else if (std::holds_alternative<ResultsFileIsLink>(stored)) {
    s.source = ResultsSource::kLink;
  } else if (results::ListHasTournament(s.list)) {
    s.results = tournament::NewResults(s.list.names, s.list.pairing_system);
    s.source = ResultsSource::kNew;
  } else {
    s.source = ResultsSource::kNone;
  }
  // Temporary files an earlier version left are never removed unasked: they are named.
  if (s.message.empty() && OldStyleTemporaryFilesExist(formats::kResultsFileName)) {
    s.message = results::kOldTemporaryFiles;
  }
}

// Stored results fit the list or are shown read-only; a change of the list on the main screen
// can turn either into the other.
void CheckFit(ResultsSession& s) {
  if (s.source != ResultsSource::kStored && s.source != ResultsSource::kForeign) return;
  const bool fits = tournament::FitOf(s.results, s.list.names, s.list.pairing_system).fits;
  s.source = fits ? ResultsSource::kStored : ResultsSource::kForeign;
}

// The writes below are the only part of the results screens that waits: in the browser a
// write ends when the folder reached the browser's storage.
void Write(ResultsSession& s) {
  s.unsaved = !StoreResults(s.results);
  if (!s.unsaved) s.file_bytes = formats::FormatResults(s.results);
}

// A file that changed since it was read or written here (the browser page took a chosen one,
// another program wrote it) is read in, and the change asked for is not made on the old results.
bool TookChangedFile(ResultsSession& s) {
  if (s.unsaved || StoredResultsBytes() == s.file_bytes) return false;
  TakeFile(s);
  CheckFit(s);
  results::SelectFirstOpenBoard(s);
  results::ClampSelection(s);
  s.message = "ERGEBNIS.PXR WURDE AUSSERHALB GE\x8ENDERT: NEU GELADEN";
  return true;
}

void StartNewResults(ResultsSession& s) {
  if (!results::NewResultsAllowed(s)) return;
  // Results not yet on disk go to the backup themselves, so that nothing entered is lost.
  const BackupOutcome kept = BackupResults(s.unsaved && results::Shows(s) ? &s.results : nullptr);
  if (const char* refusal = results::BackupRefusal(kept)) {
    s.message = refusal;
    return;
  }
  results::BeginNewResults(s);
  if (kept == BackupOutcome::kKept) s.message = results::kNewResultsOldKept;
  Write(s);
}

ResultsNext Run(ResultsSession& s, const Command& command, tournament::Date today) {
  if (command.edit == Edit::kStartNew) {
    StartNewResults(s);
  } else if (command.edit != Edit::kNone && TookChangedFile(s)) {
    return ResultsNext::kStay;
  } else if (results::ApplyEdit(s, command, today)) {
    Write(s);
  }
  return command.next;
}

}  // namespace

void OpenResults(ResultsSession& s, ResultsTab tab, const ListOnScreen& list) {
  s.list = list;
  s.tab = tab;
  s.asking_new = false;
  s.message.clear();
  if (!s.unsaved) TakeFile(s);
  CheckFit(s);
  const int rounds = results::Rounds(s);
  s.round = list.current_round >= 1 && list.current_round <= rounds ? list.current_round : 1;
  results::SelectFirstOpenBoard(s);
  results::ClampSelection(s);
}

ResultsNext ResultsKey(ResultsSession& s, std::string_view key, tournament::Date today) {
  return Run(s, results::KeyCommand(s, key), today);
}

ResultsNext ResultsPress(ResultsSession& s, int x, int y, tournament::Date today) {
  return Run(s, results::PressCommand(s, x, y), today);
}

namespace {

ListOnScreen ListOf(const TournamentState& state) {
  return {ParticipantsOf(state), state.PairingSystem, state.CurrentRound};
}

tournament::Date DateOf(const CalendarDay& day) {
  return {day.year, day.month, day.day};
}

struct SharedSession {
  ResultsSession session;
  bool open = false;  // between the opening from the main screen and the return to it
};

// One of the two screens; both share the session.
class ResultsScreen : public Screen {
 public:
  ResultsScreen(std::shared_ptr<SharedSession> shared, ResultsTab tab, ScreenId first)
      : shared_(std::move(shared)), tab_(tab), first_(first) {}

  std::string Key() const override { return FunctionKey(tab_ == ResultsTab::kResults ? 2 : 3); }

  void Open(ScreenView& view) override {
    if (shared_->open) {
      shared_->session.tab = tab_;
    } else {
      OpenResults(shared_->session, tab_, ListOf(view.state));
      shared_->open = true;
    }
    DrawResults(view.page, shared_->session);
    PrintFrameClock(view.page, view.platform.TimeOfDay());
  }

  ScreenId Pass(ScreenView& view, const ScreenInput& input) override {
    ResultsSession& session = shared_->session;
    const ResultsTab before = session.tab;
    const tournament::Date today = DateOf(view.platform.Today());
    ResultsNext next = ResultsNext::kStay;
    const bool acted = !input.key.empty() || input.left_press;
    if (!input.key.empty()) next = ResultsKey(session, input.key, today);
    if (next == ResultsNext::kStay && input.left_press && session.tab == before) {
      next = ResultsPress(session, input.x, input.y, today);
    }
    if (next == ResultsNext::kLeave) {
      shared_->open = false;
      return kMainScreen;
    }
    // The other screen draws itself when the switch opens it.
    if (session.tab != before) return IdOf(session.tab);
    if (acted) DrawResults(view.page, session);
    PrintFrameClock(view.page, view.platform.TimeOfDay());
    return IdOf(session.tab);
  }

 private:
  ScreenId IdOf(ResultsTab tab) const { return tab == ResultsTab::kResults ? first_ : first_ + 1; }

  std::shared_ptr<SharedSession> shared_;
  ResultsTab tab_;
  ScreenId first_;
};

}  // namespace

Screens ResultsScreens(ScreenId first) {
  auto shared = std::make_shared<SharedSession>();
  Screens screens;
  screens.push_back(std::make_unique<ResultsScreen>(shared, ResultsTab::kResults, first));
  screens.push_back(std::make_unique<ResultsScreen>(shared, ResultsTab::kTable, first));
  return screens;
}

}  // namespace varn
