// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one bridge from the state record to the tournament model.
#include <string>
#include <vector>

#include "state/tournament_state.h"

namespace varn {

// The participants as the draw numbers them: the names of the filled slots 1..15 in list order,
// code page 437 bytes, participant k being element k - 1. A slot emptied above others leaves no
// gap, as the pairing screen reads past empty lines of the hand-off file.
std::vector<std::string> ParticipantsOf(const TournamentState& state);

}  // namespace varn
