#pragma once
// The pairing screen: draws the boards of the current round from the hand-off file.
#include <string_view>

#include "platform/page.h"

namespace varn {

// Reads "VARN.PXR" and draws the boards of its round with the table of `pairing_system`
// (1 round system, 2 slide system). When the file cannot be read, `fallback` (the bytes the
// draw step meant to write) is read instead.
void ShowPairings(Page& page, int pairing_system, std::string_view fallback);

// Draws the boards from hand-off bytes held in memory, read by the same rules as the file. The
// draw step uses it when the file could not be written, so that no stale file is shown.
void DrawPairings(Page& page, int pairing_system, std::string_view handoff_bytes);

}  // namespace varn
