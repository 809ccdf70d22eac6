// SPDX-License-Identifier: GPL-3.0-or-later
// varn-icons DIR: writes the menu icons DIR/<size>x<size>/apps/varn.png, drawn from the main
// screen as the program shows it at start-up.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/headless/icon.h"
#include "platform/headless/png.h"
#include "screen/main_screen.h"
#include "state/tournament_state.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: varn-icons DIR\n";
    return 2;
  }
  varn::Page page;
  page.SetMode();
  varn::screen::DrawMainScreen(page, varn::TournamentState{});
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "varn.png").string();
    if (!varn::WriteIndexedPng(size, size, varn::TitleIcon(page, size), page.Palette(), path)) {
      std::cerr << "varn-icons: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
