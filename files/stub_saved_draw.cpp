// Placeholder until the saved draw lands.
#include "files/saved_draw.h"
namespace varn {
void SaveDraw(TournamentState&, Platform&) {}
void LoadDraw(TournamentState&, Platform&) {}
}  // namespace varn
