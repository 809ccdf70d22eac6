// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace varn {
namespace {

using Action = CommandLine::Action;
using words::Language;

// The environment of an English-speaking user while the object lives; the one before after.
class EnglishEnvironment {
 public:
  EnglishEnvironment() {
    for (const auto& [name, value] : kVariables) {
      const char* before = std::getenv(name);
      before_.emplace_back(before ? std::optional<std::string>(before) : std::nullopt);
      ::setenv(name, value, 1);
    }
  }
  ~EnglishEnvironment() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (before_[i]) {
        ::setenv(kVariables[i].first, before_[i]->c_str(), 1);
      } else {
        ::unsetenv(kVariables[i].first);
      }
    }
  }

 private:
  static constexpr std::array<std::pair<const char*, const char*>, 3> kVariables = {
      {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "en"}}};
  std::vector<std::optional<std::string>> before_;
};

TEST(CommandLine, OptionsOperandsAndUsageErrors) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::vector<std::string> flags;
    std::vector<std::string> operands;
    std::string error;  // a part of the message
  };
  const std::vector<Case> cases = {
      {{}, Action::kRun, {}, {}, ""},
      {{"DIR"}, Action::kRun, {}, {"DIR"}, ""},
      {{"--menu"}, Action::kRun, {"--menu"}, {}, ""},
      {{"-"}, Action::kRun, {}, {"-"}, ""},
      {{"--", "--help"}, Action::kRun, {}, {"--help"}, ""},
      {{"--", "--lang"}, Action::kRun, {}, {"--lang"}, ""},
      {{"--help"}, Action::kHelp, {}, {}, ""},
      {{"-h", "--bogus"}, Action::kHelp, {}, {}, ""},
      {{"--help", "--lang", "fr"}, Action::kHelp, {}, {}, ""},
      {{"DIR", "--version", "x", "y"}, Action::kVersion, {}, {}, ""},
      {{"--bogus"}, Action::kUsageError, {}, {}, "varn: unbekannte Option '--bogus'"},
      {{"-x"}, Action::kUsageError, {}, {}, "unbekannte Option '-x'"},
      {{"--menu=1"}, Action::kUsageError, {}, {}, "unbekannte Option '--menu=1'"},
      {{"--bogus", "--help"}, Action::kUsageError, {}, {}, "unbekannte Option"},
      {{"one", "two"}, Action::kUsageError, {}, {}, "varn: zu viele Argumente"},
      {{"--lang"}, Action::kUsageError, {}, {}, "varn: --lang braucht einen Wert"},
      {{"--lang", "fr"}, Action::kUsageError, {}, {}, "varn: unbekannte Sprache 'fr' (de oder en)"},
      {{"--lang=EN"}, Action::kUsageError, {}, {}, "unbekannte Sprache 'EN'"},
      {{"--lang="}, Action::kUsageError, {}, {}, "unbekannte Sprache ''"},
      {{"--lang", "en_US.UTF-8"}, Action::kUsageError, {}, {}, "unbekannte Sprache 'en_US.UTF-8'"},
      {{"--lang", "fr", "--help"}, Action::kUsageError, {}, {}, "unbekannte Sprache 'fr'"},
  };
  constexpr std::array<std::string_view, 1> kFlags = {"--menu"};
  for (const Case& c : cases) {
    std::string what;
    for (const char* arg : c.args) what += std::string(arg) + " ";
    SCOPED_TRACE("varn " + what);
    const CommandLine line = ParseCommandLine("varn", c.args, kFlags, 1);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::kUsageError) {
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
      EXPECT_NE(line.error.find("(varn --help zeigt den Aufruf)"), std::string::npos) << line.error;
      EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line";
    } else if (c.action == Action::kRun) {
      EXPECT_EQ(line.flags, c.flags);
      EXPECT_EQ(line.operands, c.operands);
    }
  }
}

