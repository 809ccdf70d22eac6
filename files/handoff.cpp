#include "files/handoff.h"

#include "formats/lines.h"
#include "pairing/pairing_screen.h"
#include "platform/files.h"
#include "screen/main_screen.h"

namespace varn {

std::string HandoffBytes(TournamentState& state) {
  std::string bytes = NumberLine({state.ParticipantCount, state.RoundCount, state.RightNameColumn,
                                  state.LeftNameColumn, state.CurrentRound});
  if (state.ByeSlot >= 1 && state.ByeSlot <= TournamentState::kSlots) {
    bytes += state.ParticipantTable[state.ByeSlot];
  }
  bytes += "\r\n";
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    state.NameFileBuffer[k] = state.ParticipantTable[k];
    bytes += state.NameFileBuffer[k];
    bytes += "\r\n";
  }
  return bytes;
}

void ShowDraw(TournamentState& state, Page& page) {
  BlankPairingArea(page);
  const std::string bytes = HandoffBytes(state);
  // Without a fresh file the screen draws from the bytes it should have held, never from
  // whatever an earlier draw left there.
  // The file is read back at once and rewritten at every draw, so it is replaced whole but not
  // flushed: two flushes would cost the draw several times its own work.
  const bool written = WriteFileReplacing(kHandoffFileName, bytes, Durability::kCached);
  const auto run_screen = [&](int system) {
    if (written) {
      ShowPairings(page, system, bytes);
    } else {
      DrawPairings(page, system, bytes);
    }
  };
  if (state.PairingSystem == 1) run_screen(1);
  if (state.PairingSystem == 2) run_screen(2);
}

}  // namespace varn
