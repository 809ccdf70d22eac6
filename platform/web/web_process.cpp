// SPDX-License-Identifier: GPL-3.0-or-later
// The browser runs no other programs: LOGO.EXE is passed over.
#include "platform/platform.h"

namespace varn {

void RunProgramAndWait(const char* /*path*/) {}

}  // namespace varn
