// SPDX-License-Identifier: GPL-3.0-or-later
// A result key on the results screen until the page shows it again, through the headless
// backend and the screen switch: the key read, the change, the results file written whole and
// flushed, the page drawn anew. Fifteen participants, so the round has seven boards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "main/program.h"
#include "main/screen_switch.h"
#include "platform/headless/headless_platform.h"

namespace varn {
namespace {

constexpr int kKeys = 2000;

// Each key pass is preceded by an Up pass, so that every "1" lands on board 1 again.
std::string Script() {
  std::string script = "step\nkey F2\nstep\n";
  for (int i = 0; i < kKeys; ++i) script += "key Up\nstep\nkey 1\nstep\n";
  return script;
}

// range(0): 1 in a folder in memory (tmpfs), where the flush costs nothing; 0 in the current
// directory, on whatever disk it lies.
void BM_ResultKeyToPage(benchmark::State& state) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path base =
      state.range(0) == 1 ? std::filesystem::path("/dev/shm") : previous;
  const std::filesystem::path dir = base / ("varn-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  {
    HeadlessPlatform platform(std::get<std::vector<ScriptCommand>>(ParseScript(Script())));
    Program program(platform);
    StartUp(program);
    for (int k = 1; k <= 15; ++k) {
      program.state.ParticipantTable[k] = "Teilnehmer Nummer " + std::to_string(k);
    }
    RecountParticipants(program.state);
    ScreenSwitch screens(ProductionScreens());
    screens.Pass(program);  // F2 opens the results screen
    for (auto _ : state) {
      state.PauseTiming();
      screens.Pass(program);  // Up
      state.ResumeTiming();
      screens.Pass(program);  // 1: board 1 won by White, written, drawn
      benchmark::DoNotOptimize(platform.GetPage().Pixels());
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResultKeyToPage)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kKeys)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
