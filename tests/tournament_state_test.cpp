// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/tournament_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

TEST(RecountParticipants, CountsNonEmptySlotsOneToFifteen) {
  struct Case {
    const char* what;
    std::vector<int> slots;  // slots that get a name
    int count, rounds;
  };
  std::vector<Case> cases;
  const int kRounds[16] = {0, 0, 0, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15};
  for (int n = 0; n <= 15; ++n) {
    std::vector<int> slots;
    for (int k = 1; k <= n; ++k) slots.push_back(k);
    cases.push_back({"first n slots", slots, n, kRounds[n]});
  }
  cases.push_back({"a gap", {1, 2, 4}, 3, 3});
  cases.push_back({"unused slots", {16, 20, 29, 30}, 0, 0});
  for (const Case& c : cases) {
    TournamentState s;
    for (int k : c.slots) s.ParticipantTable[k] = "N" + std::to_string(k);
    RecountParticipants(s);
    EXPECT_EQ(s.ParticipantCount, c.count) << c.what << " " << c.slots.size();
    EXPECT_EQ(s.RoundCount, c.rounds) << c.what << " " << c.slots.size();
    for (int k = 1; k <= 15; ++k) {
      EXPECT_EQ(s.SlotOccupied[k], s.ParticipantTable[k].empty() ? 0 : 1) << k;
    }
  }
  TournamentState blanks;
  blanks.ParticipantTable[1] = " ";
  blanks.ParticipantTable[2] = "   ";
  RecountParticipants(blanks);
  EXPECT_EQ(blanks.ParticipantCount, 2);
}

}  // namespace
}  // namespace varn
