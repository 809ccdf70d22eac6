// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line every VARN executable shares: --help, --version, and each program's own
// options and operands.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::vector<std::string> flags;     // the program's own options that were given, in order
  std::vector<std::string> operands;  // "-" is an operand; "--" ends the options
  std::string error;                  // kUsageError: one line for stderr, program name first
};

// Reads `args` (argv without the program name). `known_flags` are the program's own options
// that take no value; more than `max_operands` operands is a usage error, as is any other
// option. --help and --version win over everything after them.
CommandLine ParseCommandLine(std::string_view program, std::span<const char* const> args,
                             std::span<const std::string_view> known_flags,
                             std::size_t max_operands);

bool HasFlag(const CommandLine& line, std::string_view flag);

// What --version prints: the program and its version, then the licence, each line ending in LF.
std::string VersionText(std::string_view program);

}  // namespace varn
