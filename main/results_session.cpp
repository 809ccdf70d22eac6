// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/results_session.h"

#include <algorithm>

#include "platform/keys.h"
#include "screen/shown_words.h"
#include "tournament/standings.h"
#include "words/tie_breaks.h"

namespace varn::results {
namespace {

using tournament::Refusal;
using tournament::Result;
using tournament::Results;

int Participants(const ResultsSession& s) {
  return Shows(s) ? static_cast<int>(s.results.names.size()) : 0;
}
int Boards(const ResultsSession& s) {
  return static_cast<int>(tournament::RoundAsPlayed(s.results, s.round).boards.size());
}

// The names shown: the list's while the results fit it (a corrected spelling shows at once),
// the stored ones while they do not.
const std::vector<std::string>& NamesOf(const ResultsSession& s) {
  return s.source == ResultsSource::kForeign ? s.results.names : s.list.names;
}

std::string RefusalText(const ResultsSession& s, Refusal refusal) {
  const int cycle = tournament::CycleRounds(tournament::SettingsOf(s.results));
  switch (refusal) {
    case Refusal::kRoundOutOfRange:
      return "DIESE RUNDE GIBT ES NICHT";
    case Refusal::kBoardOutOfRange:
      return "DIESES BRETT GIBT ES NICHT";
    case Refusal::kParticipantOutOfRange:
      return "DIESEN TEILNEHMER GIBT ES NICHT";
    case Refusal::kParticipantWithdrawn:
      return "NACH DEM R\x9A"
             "CKZUG Z\x8EHLT DIESE PARTIE KAMPFLOS (- UND +)";
    case Refusal::kResultsInMovedRounds:
      return "TAUSCHEN NICHT M\x99GLICH: RUNDE " + std::to_string(cycle - 1) + " ODER " +
             std::to_string(cycle) + " HAT SCHON ERGEBNISSE";
    case Refusal::kResultsInRemovedRounds:
      return "EINRUNDIG NICHT M\x99GLICH: DER ZWEITE DURCHGANG HAT SCHON ERGEBNISSE";
    case Refusal::kSingleRound:
      return "TAUSCHEN GIBT ES NUR DOPPELRUNDIG (TASTE d)";
    case Refusal::kNoGameLeft:
      return "KEIN R\x9a"
             "CKZUG: ALLE PARTIEN SIND GESPIELT";
  }
  return {};
}

// The click on a result field: none, 1-0, ½-½, 0-1, none; a forfeit goes back to none.
Result NextInCycle(Result result) {
  switch (result) {
    case Result::kNone:
      return Result::kWhiteWins;
    case Result::kWhiteWins:
      return Result::kDraw;
    case Result::kDraw:
      return Result::kBlackWins;
    default:
      return Result::kNone;
  }
}

// Whether board b of the shown round falls after a withdrawal of one of its players: it is
// decided by the withdrawal and takes no result.
bool BoardFixed(const ResultsSession& s, int b) {
  const tournament::PlayedRound played = tournament::RoundAsPlayed(s.results, s.round);
  if (b < 1 || b > static_cast<int>(played.boards.size())) return false;
  const tournament::Pairing pairing = played.boards[static_cast<std::size_t>(b - 1)];
  for (const int k : {pairing.white, pairing.black}) {
    if (k < 1 || k > static_cast<int>(s.results.withdrawn_after.size())) continue;
    const int after = s.results.withdrawn_after[static_cast<std::size_t>(k - 1)];
    if (after != tournament::kNotWithdrawn && s.round > after) return true;
  }
  return false;
}

void StepRound(ResultsSession& s, int delta) {
  const int round = std::clamp(s.round + delta, 1, std::max(Rounds(s), 1));
  if (round == s.round) return;
  s.round = round;
  SelectFirstOpenBoard(s);
}

std::optional<Result> ResultOfKey(std::string_view key) {
  if (key == "1") return Result::kWhiteWins;
  if (key == "0") return Result::kBlackWins;
  if (key == "=" || key == "r" || key == "R") return Result::kDraw;
  if (key == "+") return Result::kWhiteForfeit;
  if (key == "-") return Result::kBlackForfeit;
  if (key == "x" || key == "X") return Result::kNeitherPlayed;
  return std::nullopt;
}

Command SetResultCommand(Result result, bool advance) {
  Command command;
  command.edit = Edit::kSetResult;
  command.result = result;
  command.advance = advance;
  return command;
}

Command EditCommand(Edit edit) {
  Command command;
  command.edit = edit;
  return command;
}

Command LeaveCommand() {
  Command command;
  command.next = ResultsNext::kLeave;
  return command;
}

Command ResultsScreenKey(ResultsSession& s, std::string_view key) {
  if (key == FunctionKey(2) || key == kKeyEsc) return LeaveCommand();
  if (key == FunctionKey(3)) {
    s.tab = ResultsTab::kTable;
  } else if (key == kKeyUp) {
    s.board = std::max(s.board - 1, 1);
  } else if (key == kKeyDown) {
    s.board = std::min(s.board + 1, std::max(Boards(s), 1));
  } else if (key == kKeyLeft || key == kKeyPageUp) {
    StepRound(s, -1);
  } else if (key == kKeyRight || key == kKeyPageDown) {
    StepRound(s, +1);
  } else if (key == kKeyDelete || key == kKeyBackspace) {
    return SetResultCommand(Result::kNone, false);
  } else if (const auto result = ResultOfKey(key)) {
    return SetResultCommand(*result, true);
  }
  return {};
}

Command TableScreenKey(ResultsSession& s, std::string_view key) {
  if (key == FunctionKey(3) || key == kKeyEsc) return LeaveCommand();
  if (key == FunctionKey(2)) {
    s.tab = ResultsTab::kResults;
  } else if (key == kKeyUp) {
    s.participant = std::max(s.participant - 1, 1);
  } else if (key == kKeyDown) {
    s.participant = std::min(s.participant + 1, std::max(Participants(s), 1));
  } else if (key == "z" || key == "Z") {
    return EditCommand(Edit::kToggleWithdrawal);
  } else if (key == "w" || key == "W") {
    return EditCommand(Edit::kSwitchPreset);
  } else if (key == "d" || key == "D") {
    return EditCommand(Edit::kSwitchDoubleRound);
  } else if (key == "t" || key == "T") {
    return EditCommand(Edit::kSwitchSwap);
  }
  return {};
}

// The change itself, on `r`, a copy of the shown results.
std::optional<Refusal> Edited(Results& r, const ResultsSession& s, const Command& command,
                              tournament::Date today) {
  switch (command.edit) {
    case Edit::kSetResult:
      return tournament::SetResult(r, s.round, s.board, command.result, today);
    case Edit::kToggleWithdrawal:
      return tournament::ToggleWithdrawal(r, s.participant);
    case Edit::kSwitchPreset:
      tournament::SwitchPreset(r);
      return std::nullopt;
    case Edit::kSwitchDoubleRound:
      return tournament::SwitchDoubleRound(r);
    case Edit::kSwitchSwap:
      return tournament::SwitchSwap(r);
    case Edit::kNone:
    case Edit::kStartNew:
      break;
  }
  return std::nullopt;
}

constexpr const char* kNeedsATournament = "NEUE ERGEBNISSE BRAUCHEN 3 BIS 15 TEILNEHMER";

// The messages of writing while another program may write too.
constexpr const char* kBusyText =
    "ERGEBNIS.PXR GERADE VON ANDEREM PROGRAMM BELEGT: NICHT GESPEICHERT";
constexpr const char* kReadOnlyFolderText = "ORDNER SCHREIBGESCH\x9aTZT: NICHT GESPEICHERT";
constexpr const char* kNotWrittenText = "NICHT GESPEICHERT";
constexpr const char* kEmptyListText =
    "DIE LISTE IST LEER: DATEI LADEN HOLT SIE ZUR\x9a"
    "CK";
constexpr const char* kOtherListText = "ERGEBNISSE GEH\x99REN ZU EINER ANDEREN LISTE (";
constexpr const char* kNotTakenText =
    " INZWISCHEN GE\x8eNDERT: NICHT \x9a"
    "BERNOMMEN";

// What an edit's place holds in `r`: a board's result, a withdrawal round, the preset or a
// switch; -2 when `r` has no such place (another size of field).
int PlaceValue(const Results& r, const PendingEdit& e) {
  constexpr int kNoPlace = -2;
  switch (e.edit) {
    case Edit::kSetResult: {
      if (e.round < 1 || e.round > static_cast<int>(r.rounds.size())) return kNoPlace;
      const auto& boards = r.rounds[static_cast<std::size_t>(e.round - 1)];
      if (e.board < 1 || e.board > static_cast<int>(boards.size())) return kNoPlace;
      return static_cast<int>(boards[static_cast<std::size_t>(e.board - 1)]);
    }
    case Edit::kToggleWithdrawal:
      if (e.participant < 1 || e.participant > static_cast<int>(r.withdrawn_after.size())) {
        return kNoPlace;
      }
      return r.withdrawn_after[static_cast<std::size_t>(e.participant - 1)];
    case Edit::kSwitchPreset:
      return static_cast<int>(r.preset);
    case Edit::kSwitchDoubleRound:
      return r.double_round ? 1 : 0;
    case Edit::kSwitchSwap:
      return r.swap_last_two ? 1 : 0;
    case Edit::kNone:
    case Edit::kStartNew:
      break;
  }
  return kNoPlace;
}

// The change of `e`, made on `r`.
std::optional<Refusal> MadeOn(Results& r, const PendingEdit& e) {
  switch (e.edit) {
    case Edit::kSetResult:
      return tournament::SetResult(r, e.round, e.board, e.result, e.today);
    case Edit::kToggleWithdrawal:
      return tournament::ToggleWithdrawal(r, e.participant);
    case Edit::kSwitchPreset:
      tournament::SwitchPreset(r);
      return std::nullopt;
    case Edit::kSwitchDoubleRound:
      return tournament::SwitchDoubleRound(r);
    case Edit::kSwitchSwap:
      return tournament::SwitchSwap(r);
    case Edit::kNone:
    case Edit::kStartNew:
      break;
  }
  return std::nullopt;
}

// The status line's words for an edit that another writer's change displaced.
std::string NotTakenText(const Results& now, const PendingEdit& e) {
  switch (e.edit) {
    case Edit::kSetResult: {
      const int value = PlaceValue(now, e);
      std::string text = "BRETT " + std::to_string(e.board) + " RUNDE " + std::to_string(e.round);
      if (value < 0)
        return text +
               " GIBT ES NICHT MEHR: NICHT \x9a"
               "BERNOMMEN";
      const std::string_view result = tournament::ResultText(static_cast<Result>(value));
      return text + " INZWISCHEN " + std::string(result.empty() ? "OHNE ERGEBNIS" : result) +
             ": NICHT \x9a"
             "BERNOMMEN";
    }
    case Edit::kToggleWithdrawal:
      return "R\x9a"
             "CKZUG VON " +
             std::to_string(e.participant) + kNotTakenText;
    case Edit::kSwitchPreset:
      return std::string("WERTUNG") + kNotTakenText;
    case Edit::kSwitchDoubleRound:
      return std::string("DOPPELRUNDIG") + kNotTakenText;
    case Edit::kSwitchSwap:
      return std::string("TAUSCHEN") + kNotTakenText;
    case Edit::kNone:
    case Edit::kStartNew:
      break;
  }
  return {};
}

}  // namespace

bool Shows(const ResultsSession& s) {
  return s.source == ResultsSource::kNew || s.source == ResultsSource::kStored ||
         s.source == ResultsSource::kForeign;
}
bool Writable(const ResultsSession& s) {
  return s.source == ResultsSource::kNew || s.source == ResultsSource::kStored;
}
bool ListHasTournament(const ListOnScreen& list) {
  const int n = static_cast<int>(list.names.size());
  return n >= tournament::kResultsMinParticipants && n <= tournament::kResultsMaxParticipants &&
         (list.pairing_system == 1 || list.pairing_system == 2);
}

int Rounds(const ResultsSession& s) {
  return Shows(s) ? tournament::RoundCount(s.results) : 0;
}

void SelectFirstOpenBoard(ResultsSession& s) {
  s.board = 1;
  if (!Shows(s) || s.round < 1 || s.round > static_cast<int>(s.results.rounds.size())) return;
  const auto& boards = s.results.rounds[static_cast<std::size_t>(s.round - 1)];
  const auto open = std::find(boards.begin(), boards.end(), Result::kNone);
  if (open != boards.end()) s.board = static_cast<int>(open - boards.begin()) + 1;
}

void ClampSelection(ResultsSession& s) {
  s.round = std::clamp(s.round, 1, std::max(Rounds(s), 1));
  s.board = std::clamp(s.board, 1, std::max(Boards(s), 1));
  s.participant = std::clamp(s.participant, 1, std::max(Participants(s), 1));
}

Command KeyCommand(ResultsSession& s, std::string_view key) {
  if (key.empty()) return {};
  s.message.clear();
  if (s.asking_new) {
    // Only "j" answers yes; any other key takes the question back and does nothing else.
    if (key == "j" || key == "J") return EditCommand(Edit::kStartNew);
    s.asking_new = false;
    return {};
  }
  if (key == "n" || key == "N") {
    if (ListHasTournament(s.list)) {
      s.asking_new = true;
    } else {
      s.message = kNeedsATournament;
    }
    return {};
  }
  return s.tab == ResultsTab::kResults ? ResultsScreenKey(s, key) : TableScreenKey(s, key);
}

Command PressCommand(ResultsSession& s, int x, int y) {
  s.message.clear();
  if (s.asking_new) {
    s.asking_new = false;
    return {};
  }
  Command command;
  FrameHit frame = FrameHit::kNone;
  if (s.tab == ResultsTab::kResults) {
    const ResultsHit hit = HitResultsScreen(x, y, Shows(s) ? Boards(s) : 0);
    frame = hit.frame;
    switch (hit.kind) {
      case ResultsHit::Kind::kPreviousRound:
        if (Shows(s)) StepRound(s, -1);
        break;
      case ResultsHit::Kind::kNextRound:
        if (Shows(s)) StepRound(s, +1);
        break;
      case ResultsHit::Kind::kBoardLine:
        s.board = hit.board;
        break;
      case ResultsHit::Kind::kResultField: {
        s.board = hit.board;
        const Result now = s.results.rounds[static_cast<std::size_t>(s.round - 1)]
                                           [static_cast<std::size_t>(hit.board - 1)];
        command = SetResultCommand(NextInCycle(now), false);
        break;
      }
      default:
        break;
    }
  } else {
    const TableHit hit = HitTableScreen(x, y, Participants(s));
    frame = hit.frame;
    if (hit.kind == TableHit::Kind::kRow) s.participant = hit.participant;
  }
  switch (frame) {
    case FrameHit::kResultsTab:
      s.tab = ResultsTab::kResults;
      break;
    case FrameHit::kTableTab:
      s.tab = ResultsTab::kTable;
      break;
    case FrameHit::kBack:
      command.next = ResultsNext::kLeave;
      break;
    case FrameHit::kNone:
      break;
  }
  return command;
}

bool ApplyEdit(ResultsSession& s, const Command& command, tournament::Date today) {
  bool changed = false;
  if (command.edit != Edit::kNone && Writable(s)) {
    Results edited = s.results;
    // The list's names go with the change, so that a corrected spelling reaches the file.
    if (edited.names.size() == s.list.names.size()) edited.names = s.list.names;
    if (const auto refusal = Edited(edited, s, command, today)) {
      s.message = RefusalText(s, *refusal);
    } else {
      PendingEdit pending{command.edit,  command.result, s.round, s.board,
                          s.participant, today,          0,       0};
      pending.before = PlaceValue(s.results, pending);
      pending.after = PlaceValue(edited, pending);
      s.pending.push_back(pending);
      s.results = std::move(edited);
      s.source = ResultsSource::kStored;
      ClampSelection(s);
      changed = true;
    }
  }
  if (command.edit == Edit::kSetResult && command.advance && s.message.empty()) {
    // On to the next board that takes a result; a game after a withdrawal takes none.
    for (int b = s.board + 1; b <= Boards(s); ++b) {
      if (!BoardFixed(s, b)) {
        s.board = b;
        break;
      }
    }
  }
  return changed;
}

bool Unsaved(const ResultsSession& s) {
  return !s.pending.empty();
}

Replay ReplayEdits(const Results& base, const std::vector<PendingEdit>& pending,
                   const std::vector<std::string>& names) {
  Replay replay{base, {}, {}};
  // The list's names go with the results, so that a corrected spelling reaches the file.
  if (replay.results.names.size() == names.size()) replay.results.names = names;
  for (const PendingEdit& e : pending) {
    const int value = PlaceValue(replay.results, e);
    if (value == e.after && value != e.before) continue;  // another writer made the same change
    if (value != e.before) {
      replay.dropped = NotTakenText(replay.results, e);
      continue;
    }
    Results edited = replay.results;
    if (MadeOn(edited, e)) {
      replay.dropped = NotTakenText(replay.results, e);
      continue;
    }
    replay.results = std::move(edited);
    replay.kept.push_back(e);
  }
  return replay;
}

bool NewResultsAllowed(ResultsSession& s) {
  s.asking_new = false;
  if (ListHasTournament(s.list)) return true;
  s.message = kNeedsATournament;
  return false;
}

void BeginNewResults(ResultsSession& s) {
  s.results = tournament::NewResults(s.list.names, s.list.pairing_system);
  s.source = ResultsSource::kStored;
  s.fault.reset();
  s.round = 1;
  s.participant = 1;
  SelectFirstOpenBoard(s);
  s.message = "NEUE ERGEBNISSE BEGONNEN; DIE ALTEN STEHEN IN ERGEBNIS.BAK";
}

std::string FitText(int participants, int pairing_system) {
  return "ERGEBNISSE GEH\x99REN ZU " + std::to_string(participants) + " TEILNEHMERN IM " +
         (pairing_system == 2 ? "RUTSCHSYSTEM" : "RUNDENSYSTEM");
}

std::string FaultText(const std::optional<formats::ResultsFileFault>& fault) {
  if (!fault)
    return "ERGEBNISSE NICHT LESBAR: ERGEBNIS.PXR L\x8E\xE1T SICH NICHT \x99"
           "FFNEN";
  using Kind = formats::ResultsFileFaultKind;
  const char* why = "";
  switch (fault->kind) {
    case Kind::kTooLarge:
      why = "DATEI ZU GROSS";
      break;
    case Kind::kNotResults:
      why = "KEINE ERGEBNISDATEI";
      break;
    case Kind::kMissingLine:
      why =
          "DATEI ENDET ZU FR\x9A"
          "H";
      break;
    case Kind::kUnexpectedLine:
      why = "UNERWARTETE ZEILE";
      break;
    case Kind::kBadNumber:
      why =
          "KEINE G\x9A"
          "LTIGE ZAHL";
      break;
    case Kind::kParticipantCount:
      why = "TEILNEHMERZAHL";
      break;
    case Kind::kPairingSystem:
      why = "SYSTEM";
      break;
    case Kind::kSwitch:
      why = "DOPPELRUNDIG";
      break;
    case Kind::kPreset:
      why = "WERTUNG";
      break;
    case Kind::kBadName:
      why = "NAME";
      break;
    case Kind::kRoundNumber:
      why = "RUNDENNUMMER";
      break;
    case Kind::kBadDate:
      why = "DATUM";
      break;
    case Kind::kUnknownResultCode:
      why = "UNBEKANNTES ERGEBNIS";
      break;
    case Kind::kBoardCount:
      why = "BRETTERZAHL";
      break;
    case Kind::kWithdrawal:
      why =
          "R\x9A"
          "CKZUG";
      break;
    case Kind::kTrailingGarbage:
      why = "DATEN NACH ENDE";
      break;
  }
  return "ERGEBNISSE NICHT LESBAR: ZEILE " + std::to_string(fault->line) + " (" + why + ")";
}

std::string HalfPoints(int halves) {
  if (halves == 1) return "\xAB";
  return std::to_string(halves / 2) + (halves % 2 ? "\xAB" : " ");
}

std::string QuarterPoints(int quarters) {
  static constexpr const char* kParts[4] = {"   ", ",25", ",5 ", ",75"};
  return std::to_string(quarters / 4) + kParts[quarters % 4];
}

namespace {

std::string SystemText(const ResultsSession& s) {
  const bool slide = (Shows(s) ? s.results.pairing_system : s.list.pairing_system) == 2;
  std::string text = slide ? "RUTSCHSYSTEM" : "RUNDENSYSTEM";
  if (Shows(s) && s.results.double_round) text += " DOPPELRUNDIG";
  return text;
}

// The stored results against a list they do not fit, in order of what the organiser does about
// it: an empty list is loaded again; another count or system is another tournament; other names
// are another list.
std::string MisfitText(const ResultsSession& s) {
  switch (s.fit.misfit) {
    case tournament::Misfit::kEmptyList:
      return kEmptyListText;
    case tournament::Misfit::kNames: {
      const std::size_t k = static_cast<std::size_t>(s.fit.first_differing);
      std::string name = k >= 1 && k <= s.results.names.size() ? s.results.names[k - 1] : "";
      if (name.size() > 24) name.resize(24);
      return kOtherListText + std::to_string(k) + ". " + name + ")";
    }
    case tournament::Misfit::kCountOrSystem:
    case tournament::Misfit::kNone:
      break;
  }
  return FitText(static_cast<int>(s.results.names.size()), s.results.pairing_system);
}

const char* WriteFaultText(WriteFault fault) {
  switch (fault) {
    case WriteFault::kBusy:
      return kBusyText;
    case WriteFault::kReadOnlyFolder:
      return kReadOnlyFolderText;
    case WriteFault::kNotWritten:
    case WriteFault::kNone:
      break;
  }
  return kNotWrittenText;
}

// The first line below the panel: why the results cannot be changed, or that they were not
// written. The second: the question, the last notice, or the way out of a read-only state.
void StatusLines(const ResultsSession& s, std::string& status, std::string& second) {
  const char* kNewHint = "n: NEUE ERGEBNISSE BEGINNEN (DIE ALTE DATEI BLEIBT ALS ERGEBNIS.BAK)";
  switch (s.source) {
    case ResultsSource::kNone:
      status = "WENIGER ALS 3 TEILNEHMER: NOCH KEINE ERGEBNISSE";
      break;
    case ResultsSource::kUnreadable:
      status = FaultText(s.fault);
      second = kNewHint;
      break;
    case ResultsSource::kForeign:
      status = MisfitText(s);
      second = kNewHint;
      break;
    default:
      break;
  }
  if (Unsaved(s) || s.write_fault != WriteFault::kNone) {
    (status.empty() ? status : second) = WriteFaultText(s.write_fault);
  }
  if (!s.message.empty()) second = s.message;
  if (s.asking_new) {
    second = "NEUE ERGEBNISSE BEGINNEN? j = JA, JEDE ANDERE TASTE = NEIN";
  }
}

std::string AmountText(const tournament::Amount& amount) {
  if (amount.per_point == 2) return HalfPoints(amount.units);
  if (amount.per_point == 4) return QuarterPoints(amount.units);
  return std::to_string(amount.units);
}

// A withdrawal in the table's footer: "3 (R2, N.G.)", withdrawn after round 2 and under the
// 50 % rule not ranked ("nicht gewertet").
std::string WithdrawalEntry(int participant, const tournament::Standing& row) {
  return std::to_string(participant) + " (R" + std::to_string(row.withdrawn_after) +
         (row.ranked ? ")" : ", N.G.)");
}

// The footer's withdrawals within `lines` lines of `width` columns, entries separated by ", ";
// what does not fit is counted at the end of the last line ("UND 3 WEITERE").
std::vector<std::string> WithdrawalNote(const std::vector<std::string>& entries, int width,
                                        int lines) {
  if (entries.empty()) return {};
  const std::string first =
      "* ZUR\x9a"
      "CKGEZOGEN: ";
  const auto text = [&first](const std::vector<std::string>& line, bool first_line) {
    std::string joined = first_line ? first : "  ";
    for (std::size_t i = 0; i < line.size(); ++i) joined += (i ? ", " : "") + line[i];
    return joined;
  };
  std::vector<std::vector<std::string>> note(1);
  std::size_t placed = 0;
  for (; placed < entries.size(); ++placed) {
    auto line = note.back();
    line.push_back(entries[placed]);
    if (static_cast<int>(text(line, note.size() == 1).size()) <= width) {
      note.back() = std::move(line);
    } else if (static_cast<int>(note.size()) < lines) {
      note.push_back({entries[placed]});
    } else {
      break;
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < note.size(); ++i) out.push_back(text(note[i], i == 0));
  if (placed < entries.size()) {
    // Entries leave the last line until the count of those left out fits beside it.
    std::vector<std::string>& last = note.back();
    std::size_t left_out = entries.size() - placed;
    std::string line;
    while (true) {
      line = text(last, note.size() == 1) + " UND " + std::to_string(left_out) + " WEITERE";
      if (static_cast<int>(line.size()) <= width || last.empty()) break;
      last.pop_back();
      ++left_out;
    }
    out.back() = line;
  }
  return out;
}

// The widest text of an amount up to `units` in its unit: its fraction part shows below the
// whole.
int WidestAmount(int units, int per_point) {
  int width = 0;
  for (int u = std::max(units - per_point + 1, 0); u <= units; ++u) {
    width = std::max(width, static_cast<int>(AmountText({u, per_point}).size()));
  }
  return width;
}

// The largest value each column of the table can hold: the games a participant plays, all won;
// for Sonneborn-Berger also at most every point the others can score, times the games of a pair.
void ColumnWidths(const tournament::Standings& standings, TableScreenView& view) {
  const int n = static_cast<int>(standings.rows.size());
  const int pair = standings.games_per_pair;
  const int games = std::max(n - 1, 0) * pair;
  view.points_width = WidestAmount(2 * games, 2);
  for (const tournament::TieBreak tie_break : standings.tie_breaks) {
    switch (tie_break) {
      case tournament::TieBreak::kDirectEncounter:
        view.tie_break_widths.push_back(WidestAmount(4 * games, 4));
        break;
      case tournament::TieBreak::kWins:
        view.tie_break_widths.push_back(WidestAmount(games, 1));
        break;
      case tournament::TieBreak::kSonnebornBerger: {
        const int all_points = n * (n - 1) / 2 * pair;
        view.tie_break_widths.push_back(
            WidestAmount(4 * std::min(games * games, all_points * pair), 4));
        break;
      }
      case tournament::TieBreak::kKoya:
        view.tie_break_widths.push_back(WidestAmount(2 * games, 2));
        break;
    }
  }
}

// "NACH RUNDE r" only while every board of rounds 1..r has a result and no later one has; with
// games open before the last round with a result, the stand after r rounds and how many.
std::string TableHeading(const tournament::Standings& standings) {
  if (standings.complete) return "ENDSTAND";
  if (standings.last_round_with_result == 0) return "TABELLE";
  const std::string r = std::to_string(standings.last_round_with_result);
  if (standings.open_games == 0) return "TABELLE NACH RUNDE " + r;
  return "STAND NACH " + r + " RUNDEN, " + std::to_string(standings.open_games) +
         (standings.open_games == 1 ? " PARTIE OFFEN" : " PARTIEN OFFEN");
}

}  // namespace

ResultsScreenView ResultsViewOf(const ResultsSession& s) {
  ResultsScreenView view;
  view.system = SystemText(s);
  StatusLines(s, view.status, view.question);
  if (!Shows(s)) return view;
  const tournament::PlayedRound played = tournament::RoundAsPlayed(s.results, s.round);
  if (played.round == 0) return view;
  view.round = s.round;
  view.rounds = Rounds(s);
  view.selected = s.board;
  if (played.second_cycle) {
    view.round_note = "RUNDE " + std::to_string(s.round) + " = TABELLE RUNDE " +
                      std::to_string(played.table_round) + " MIT GETAUSCHTEN FARBEN";
  } else if (played.table_round != s.round) {
    view.round_note = "RUNDE " + std::to_string(s.round) + " = TABELLE RUNDE " +
                      std::to_string(played.table_round);
  }
  const auto& names = NamesOf(s);
  const auto name = [&names](int k) -> std::string {
    return k >= 1 && k <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k - 1)]
                                                         : std::string();
  };
  // The results as shown: a game after a withdrawal shows as a forfeit, though none was entered.
  const tournament::Standings standings = tournament::StandingsOf(s.results);
  const auto& entered = s.results.rounds[static_cast<std::size_t>(s.round - 1)];
  for (std::size_t b = 0; b < played.boards.size(); ++b) {
    const tournament::Pairing& pairing = played.boards[b];
    ResultsBoardLine line{name(pairing.white), name(pairing.black), {}, false};
    Result shown = b < entered.size() ? entered[b] : Result::kNone;
    for (const tournament::GameView& game : standings.games) {
      if (game.round == s.round && game.white == pairing.white && game.black == pairing.black) {
        line.fixed = game.shown != game.entered;
        shown = game.shown;
      }
    }
    line.result = std::string(tournament::ResultText(shown));
    view.boards.push_back(std::move(line));
  }
  view.bye = name(played.bye);
  return view;
}

