// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results for the plan's and the report file's tests, written as one string of result codes per
// round (board 1 first), as the results file writes them: . none, 1 1-0, = draw, 0 0-1,
// + White wins by forfeit, - Black wins by forfeit, x neither played.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tournament/results.h"

namespace varn::test {

struct ResultsSetup {
  std::vector<std::string> names;  // code page 437
  int pairing_system = 1;
  bool double_round = false;
  bool swap = false;
  std::vector<std::string> rounds;             // codes of round 1, 2, ...; missing rounds have none
  std::vector<std::pair<int, int>> withdrawn;  // participant, after round
};

inline tournament::Result ResultOfCode(char code) {
  using tournament::Result;
  switch (code) {
    case '1':
      return Result::kWhiteWins;
    case '=':
      return Result::kDraw;
    case '0':
      return Result::kBlackWins;
    case '+':
      return Result::kWhiteForfeit;
    case '-':
      return Result::kBlackForfeit;
    case 'x':
      return Result::kNeitherPlayed;
    default:
      return Result::kNone;
  }
}

// Round r's results are entered on 2 March 2026 plus r - 1 days.
inline tournament::Results BuildResults(const ResultsSetup& setup) {
  tournament::Results results = tournament::NewResults(setup.names, setup.pairing_system);
  if (setup.double_round) {
    EXPECT_EQ(tournament::SwitchDoubleRound(results), std::nullopt);
  }
  if (setup.swap) {
    EXPECT_EQ(tournament::SwitchSwap(results), std::nullopt);
  }
  for (std::size_t r = 0; r < setup.rounds.size(); ++r) {
    const tournament::Date day{2026, 3, 2 + static_cast<int>(r)};
    for (std::size_t b = 0; b < setup.rounds[r].size(); ++b) {
      if (setup.rounds[r][b] == '.') continue;
      EXPECT_EQ(tournament::SetResult(results, static_cast<int>(r) + 1, static_cast<int>(b) + 1,
                                      ResultOfCode(setup.rounds[r][b]), day),
                std::nullopt)
          << "round " << r + 1 << " board " << b + 1;
    }
  }
  for (const auto& [k, round] : setup.withdrawn) {
    results.withdrawn_after[static_cast<std::size_t>(k - 1)] = round;
  }
  return results;
}

}  // namespace varn::test
