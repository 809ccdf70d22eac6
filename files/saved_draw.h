#pragma once
// The saved draw "SAVEVARN.PXR": the participant list and the draw settings.
#include "main/tournament_state.h"
#include "platform/platform.h"

namespace varn {

inline constexpr const char* kSavedDrawFileName = "SAVEVARN.PXR";

void SaveDraw(TournamentState& state, Platform& platform);
void LoadDraw(TournamentState& state, Platform& platform);

}  // namespace varn
