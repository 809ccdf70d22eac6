// Placeholder until the main screen lands.
#include "screen/help_screens.h"
#include "screen/main_screen.h"
namespace varn {
void DrawMainScreen(Page&, const TournamentState&) {}
void ClearParticipantList(Page&) {}
void ClearBoard(Page&, const TournamentState&) {}
void DrawCounts(Page&, const TournamentState&) {}
void DrawRoundLabel(Page&, const TournamentState&) {}
const std::array<std::int16_t, 381>& ExitPicture() {
  static const std::array<std::int16_t, 381> kPicture{};
  return kPicture;
}
void ShowHelpScreen(Page&, TournamentState&) {}
void ShowKeyFunctions(Page&) {}
}  // namespace varn
