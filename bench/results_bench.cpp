// SPDX-License-Identifier: GPL-3.0-or-later
// A result key on the results screen until the page shows it again, through the headless
// backend and the screen switch: the key read, the change, the results file written whole and
// flushed, the page drawn anew. Fifteen participants, so the round has seven boards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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

// The headless backend without the folder's lock, to weigh what the lock costs a key.
class UnlockedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  LockOutcome LockFolder() override { return HeldLock(std::make_unique<FolderLock>()); }
};

// A scratch folder in memory (tmpfs, range 1), where the flush costs nothing, or in the current
// directory (range 0), on whatever disk it lies; the current directory while it lives.
class BenchFolder {
 public:
  explicit BenchFolder(bool in_memory) : previous_(std::filesystem::current_path()) {
    const std::filesystem::path base = in_memory ? std::filesystem::path("/dev/shm") : previous_;
    dir_ = base / ("varn-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~BenchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// The folder's lock taken and given back, alone: open the lock file, flock, close.
void BM_LockAndUnlock(benchmark::State& state) {
  BenchFolder folder(state.range(0) == 1);
  for (auto _ : state) {
    LockOutcome lock = LockFolderFile();
    benchmark::DoNotOptimize(lock);
  }
}
BENCHMARK(BM_LockAndUnlock)
    ->Arg(1)
    ->Arg(0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// range(0): 1 on tmpfs, 0 in the current directory (see BenchFolder); range(1): 1 with the
// folder's lock, as the program runs, 0 without it.
void BM_ResultKeyToPage(benchmark::State& state) {
  BenchFolder folder(state.range(0) == 1);
  {
    auto script = *ParseScript(Script());
    std::unique_ptr<HeadlessPlatform> locked =
        state.range(1) == 1 ? std::make_unique<HeadlessPlatform>(std::move(script))
                            : std::make_unique<UnlockedPlatform>(std::move(script));
    HeadlessPlatform& platform = *locked;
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
}
BENCHMARK(BM_ResultKeyToPage)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Iterations(kKeys)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
