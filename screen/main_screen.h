// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen and the operations that redraw parts of it.
#include <array>
#include <cstdint>

#include "platform/page.h"
#include "state/tournament_state.h"

namespace varn::screen {

// The whole main screen on the cleared page, the round system's radio button selected.
void DrawMainScreen(Page& page, const TournamentState& state);
// The participant list empty: black panel, green frame, 14 separator lines.
void ClearParticipantList(Page& page);
// Blanks the pairing area and the list; redraws "AUSLOSUNG", the round label and the counts.
void ClearBoard(Page& page, const TournamentState& state);
// The two status lines: "TEILNEHMER: " and "RUNDENZAHL: " with the counts and one blank.
void DrawCounts(Page& page, const TournamentState& state);
// The round label "RUNDE: " + CurrentRound + one blank at row 6, column 38.
void DrawRoundLabel(Page& page, const TournamentState& state);

// The pairing area, (220, 60) to (616, 420), blanked to black with its bevel.
void BlankPairingArea(Page& page);

// The text row of participant list row k (1..15); names start at column 3.
constexpr int ListTextRow(int k) {
  return 10 + 3 * (k - 1);
}
inline constexpr int kListTextColumn = 3;

// The radio buttons of pairing system 1 and 2.
inline constexpr int kRadioX = 312;
constexpr int RadioY(int system) {
  return system == 2 ? 458 : 435;
}

// The exit picture in the planar picture layout (381 elements).
const std::array<std::int16_t, 381>& ExitPicture();

}  // namespace varn::screen
