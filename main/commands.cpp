#include "main/commands.h"
namespace varn {
void DispatchKey(Program& program) {
  if (program.state.LastKey == "\x1b") EndProgram();
}
void DispatchMouse(Program&) {}
void HandleRightButtonRelease(Program&) {}
void SelectPairingSystem(Program&, int) {}
void ClearDrawDisplay(Program&) {}
void ClearAllNames(Program&) {}
void EnterParticipantName(Program&, int, int, int, std::string&) {}
}  // namespace varn
