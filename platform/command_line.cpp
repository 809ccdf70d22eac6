// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <algorithm>

namespace varn {

namespace {

using words::Word;

constexpr std::string_view kLanguageOption = "--lang";

bool Knows(std::span<const std::string_view> options, std::string_view option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// The fault, then the hint, in the language the line has chosen so far.
CommandLine UsageError(const CommandLine& so_far, std::string_view program, Word fault,
                       std::string_view what) {
  const words::Language language = so_far.language.value_or(words::CurrentLanguage());
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.language = so_far.language;
  line.error = words::Format(words::Text(fault, language), {program, what}) + " " +
               words::Format(words::Text(Word::kUsageHint, language), {program});
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view program, std::span<const char* const> args,
                             std::span<const std::string_view> known_flags,
                             std::size_t max_operands,
                             std::span<const std::string_view> known_values) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      line.operands.emplace_back(arg);
      continue;
    }
    // An option with a value: `--opt VALUE` or `--opt=VALUE`.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const bool takes_value = name == kLanguageOption || Knows(known_values, name);
    if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (arg == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (takes_value) {
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError(line, program, Word::kOptionNeedsValue, name);
      }
      if (name == kLanguageOption) {
        const std::optional<words::Language> language = words::LanguageNamed(value);
        if (!language) return UsageError(line, program, Word::kUnknownLanguage, value);
        line.language = language;
      } else {
        line.values.emplace_back(name, value);
      }
    } else if (equals == std::string_view::npos && Knows(known_flags, arg)) {
      line.flags.emplace_back(arg);
    } else {
      return UsageError(line, program, Word::kUnknownOption, arg);
    }
  }
  if (line.operands.size() > max_operands) {
    return UsageError(line, program, Word::kTooManyArguments, "");
  }
  return line;
}

bool HasFlag(const CommandLine& line, std::string_view flag) {
  return std::find(line.flags.begin(), line.flags.end(), flag) != line.flags.end();
}

std::optional<std::string> ValueOf(const CommandLine& line, std::string_view option) {
  for (auto it = line.values.rbegin(); it != line.values.rend(); ++it) {
    if (it->first == option) return it->second;
  }
  return std::nullopt;
}

words::Language LanguageOf(const CommandLine& line) {
  return line.language.value_or(words::Language::kGerman);
}

std::string VersionText(std::string_view program) {
  return std::string(program) +
         " " VARN_VERSION
         "\n"
         "Copyright (C) 2026 The VARN developers\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later "
         "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace varn
