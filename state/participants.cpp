// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/participants.h"

namespace varn {

std::vector<std::string> ParticipantsOf(const TournamentState& state) {
  std::vector<std::string> names;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    if (!state.ParticipantTable[k].empty()) names.push_back(state.ParticipantTable[k]);
  }
  return names;
}

}  // namespace varn
