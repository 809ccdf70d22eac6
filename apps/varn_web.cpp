// SPDX-License-Identifier: GPL-3.0-or-later
// varn.html: the program in the browser. main runs once per start; the page's restart button
// calls it again. The page's "Turnierplan" button asks for the plan of the list on screen.
#include <emscripten.h>
#include <unistd.h>

#include <string>

#include "main/program.h"
#include "plan/html_format.h"
#include "platform/clock.h"
#include "platform/web/web_platform.h"
#include "state/participants.h"
#include "state/tournament_state.h"
#include "tournament/schedule.h"

namespace {

// The running program's state; once it has ended, a copy of its last state, which the canvas
// still shows. Read only between two of the program's stops for input.
const varn::TournamentState* shown_state = nullptr;
varn::TournamentState ended_state;

// The plan of the list as the draw numbers it (a name being typed counts as it will once
// entered). Empty when the list has fewer than 3 participants.
std::string PlanOfState(const varn::TournamentState& state) {
  const auto schedule =
      varn::tournament::MakeSchedule(varn::ParticipantsOf(state), state.PairingSystem);
  if (!schedule || varn::tournament::CheckSchedule(*schedule)) return {};
  return varn::plan::PlanHtml(*schedule, varn::LocalDate());
}

}  // namespace

// clang-format off
EM_JS(void, varn_ended, (), {
  Module.varnEnded();
});
// clang-format on

// The plan page (UTF-8 HTML), or "" when there is none; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* varn_plan_html() {
  static std::string page;
  page = shown_state ? PlanOfState(*shown_state) : std::string();
  return page.c_str();
}

int main() {
  // The folder kept in the browser's storage, mounted and loaded before main.
  chdir("/varn");
  int status = 0;
  {
    varn::WebPlatform platform;
    varn::Program program(platform);
    shown_state = &program.state;
    status = varn::RunProgram(program);
    ended_state = program.state;
    shown_state = &ended_state;
    platform.Present();
  }
  varn_ended();
  return status;
}
