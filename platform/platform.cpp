// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

namespace varn {

void EndProgram() {
  throw ProgramEnd{};
}

}  // namespace varn
