#pragma once
// The saved draw "SAVEVARN.PXR": the participant list and the draw settings.
#include "formats/lines.h"
#include "main/tournament_state.h"
#include "platform/platform.h"

namespace varn {

void SaveDraw(TournamentState& state, Platform& platform);
void LoadDraw(TournamentState& state, Platform& platform);

}  // namespace varn
