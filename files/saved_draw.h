// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved draw "SAVEVARN.PXR": the participant list and the draw settings.
#include "formats/lines.h"
#include "platform/platform.h"
#include "state/tournament_state.h"

namespace varn {

void SaveDraw(TournamentState& state, Platform& platform);
void LoadDraw(TournamentState& state, Platform& platform);

}  // namespace varn
