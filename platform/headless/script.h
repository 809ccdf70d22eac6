// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless runner's script: one command per line (see the README for the commands).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_fault.h"
#include "words/words.h"

namespace varn {

struct ScriptCommand {
  enum class Kind {
    kKey,
    kMouse,
    kPress,
    kRelease,
    kStep,
    kClock,
    kDate,
    kShot,
    kStatus,     // writes the screen's two status lines to the file `text`
    kFailWrite,  // the next replacing write fails (a full disk)
    kLockBusy,   // the next lock of the folder is found busy
    kLanguage,   // `lang de` or `lang en`, before the first step: `text` is "de" or "en"
  };
  Kind kind;
  int line = 0;      // 1-based line in the script, for messages
  std::string text;  // key bytes, clock text or shot file
  int a = 0, b = 0;  // x and y, button bit, or step count; year and month
  int c = 0;         // day
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// A whole script's commands, or the first malformed line.
using ScriptOrError = formats::Read<std::vector<ScriptCommand>, ScriptError>;

// Parses a whole script. `type` and `click` expand into the plain commands they stand for. The
// faults are worded in the current language.
ScriptOrError ParseScript(std::string_view text);

// The language the script's `lang` line chooses (the last one, when there are several);
// nothing without one. The runner sets it before the program starts.
std::optional<words::Language> ScriptLanguage(const std::vector<ScriptCommand>& script);

}  // namespace varn
