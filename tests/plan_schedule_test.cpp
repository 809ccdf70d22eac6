// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plan/words.h"
#include "tournament/schedule.h"
#include "tournament/tables.h"

namespace varn {
namespace {

using namespace formats;
using namespace plan;
using namespace tournament;

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back("P" + std::to_string(k));
  return names;
}

using Table = std::vector<Board> (*)(int, int);

// For every size and both systems each plan round is its table's round: the same boards in the
// same order, the bye's board taken out and its participant named as spielfrei.
TEST(PlanSchedule, EveryRoundIsTheTablesRound) {
  const std::pair<int, Table> systems[] = {{kRoundSystem, RoundSystemTable},
                                           {kSlideSystem, SlideSystemTable}};
  for (const auto& [system, table] : systems) {
    for (int n = 3; n <= 15; ++n) {
      const std::optional<Schedule> schedule = MakeSchedule(Names(n), system);
      ASSERT_TRUE(schedule) << "system " << system << " n " << n;
      const int rounds = n % 2 == 0 ? n - 1 : n;
      ASSERT_EQ(static_cast<int>(schedule->rounds.size()), rounds) << "n " << n;
      for (int r = 1; r <= rounds; ++r) {
        std::vector<Board> boards;
        int bye = 0;
        for (const Board& board : table(n, r)) {
          if (board.second == kBye) {
            bye = board.first;
          } else {
            boards.push_back(board);
          }
        }
        const Round& round = schedule->rounds[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(round.number, r);
        EXPECT_EQ(round.boards, boards) << "system " << system << " n " << n << " round " << r;
        EXPECT_EQ(round.bye, bye) << "system " << system << " n " << n << " round " << r;
      }
      EXPECT_EQ(CheckSchedule(*schedule), std::nullopt) << "system " << system << " n " << n;
    }
  }
}

TEST(PlanSchedule, RefusesSizesAndSystemsWithoutATable) {
  for (int n : {0, 1, 2, 16}) EXPECT_FALSE(MakeSchedule(Names(n), kRoundSystem)) << n;
  for (int system : {0, 3, -1}) EXPECT_FALSE(MakeSchedule(Names(5), system)) << system;
}

TEST(PlanSchedule, NamesStayCodePage437AndPrintAsUtf8) {
  const std::vector<std::string> cp437 = {"B\x94rge", "J\x81rgen", "Gau\xE1", "\x99zil"};
  const auto schedule = MakeSchedule(cp437, 1);
  ASSERT_TRUE(schedule);
  EXPECT_EQ(schedule->names, cp437);
  EXPECT_EQ(
      WithUtf8Names(*schedule).names,
      (std::vector<std::string>{"B\xC3\xB6rge", "J\xC3\xBCrgen", "Gau\xC3\x9F", "\xC3\x96zil"}));
}

// Each corruption of a sound schedule is caught, with the first fault it causes.
TEST(PlanCheck, CatchesACorruptedSchedule) {
  struct Case {
    const char* what;
    int n;
    std::function<void(Schedule&)> corrupt;
    const char* fault;
  };
  const Case cases[] = {
      {"a round missing", 6, [](Schedule& s) { s.rounds.pop_back(); }, "4 Runden statt 5"},
      {"rounds out of order", 6, [](Schedule& s) { std::swap(s.rounds[1], s.rounds[2]); },
       "Runde 3 an Stelle 2"},
      {"a board dropped", 6, [](Schedule& s) { s.rounds[2].boards.pop_back(); },
       "Runde 3: Teilnehmer"},
      {"one player twice in a round", 6,
       [](Schedule& s) { s.rounds[0].boards[1].first = s.rounds[0].boards[0].first; },
       "Runde 1: Teilnehmer 1 doppelt"},
      {"a pair met again", 6, [](Schedule& s) { s.rounds[1].boards = s.rounds[0].boards; },
       "spielen schon in Runde 1"},
      {"a number beyond N", 4, [](Schedule& s) { s.rounds[0].boards[0].second = 5; },
       "ungültige Teilnehmernummer 5"},
      {"the bye given twice", 5,
       [](Schedule& s) {
         // Round 1 gives 1 the bye and pairs 2-5, 3-4; these pairs are new, the bye is not.
         s.rounds[1].bye = 1;
         s.rounds[1].boards = {{2, 3}, {4, 5}};
       },
       "Runde 2: Teilnehmer 1 ist zum zweiten Mal spielfrei"},
      {"no bye with odd N", 5, [](Schedule& s) { s.rounds[3].bye = 0; },
       "Runde 4: niemand ist spielfrei"},
      {"a bye with even N", 4, [](Schedule& s) { s.rounds[0].bye = 1; },
       "spielfrei bei gerader Teilnehmerzahl"},
      {"a player left out", 4,
       [](Schedule& s) {
         s.rounds[1].boards[1] = {4, 4};
       },
       "Runde 2: Teilnehmer 4 doppelt"},
      {"a player seated against nobody", 5, [](Schedule& s) { s.rounds[4].boards.pop_back(); },
       "Runde 5: Teilnehmer"},
      {"too few participants", 3, [](Schedule& s) { s.names.pop_back(); }, "Teilnehmerzahl 2"},
  };
  for (const Case& c : cases) {
    std::optional<Schedule> schedule = MakeSchedule(Names(c.n), kRoundSystem);
    ASSERT_TRUE(schedule);
    c.corrupt(*schedule);
    const std::optional<ScheduleFault> fault = CheckSchedule(*schedule);
    ASSERT_TRUE(fault) << c.what;
    const std::string sentence = FaultSentence(*fault);
    EXPECT_NE(sentence.find(c.fault), std::string::npos) << c.what << ": " << sentence;
  }
}

TEST(PlanCheck, TheCheckedLineNamesTheByeOnlyForOddFields) {
  EXPECT_EQ(CheckedLine(*MakeSchedule(Names(4), 1)),
            "Geprüft: jede Paarung genau einmal, jeder Teilnehmer einmal pro Runde");
  EXPECT_EQ(CheckedLine(*MakeSchedule(Names(5), 2)),
            "Geprüft: jede Paarung genau einmal, jeder Teilnehmer einmal pro Runde, jeder genau "
            "einmal spielfrei");
}

// Every participant's seats across the plan: one per round, the bye once for odd N, and the
// opponent's seat the mirror of one's own.
TEST(PlanSchedule, SeatsMirrorEachOther) {
  for (int n = 3; n <= 15; ++n) {
    const Schedule schedule = *MakeSchedule(Names(n), kSlideSystem);
    const auto met = MeetingRounds(schedule);
    for (int k = 1; k <= n; ++k) {
      int byes = 0;
      for (const Round& round : schedule.rounds) {
        const auto seat = SeatOf(round, k);
        ASSERT_TRUE(seat) << n << " " << k;
        if (seat->board == 0) {
          ++byes;
          continue;
        }
        const auto other = SeatOf(round, seat->opponent);
        EXPECT_EQ(other->board, seat->board);
        EXPECT_NE(other->white, seat->white);
        EXPECT_EQ(other->opponent, k);
        EXPECT_EQ(met[k][seat->opponent], round.number);
      }
      EXPECT_EQ(byes, n % 2) << n << " " << k;
      EXPECT_EQ(met[k][k], 0);
    }
  }
}

}  // namespace
}  // namespace varn
