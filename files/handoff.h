#pragma once
// The hand-off file "VARN.PXR" and the draw step.
#include <string>

#include "formats/lines.h"
#include "main/tournament_state.h"
#include "platform/page.h"

namespace varn {

// The 17 lines of the hand-off file for the state; copies slots 1..15 into NameFileBuffer.
std::string HandoffBytes(TournamentState& state);

// The draw step: blanks the pairing area, writes the hand-off file and runs the pairing screen
// of PairingSystem, which reads the file back.
void ShowDraw(TournamentState& state, Page& page);

}  // namespace varn