TableScreenView TableViewOf(const ResultsSession& s) {
  TableScreenView view;
  view.system = SystemText(s);
  StatusLines(s, view.status, view.question);
  view.heading = "TABELLE";
  if (!Shows(s)) return view;
  const tournament::Standings standings = tournament::StandingsOf(s.results);
  view.heading = TableHeading(standings);
  view.marks_per_cell = standings.games_per_pair;
  ColumnWidths(standings, view);
  view.tie_break_line = "Wertung: Punkte";
  for (const tournament::TieBreak tie_break : standings.tie_breaks) {
    view.tie_break_order.push_back(tie_break);
    view.tie_break_line += ", " + std::string(screen::Shown(words::TieBreakHeading(tie_break)));
  }
  view.tie_break_line += " (FIDE C.07)";
  const auto& names = NamesOf(s);
  const int n = static_cast<int>(standings.rows.size());
  std::vector<std::string> withdrawals;
  for (int k = 1; k <= n; ++k) {
    const tournament::Standing& standing = standings.rows[static_cast<std::size_t>(k - 1)];
    TableRow row;
    row.name = k <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k - 1)] : "";
    for (int j = 1; j <= n; ++j) {
      std::string cell;
      for (const tournament::Mark mark : tournament::CrosstableCell(standings, k, j)) {
        cell += tournament::MarkText(mark);
      }
      row.cells.push_back(std::move(cell));
    }
    row.points = HalfPoints(standing.points);
    for (const tournament::TieBreak tie_break : standings.tie_breaks) {
      const auto value = tournament::TieBreakValue(standing, tie_break);
      row.tie_breaks.push_back(standing.ranked && value ? AmountText(*value) : "");
    }
    if (standing.ranked) {
      row.place = std::to_string(standing.place_first);
      if (standing.place_last != standing.place_first) {
        row.place += "-" + std::to_string(standing.place_last);
      }
    }
    row.withdrawn = standing.withdrawn_after != tournament::kNotWithdrawn;
    if (row.withdrawn) withdrawals.push_back(WithdrawalEntry(k, standing));
    if (k == s.participant) view.selected_line = std::to_string(k) + " " + row.name;
    view.rows.push_back(std::move(row));
  }
  view.selected = s.participant;
  view.note = WithdrawalNote(withdrawals, kTableTextWidth, kTableNoteLines);
  return view;
}

StatusText StatusOf(const ResultsSession& s) {
  StatusText text;
  StatusLines(s, text.first, text.second);
  return text;
}

void DrawResults(Page& page, const ResultsSession& s) {
  if (s.tab == ResultsTab::kResults) {
    DrawResultsScreen(page, ResultsViewOf(s));
  } else {
    DrawTableScreen(page, TableViewOf(s));
  }
}

}  // namespace varn::results