// --lang in both forms, the last one given winning; without it German, whatever the
// environment says. A fault is worded in the language chosen before it.
TEST(CommandLine, TheLanguageOption) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::optional<Language> language;
    std::string error;  // the whole message
  };
  const std::vector<Case> cases = {
      {{}, Action::kRun, std::nullopt, ""},
      {{"--lang", "en"}, Action::kRun, Language::kEnglish, ""},
      {{"--lang=en"}, Action::kRun, Language::kEnglish, ""},
      {{"--lang", "de"}, Action::kRun, Language::kGerman, ""},
      {{"--lang=en", "DIR", "--lang", "de"}, Action::kRun, Language::kGerman, ""},
      {{"--lang", "en", "--help"}, Action::kHelp, Language::kEnglish, ""},
      {{"--lang=en", "--version"}, Action::kVersion, Language::kEnglish, ""},
      {{"--lang", "en", "--bogus"},
       Action::kUsageError,
       Language::kEnglish,
       "varn: unknown option '--bogus' (varn --help shows the usage)"},
      {{"--lang", "en", "a", "b"},
       Action::kUsageError,
       Language::kEnglish,
       "varn: too many arguments (varn --help shows the usage)"},
      {{"--lang=en", "--lang", "xx"},
       Action::kUsageError,
       Language::kEnglish,
       "varn: unknown language 'xx' (de or en) (varn --help shows the usage)"},
      {{"--bogus", "--lang", "en"},
       Action::kUsageError,
       std::nullopt,
       "varn: unbekannte Option '--bogus' (varn --help zeigt den Aufruf)"},
  };
  const EnglishEnvironment environment;
  constexpr std::array<std::string_view, 1> kFlags = {"--menu"};
  for (const Case& c : cases) {
    std::string what;
    for (const char* arg : c.args) what += std::string(arg) + " ";
    SCOPED_TRACE("varn " + what);
    const CommandLine line = ParseCommandLine("varn", c.args, kFlags, 1);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.language, c.language);
    EXPECT_EQ(LanguageOf(line), c.language.value_or(Language::kGerman));
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, OptionsWithAValue) {
  constexpr std::array<std::string_view, 1> kFlags = {"--menu"};
  constexpr std::array<std::string_view, 2> kValues = {"--title", "--output"};
  const std::vector<const char*> args = {"--title", "Open 2026", "--menu",  "--output=-",
                                         "FILE",    "--title=",  "--title", "-x"};
  const CommandLine line = ParseCommandLine("varn-plan", args, kFlags, 1, kValues);
  ASSERT_EQ(line.action, Action::kRun) << line.error;
  EXPECT_EQ(line.flags, std::vector<std::string>{"--menu"});
  EXPECT_EQ(line.operands, std::vector<std::string>{"FILE"});
  const std::vector<std::pair<std::string, std::string>> values = {
      {"--title", "Open 2026"}, {"--output", "-"}, {"--title", ""}, {"--title", "-x"}};
  EXPECT_EQ(line.values, values);
  EXPECT_EQ(ValueOf(line, "--title"), "-x");
  EXPECT_EQ(ValueOf(line, "--output"), "-");
  EXPECT_EQ(ValueOf(line, "--menu"), std::nullopt);

  const std::vector<const char*> missing = {"--title", "x", "--output"};
  EXPECT_EQ(ParseCommandLine("varn-plan", missing, kFlags, 1, kValues).error,
            "varn-plan: --output braucht einen Wert (varn-plan --help zeigt den Aufruf)");
  // A flag is no option with a value, nor the other way round.
  const std::vector<const char*> flag_valued = {"--menu=yes"};
  EXPECT_EQ(ParseCommandLine("varn-plan", flag_valued, kFlags, 1, kValues).action,
            Action::kUsageError);
}

TEST(CommandLine, AProgramWithoutFlagsRejectsAnotherProgramsFlag) {
  const std::vector<const char*> args = {"--menu"};
  const CommandLine line = ParseCommandLine("varn-headless", args, {}, 1);
  EXPECT_EQ(line.action, Action::kUsageError);
  EXPECT_NE(line.error.find("varn-headless: unbekannte Option '--menu'"), std::string::npos);
}

}  // namespace
}  // namespace varn
