// The whole plan of a full field: read the saved draw, build and check the schedule, format it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/participants_read.h"
#include "formats/saved_draw_record.h"
#include "plan/html_format.h"
#include "plan/text_format.h"
#include "tournament/schedule.h"

namespace varn {
namespace {

using namespace formats;
using namespace plan;
using namespace tournament;

std::string FifteenSaved() {
  SavedDrawRecord record{15, 15, 53, 30, 1, {}};
  for (int k = 1; k <= 15; ++k) record.Names.push_back("Teilnehmer J\x81rgen " + std::to_string(k));
  return FormatSavedDraw(record);
}

template <bool kHtml>
void BM_PlanFifteen(benchmark::State& bench) {
  const std::string saved = FifteenSaved();
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const auto read = ReadParticipants(saved);
    const auto schedule = MakeSchedule(read->names, kRoundSystem);
    if (CheckSchedule(*schedule)) bench.SkipWithError("check failed");
    const std::string plan =
        kHtml ? PlanHtml(*schedule, "22.12.2026") : PlanText(*schedule, "22.12.2026");
    bytes = plan.size();
    benchmark::DoNotOptimize(plan.data());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlanFifteen<false>)->Name("BM_PlanFifteen/text")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanFifteen<true>)->Name("BM_PlanFifteen/html")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
