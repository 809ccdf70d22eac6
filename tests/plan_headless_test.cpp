// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a saved draw against the program itself: the draw loaded with DATEI LADEN and
// shown for a round, then the page read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/lines.h"
#include "formats/participants_read.h"
#include "formats/saved_draw_record.h"
#include "plan/words.h"
#include "tests/test_support.h"
#include "tournament/schedule.h"

namespace varn {
namespace {

using namespace formats;
using namespace plan;
using namespace tournament;

using test::TextAt;

// Keys that choose `round` from the loaded round 1: a digit, then "+" past 9.
std::string RoundKeys(int round) {
  std::string keys = "key " + std::to_string(std::min(round, 9)) + "\nstep\n";
  for (int r = 10; r <= round; ++r) keys += "key +\nstep\n";
  return keys;
}

TEST(PlanHeadless, RoundsAreWhatTheProgramDraws) {
  struct Case {
    int n;
    int system;
    std::vector<int> rounds;
  };
  const Case cases[] = {
      {3, kRoundSystem, {1, 3}},   {6, kSlideSystem, {2, 5}},   {9, kRoundSystem, {4, 9}},
      {12, kSlideSystem, {1, 11}}, {15, kRoundSystem, {7, 15}}, {15, kSlideSystem, {12}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int k = 1; k <= c.n; ++k) names.push_back("Spieler " + std::to_string(k));
    SavedDrawRecord record{c.n, c.n % 2 == 0 ? c.n - 1 : c.n, 53, 30, 1, names};
    const std::string saved = FormatSavedDraw(record);
    const auto read = ReadParticipants(saved);
    ASSERT_TRUE(static_cast<bool>(read));
    const Schedule schedule = *MakeSchedule(read->names, c.system);
    for (int r : c.rounds) {
      const std::string where = "n " + std::to_string(c.n) + " system " + std::to_string(c.system) +
                                " round " + std::to_string(r);
      test::ScratchDir dir;
      test::WriteFile(kSavedDrawFileName, saved);
      const auto run =
          test::RunScript("step\nclick 20 15\nstep\n" +
                          std::string(c.system == kSlideSystem ? "key Down\nstep\n" : "") +
                          RoundKeys(r) + "key Enter\nstep\n");
      ASSERT_EQ(run.state().CurrentRound, r) << where;
      ASSERT_EQ(run.state().PairingSystem, c.system) << where;
      const Round& round = schedule.rounds[static_cast<std::size_t>(r - 1)];
      std::vector<std::string> drawn;
      std::string bye;
      for (int row = 10; row <= 24; row += 2) {
        const std::string first = TextAt(run.page(), row, 30, 10);
        const std::string second = TextAt(run.page(), row, 53, 12);
        if (second.starts_with("- SPIELFREI")) {
          bye = first;
        } else if (first != std::string(10, ' ')) {
          drawn.push_back(first + " / " + second);
        }
      }
      std::vector<std::string> planned;
      const auto padded = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
      };
      for (const Board& board : round.boards) {
        planned.push_back(padded(schedule.names[board.first - 1], 10) + " / " +
                          padded("- " + schedule.names[board.second - 1], 12));
      }
      EXPECT_EQ(drawn, planned) << where;
      EXPECT_EQ(bye, round.bye == 0 ? "" : padded(schedule.names[round.bye - 1], 10)) << where;

      // The hand-off file that draw wrote gives the same participants.
      const auto handoff = ReadParticipants(test::ReadFile(kHandoffFileName));
      ASSERT_TRUE(static_cast<bool>(handoff)) << where;
      EXPECT_EQ(handoff->kind, ParticipantList::Kind::kHandoff) << where;
      EXPECT_EQ(handoff->names, names) << where;
    }
  }
}

}  // namespace
}  // namespace varn
