// The browser runs no other programs: LOGO.EXE is passed over, and the end unwinds to main.
#include "platform/platform.h"

namespace varn {

void EndProgram() {
  throw ProgramEnd{};
}

void RunProgramAndWait(const char* /*path*/) {}

}  // namespace varn
