// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner's stop rate and the page's text printing.
#include <benchmark/benchmark.h>

#include "main/program.h"
#include "platform/headless/headless_platform.h"
#include "screen/primitives.h"

namespace varn {

using screen::BandedText;
namespace {

// Whole program runs: start-up, then `stops` idle main-loop passes (each one stop for input).
void BM_HeadlessStops(benchmark::State& state) {
  const int stops = static_cast<int>(state.range(0));
  auto script = *ParseScript("step\nstep " + std::to_string(stops) + "\n");
  long total = 0;
  for (auto _ : state) {
    HeadlessPlatform platform(script);
    RunVarn(platform);
    total += platform.stops();
  }
  state.SetItemsProcessed(total);
}
BENCHMARK(BM_HeadlessStops)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PagePrintRow(benchmark::State& state) {
  Page page;
  const std::string row(80, 'W');
  for (auto _ : state) {
    page.Locate(30, 1);
    page.Print(row, false);
    benchmark::DoNotOptimize(page.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_PagePrintRow);

void BM_BandedTextName(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    BandedText(page, "Bernhard Mustermann-Lang ", 10, 30, 15, 7, 8);
    benchmark::DoNotOptimize(page.Pixels());
  }
}
BENCHMARK(BM_BandedTextName);

}  // namespace
}  // namespace varn

BENCHMARK_MAIN();
