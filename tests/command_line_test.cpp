// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace varn {
namespace {

using Action = CommandLine::Action;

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
      {{"--help"}, Action::kHelp, {}, {}, ""},
      {{"-h", "--bogus"}, Action::kHelp, {}, {}, ""},
      {{"DIR", "--version", "x", "y"}, Action::kVersion, {}, {}, ""},
      {{"--bogus"}, Action::kUsageError, {}, {}, "varn: unknown option '--bogus'"},
      {{"-x"}, Action::kUsageError, {}, {}, "unknown option '-x'"},
      {{"--menu=1"}, Action::kUsageError, {}, {}, "unknown option '--menu=1'"},
      {{"--bogus", "--help"}, Action::kUsageError, {}, {}, "unknown option"},
      {{"one", "two"}, Action::kUsageError, {}, {}, "varn: too many arguments"},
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
      EXPECT_NE(line.error.find("varn --help"), std::string::npos) << line.error;
      EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line";
    } else if (c.action == Action::kRun) {
      EXPECT_EQ(line.flags, c.flags);
      EXPECT_EQ(line.operands, c.operands);
    }
  }
}

TEST(CommandLine, AProgramWithoutFlagsRejectsAnotherProgramsFlag) {
  const std::vector<const char*> args = {"--menu"};
  const CommandLine line = ParseCommandLine("varn-headless", args, {}, 1);
  EXPECT_EQ(line.action, Action::kUsageError);
  EXPECT_NE(line.error.find("varn-headless: unknown option '--menu'"), std::string::npos);
}

}  // namespace
}  // namespace varn
