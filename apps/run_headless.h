// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless runner: the whole program on the headless backend, driven by one script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "words/words.h"

namespace varn {

// The language a run shows: `chosen` (the command line's) when given, else the script's `lang`
// line, else German.
words::Language RunLanguage(const std::vector<ScriptCommand>& script,
                            std::optional<words::Language> chosen);

// Runs the program on `script_text` in RunLanguage, and puts the language before back at the
// end. Returns the exit status: 0 when the program ended, 2 with "LINE: message" on `errors`
// for a malformed script (nothing runs then), 1 when a shot failed.
int RunHeadless(std::string_view script_text, std::string& errors,
                std::optional<words::Language> chosen = std::nullopt);

}  // namespace varn
