// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/run_headless.h"

#include <utility>
#include <variant>

#include "main/program.h"
#include "platform/headless/headless_platform.h"

namespace varn {

int RunHeadless(std::string_view script_text, std::string& errors) {
  auto parsed = ParseScript(script_text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    errors += std::to_string(error->line) + ": " + error->message + "\n";
    return 2;
  }
  HeadlessPlatform platform(std::move(std::get<std::vector<ScriptCommand>>(parsed)));
  RunVarn(platform);
  if (!platform.shots_ok()) {
    errors += "a shot could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace varn
