// SPDX-License-Identifier: GPL-3.0-or-later
// varn-headless [--lang de|en] SCRIPT: the program on an in-memory page, driven by a script
// ("-" for stdin).
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>

#include "apps/run_headless.h"
#include "platform/command_line.h"
#include "words/words.h"

namespace {

using varn::words::Word;

std::string Usage() {
  return varn::words::Lines({Word::kHeadlessUsage, Word::kHeadlessAbout, Word::kHeadlessAboutMore,
                             Word::kHeadlessCommands, Word::kHeadlessCommandsMore,
                             Word::kHeadlessCommandLanguage, Word::kHeadlessExit,
                             Word::kOptionLanguage, Word::kHeadlessLanguageOverScript,
                             Word::kOptionHelp, Word::kOptionVersion});
}

}  // namespace

int main(int argc, char** argv) {
  const varn::CommandLine line = varn::ParseCommandLine(
      "varn-headless", std::span<const char* const>(argv + 1, argc - 1), {}, 1);
  // The runner's own messages; the run itself may take the script's language.
  varn::words::SetLanguage(varn::LanguageOf(line));
  switch (line.action) {
    case varn::CommandLine::Action::kHelp:
      std::cout << Usage();
      return 0;
    case varn::CommandLine::Action::kVersion:
      std::cout << varn::VersionText("varn-headless");
      return 0;
    case varn::CommandLine::Action::kUsageError:
      std::cerr << line.error << "\n";
      return 2;
    case varn::CommandLine::Action::kRun:
      break;
  }
  if (line.operands.size() != 1) {
    std::cerr << varn::words::Text(Word::kHeadlessUsage) << "\n";
    return 2;
  }
  const std::string& path = line.operands.front();
  std::stringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << varn::words::Format(Word::kCannotReadScript, {path}) << "\n";
      return 2;
    }
    text << file.rdbuf();
  }
  std::string errors;
  const int status = varn::RunHeadless(text.str(), errors, line.language);
  std::cerr << errors;
  return status;
}
