// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless runner: the whole program on the headless backend, driven by one script.
#include <string>
#include <string_view>

namespace varn {

// Runs the program on `script_text`. Returns the exit status: 0 when the program ended, 2 with
// "LINE: message" on `errors` for a malformed script (nothing runs then), 1 when a shot failed.
int RunHeadless(std::string_view script_text, std::string& errors);

}  // namespace varn
