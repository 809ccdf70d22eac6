// Placeholder until the draw step and the pairing engine land.
#include "files/handoff.h"
#include "pairing/pairing_screen.h"
#include "pairing/tables.h"
namespace varn {
std::string HandoffBytes(TournamentState&) { return {}; }
void ShowDraw(TournamentState&, Page&) {}
std::vector<Board> RoundSystemTable(int, int) { return {}; }
std::vector<Board> SlideSystemTable(int, int) { return {}; }
void ShowPairings(Page&, int, std::string_view) {}
}  // namespace varn
