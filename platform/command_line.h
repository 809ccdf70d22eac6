// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line every VARN executable shares: --help, --version, --lang, and each program's
// own options and operands.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "words/words.h"

namespace varn {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::vector<std::string> flags;  // the program's own options without a value, in order
  // The program's own options with a value, in order: {"--title", "Open 2026"}.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> operands;  // "-" is an operand; "--" ends the options
  // --lang de or --lang en, which every program takes; nothing when not given (German then).
  std::optional<words::Language> language;
  // kUsageError: one line for stderr, program name first, in the language given so far.
  std::string error;
};

// Reads `args` (argv without the program name). `known_flags` are the program's own options
// that take no value, `known_values` those that take one (`--opt VALUE` or `--opt=VALUE`);
// --lang is one of every program. More than `max_operands` operands is a usage error, as is any
// other option, a missing value and a language other than de and en. Options are read in order:
// --help and --version win over everything after them; a --lang before them chooses the
// language they answer in.
CommandLine ParseCommandLine(std::string_view program, std::span<const char* const> args,
                             std::span<const std::string_view> known_flags,
                             std::size_t max_operands,
                             std::span<const std::string_view> known_values = {});

bool HasFlag(const CommandLine& line, std::string_view flag);
// The value last given to `option`; nothing when it was not given.
std::optional<std::string> ValueOf(const CommandLine& line, std::string_view option);
// The language the program speaks: --lang's, else German. The environment plays no part.
words::Language LanguageOf(const CommandLine& line);

// What --version prints: the program and its version, then the licence, each line ending in LF.
std::string VersionText(std::string_view program);

}  // namespace varn
