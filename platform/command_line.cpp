// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <algorithm>

namespace varn {

namespace {

CommandLine UsageError(std::string_view program, std::string_view what) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::string(program) + ": " + std::string(what) + " (" + std::string(program) +
               " --help shows the usage)";
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view program, std::span<const char* const> args,
                             std::span<const std::string_view> known_flags,
                             std::size_t max_operands) {
  CommandLine line;
  bool options_ended = false;
  for (const char* raw : args) {
    const std::string_view arg = raw;
    const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      line.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (arg == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (std::find(known_flags.begin(), known_flags.end(), arg) != known_flags.end()) {
      line.flags.emplace_back(arg);
    } else {
      return UsageError(program, "unknown option '" + std::string(arg) + "'");
    }
  }
  if (line.operands.size() > max_operands) {
    return UsageError(program, "too many arguments");
  }
  return line;
}

bool HasFlag(const CommandLine& line, std::string_view flag) {
  return std::find(line.flags.begin(), line.flags.end(), flag) != line.flags.end();
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " VARN_VERSION
         "\n"
         "Copyright (C) 2026 The VARN developers\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later "
         "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace varn
