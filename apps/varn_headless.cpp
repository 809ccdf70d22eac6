// SPDX-License-Identifier: GPL-3.0-or-later
// varn-headless SCRIPT: the program on an in-memory page, driven by a script ("-" for stdin).
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>

#include "apps/run_headless.h"
#include "platform/command_line.h"

namespace {

constexpr const char* kUsage =
    "usage: varn-headless SCRIPT (a file, or - for standard input)\n"
    "Runs VARN on an in-memory 640 x 480 page, driven by the script's commands, one a line:\n"
    "  key K, type TEXT, mouse X Y, press B, release B, click X Y, step [N],\n"
    "  clock HH:MM:SS, shot FILE (a PNG of the page)\n"
    "Exit status: 0 the program ended, 1 a shot failed, 2 a bad script or usage.\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  const varn::CommandLine line = varn::ParseCommandLine(
      "varn-headless", std::span<const char* const>(argv + 1, argc - 1), {}, 1);
  switch (line.action) {
    case varn::CommandLine::Action::kHelp:
      std::cout << kUsage;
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
    std::cerr << "usage: varn-headless SCRIPT (a file, or - for standard input)\n";
    return 2;
  }
  const std::string& path = line.operands.front();
  std::stringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "0: cannot read script " << path << "\n";
      return 2;
    }
    text << file.rdbuf();
  }
  std::string errors;
  const int status = varn::RunHeadless(text.str(), errors);
  std::cerr << errors;
  return status;
}
