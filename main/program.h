// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and the main loop.
#include <memory>
#include <vector>

#include "mausmodl/mausmodl.h"
#include "platform/platform.h"
#include "state/tournament_state.h"

namespace varn {

// The running program: the tournament state, the mouse driver and the host it runs on.
struct Program {
  explicit Program(Platform& p) : platform(p), mouse(p) {}
  Platform& platform;
  TournamentState state;
  MouseDriver mouse;
  Page& page() { return platform.GetPage(); }
};

// Start-up: LOGO.EXE, the mouse, the graphics mode, the state, the first screen.
void StartUp(Program& program);
// One pass of the main loop: pointer-area flag, right-button release, show pointer, mouse
// status, one key and its dispatch, the clock, the recount, the mouse dispatch.
void MainLoopPass(Program& program);
// Start-up and the endless main loop, until the program ends, with the production screens
// beside the main screen (or `screens`, for a test). Returns the exit status, 0.
class Screen;
int RunProgram(Program& program);
int RunProgram(Program& program, std::vector<std::unique_ptr<Screen>> screens);
int RunVarn(Platform& platform);

// The clock: the time of day at row 2, column 72, in colour 15, with a line end.
void PrintClock(Program& program);

}  // namespace varn
