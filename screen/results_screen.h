// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results screen "ERGEBNISSE": one round, one line per board (Brett, Weiß, Schwarz,
// Ergebnis) and the rest round's line, the selected board framed. Drawing and click regions
// only; what the lines say comes from the controller.
#include <string>
#include <vector>

#include "platform/page.h"
#include "screen/results_frame.h"

namespace varn::screen {

struct ResultsBoardLine {
  std::string white;  // code page 437 names
  std::string black;
  std::string result;  // "1-0", "\xAB-\xAB", ... or "" while none
  bool fixed = false;  // the result follows from a withdrawal: shown, never entered
};

struct ResultsScreenView {
  int round = 0;  // as played, 1..rounds; 0 shows no round at all
  int rounds = 0;
  std::string system;      // "RUNDENSYSTEM", "RUTSCHSYSTEM", with " DOPPELRUNDIG"
  std::string round_note;  // e.g. "RUNDE 5 = TABELLE RUNDE 6"; "" none
  std::vector<ResultsBoardLine> boards;
  std::string bye;   // the participant with the rest round; "" none
  int selected = 0;  // 1-based board; 0 none
  std::string status;
  std::string question;
  std::vector<std::string> help;  // the key help at the foot of the page, code page 437
};

// Board b's line (1..7) and the result field in it that a click cycles.
Region BoardLineRegion(int board);
Region ResultFieldRegion(int board);
inline constexpr Region kPreviousRoundButton{566, 32, 594, 60};
inline constexpr Region kNextRoundButton{598, 32, 626, 60};

struct ResultsHit {
  enum class Kind { kNone, kFrame, kPreviousRound, kNextRound, kBoardLine, kResultField };
  Kind kind = Kind::kNone;
  FrameHit frame = FrameHit::kNone;
  int board = 0;
};
// What a press at (x, y) hits with `boards` board lines shown.
ResultsHit HitResultsScreen(int x, int y, int boards);

void DrawResultsScreen(Page& page, const ResultsScreenView& view);

}  // namespace varn::screen
