// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/tournament_state.h"

#include "tournament/tables.h"

namespace varn {

void RecountParticipants(TournamentState& state) {
  int count = 0;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    state.SlotOccupied[k] = state.ParticipantTable[k].empty() ? 0 : 1;
    count += state.SlotOccupied[k];
  }
  state.ParticipantCount = count;
  state.RoundCount = tournament::RoundsFor(count);
}

}  // namespace varn
