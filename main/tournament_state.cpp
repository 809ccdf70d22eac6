#include "main/tournament_state.h"

#include "pairing/tables.h"

namespace varn {

void RecountParticipants(TournamentState& state) {
  int count = 0;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    state.SlotOccupied[k] = state.ParticipantTable[k].empty() ? 0 : 1;
    count += state.SlotOccupied[k];
  }
  state.ParticipantCount = count;
  state.RoundCount = RoundsFor(count);
}

}  // namespace varn
