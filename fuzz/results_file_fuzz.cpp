// SPDX-License-Identifier: GPL-3.0-or-later
// The results reader on arbitrary bytes: whatever it accepts is whole results that write back
// and read again equal, whose standings can be computed, and that the writer reproduces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/results_file.h"
#include "tournament/results.h"
#include "tournament/standings.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn::tournament;
  using varn::formats::FormatResults;
  using varn::formats::ReadResults;
  using varn::formats::ResultsFileFault;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = ReadResults(bytes);
  if (const auto* fault = read ? nullptr : &read.fault()) {
    Require(fault->line >= 1);
    return 0;
  }
  const Results& results = *read;
  const int n = static_cast<int>(results.names.size());
  Require(n >= 3 && n <= 15);
  Require(static_cast<int>(results.rounds.size()) == RoundCount(results));
  Require(results.dates.size() == results.rounds.size());
  for (int r = 1; r <= RoundCount(results); ++r) {
    Require(results.rounds[static_cast<std::size_t>(r - 1)].size() ==
            RoundAsPlayed(results, r).boards.size());
  }

  const std::string written = FormatResults(results);
  const auto again = ReadResults(written);
  Require(static_cast<bool>(again) && *again == results);
  Require(FormatResults(*again) == written);

  const Standings standings = StandingsOf(results);
  Require(standings.rows.size() == results.names.size());
  Require(standings.order.size() == results.names.size());
  for (const Standing& row : standings.rows) {
    Require(row.ranked == (row.place_first >= 1));
    Require(!row.ranked || (row.place_first <= row.place_last && row.place_last <= n));
  }
  return 0;
}
