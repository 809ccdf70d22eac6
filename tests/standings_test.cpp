// SPDX-License-Identifier: GPL-3.0-or-later
// The standings against decisive cases: FIDE's own tie-break exercise (fed as games, since its
// pairings are not the program's tables), withdrawals on both sides of 50 %, the direct encounter
// while not all tied players have met, and over two games in a double round robin.
#include "tournament/standings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace varn::tournament {
namespace {

constexpr Result W = Result::kWhiteWins;
constexpr Result D = Result::kDraw;
constexpr Result B = Result::kBlackWins;
constexpr Result WF = Result::kWhiteForfeit;
constexpr Result BF = Result::kBlackForfeit;
constexpr Result None = Result::kNone;

std::vector<TieBreak> List(TieBreakPreset preset) {
  const auto list = TieBreaksOf(preset);
  return {list.begin(), list.end()};
}

// Six participants, five rounds, White named first.
std::vector<Game> FideExercise() {
  return {
      {1, 1, 5, D}, {1, 2, 6, W},  {1, 3, 4, W}, {2, 1, 2, W}, {2, 5, 4, W},
      {2, 6, 3, B}, {3, 3, 1, B},  {3, 2, 5, W}, {3, 4, 6, D}, {4, 1, 4, B},
      {4, 2, 3, D}, {4, 5, 6, BF}, {5, 6, 1, B}, {5, 4, 2, B}, {5, 3, 5, W},
  };
}

// Expected values of one participant: half points, wins, SB in quarter points, KS in half
// points, the place range, and DE in quarter points where it was applied.
struct Expected {
  int points;
  int wins;
  int sonneborn_berger;
  int koya;
  int place_first;
  int place_last;
  std::optional<int> direct_encounter;
  bool ranked = true;
};

void ExpectRows(const Standings& standings, const std::vector<Expected>& expected) {
  ASSERT_EQ(standings.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("participant " + std::to_string(i + 1));
    const Standing& row = standings.rows[i];
    const Expected& want = expected[i];
    EXPECT_EQ(row.participant, static_cast<int>(i) + 1);
    EXPECT_EQ(row.points, want.points);
    EXPECT_EQ(row.wins, want.wins);
    EXPECT_EQ(row.sonneborn_berger, want.sonneborn_berger);
    EXPECT_EQ(row.koya, want.koya);
    EXPECT_EQ(row.place_first, want.place_first);
    EXPECT_EQ(row.place_last, want.place_last);
    EXPECT_EQ(row.direct_encounter, want.direct_encounter);
    EXPECT_EQ(row.ranked, want.ranked);
  }
}

TEST(StandingsTest, FideExerciseWithEitherPreset) {
  struct Case {
    TieBreakPreset preset;
    std::vector<Expected> rows;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      // 2 and 3 stay tied on everything; 4, 5, 6 are separated by the games among them, the
      // forfeit counting as a game (1.5, 1, 0.5).
      {TieBreakPreset::kDirectEncounterFirst,
       {{7, 3, 37, 4, 1, 1, 8},
        {7, 3, 25, 1, 2, 3, 2},
        {7, 3, 25, 1, 2, 3, 2},
        {3, 1, 17, 2, 6, 6, 2},
        {3, 1, 13, 1, 5, 5, 4},
        {3, 1, 9, 0, 4, 4, 6}},
       {1, 2, 3, 6, 5, 4}},
      // Sonneborn-Berger first reverses the last three; the direct encounter is reached only by
      // 2 and 3 and names the games between the two of them.
      {TieBreakPreset::kSonnebornBergerFirst,
       {{7, 3, 37, 4, 1, 1, std::nullopt},
        {7, 3, 25, 1, 2, 3, 2},
        {7, 3, 25, 1, 2, 3, 2},
        {3, 1, 17, 2, 4, 4, std::nullopt},
        {3, 1, 13, 1, 5, 5, std::nullopt},
        {3, 1, 9, 0, 6, 6, std::nullopt}},
       {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    const Standings standings = StandingsOf({6, 1, FideExercise(), {}, List(c.preset)});
    ExpectRows(standings, c.rows);
    EXPECT_EQ(standings.order, c.order);
    EXPECT_EQ(standings.after_round, 5);
    EXPECT_TRUE(standings.complete);
  }
}

TEST(StandingsTest, CrosstableCellsShowForfeitsAndBlanks) {
  std::vector<Game> games = FideExercise();
  games[14].result = None;  // 3-5 of the last round not played yet
  const Standings standings = StandingsOf({6, 1, games, {}, List({})});
  EXPECT_EQ(CrosstableCell(standings, 6, 5), std::vector<Mark>{Mark::kForfeitWin});
  EXPECT_EQ(CrosstableCell(standings, 5, 6), std::vector<Mark>{Mark::kForfeitLoss});
  EXPECT_EQ(CrosstableCell(standings, 1, 5), std::vector<Mark>{Mark::kDraw});
  EXPECT_EQ(CrosstableCell(standings, 3, 1), std::vector<Mark>{Mark::kLoss});
  EXPECT_EQ(CrosstableCell(standings, 1, 3), std::vector<Mark>{Mark::kWin});
  EXPECT_EQ(CrosstableCell(standings, 3, 5), std::vector<Mark>{Mark::kBlank});
  EXPECT_TRUE(CrosstableCell(standings, 2, 2).empty());
  EXPECT_TRUE(CrosstableCell(standings, 0, 2).empty());
  EXPECT_EQ(standings.after_round, 4);
  EXPECT_FALSE(standings.complete);
}

// Participant 4 of the exercise withdraws: after round 2 they have played 2 of 5 games, fewer
// than half, so nothing won by or against them counts; after round 3 they have played 3 and
// everything counts, their last two games scored as forfeits.
TEST(StandingsTest, WithdrawalOnBothSidesOfHalf) {
  struct Case {
    int withdrawn_after;
    std::vector<Expected> rows;
    std::vector<int> order;
    int points_as_shown_of_4;
  };
  const std::vector<Case> cases = {
      {2,
       {{7, 3, 25, 4, 1, 1, std::nullopt},
        {5, 2, 11, 1, 2, 3, 2},
        {5, 2, 11, 1, 2, 3, 2},
        {0, 0, 0, 0, 0, 0, std::nullopt, false},
        {1, 0, 7, 1, 5, 5, std::nullopt},
        {2, 1, 2, 0, 4, 4, std::nullopt}},
       {1, 2, 3, 6, 5, 4},
       0},
      {3,
       {{9, 4, 39, 4, 1, 1, std::nullopt},
        {7, 3, 21, 1, 2, 3, 2},
        {7, 3, 21, 1, 2, 3, 2},
        {1, 0, 3, 0, 6, 6, std::nullopt},
        {3, 1, 11, 1, 5, 5, 0},
        {3, 1, 7, 0, 4, 4, 4}},
       {1, 2, 3, 6, 5, 4},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withdrawn_after);
    std::vector<int> withdrawn(6, kNotWithdrawn);
    withdrawn[3] = c.withdrawn_after;
    const Standings standings = StandingsOf({6, 1, FideExercise(), withdrawn, List({})});
    std::vector<Expected> rows = c.rows;
    // The unranked row keeps its own points, which count for nobody.
    if (!rows[3].ranked) rows[3].points = c.points_as_shown_of_4;
    ExpectRows(standings, rows);
    EXPECT_EQ(standings.order, c.order);
    EXPECT_EQ(standings.rows[3].shown_points, c.points_as_shown_of_4);
    EXPECT_EQ(standings.rows[3].withdrawn_after, c.withdrawn_after);
    // 1-4 of round 4, which 4 won over the board: shown as + for 1 and - for 4 either way.
    EXPECT_EQ(CrosstableCell(standings, 1, 4), std::vector<Mark>{Mark::kForfeitWin});
    EXPECT_EQ(CrosstableCell(standings, 4, 1), std::vector<Mark>{Mark::kForfeitLoss});
    const GameView& round4 = standings.games[9];
    EXPECT_EQ(round4.entered, B);
    EXPECT_EQ(round4.shown, WF);
    EXPECT_EQ(round4.counted, c.withdrawn_after == 3);
    // Their games before the withdrawal stay in the crosstable as played.
    EXPECT_EQ(CrosstableCell(standings, 4, 3), std::vector<Mark>{Mark::kLoss});
  }
}

TEST(StandingsTest, BothWithdrawnShowNeitherPlayed) {
  std::vector<int> withdrawn(6, kNotWithdrawn);
  withdrawn[0] = 3;  // 3 of 5 played: counts
  withdrawn[3] = 3;
  const Standings standings = StandingsOf({6, 1, FideExercise(), withdrawn, List({})});
  EXPECT_EQ(standings.games[9].shown, Result::kNeitherPlayed);  // 1-4 of round 4
  EXPECT_EQ(CrosstableCell(standings, 1, 4), std::vector<Mark>{Mark::kForfeitLoss});
  EXPECT_EQ(CrosstableCell(standings, 4, 1), std::vector<Mark>{Mark::kForfeitLoss});
  EXPECT_TRUE(standings.rows[0].ranked);
  EXPECT_EQ(standings.rows[0].points, 5);  // ½ + 1 + 1, then - and -
}

// During the tournament 1, 2 and 3 stand tied on one point; 1 has beaten 2, but 3 has met
// neither, so the direct encounter does not separate them and Sonneborn-Berger puts 2 first.
TEST(StandingsTest, DirectEncounterWaitsUntilAllTiedHaveMet) {
  const std::vector<Game> games = {
      {1, 1, 2, W}, {1, 3, 6, W},    {1, 4, 5, W},    {2, 2, 4, W},
      {2, 6, 4, B}, {2, 1, 3, None}, {3, 5, 1, None}, {3, 3, 2, None},
  };
  const Standings standings = StandingsOf({6, 1, games, {}, List({})});
  EXPECT_EQ(standings.order, (std::vector<int>{4, 2, 1, 3, 5, 6}));
  EXPECT_EQ(standings.rows[1].place_first, 2);
  EXPECT_EQ(standings.rows[0].place_first, 3);
  EXPECT_EQ(standings.rows[0].direct_encounter, std::nullopt);
  EXPECT_EQ(standings.rows[1].sonneborn_berger, 8);  // 4's two points times a win
  EXPECT_EQ(standings.rows[4].place_first, 5);       // 5 and 6 share 5-6
  EXPECT_EQ(standings.rows[5].place_last, 6);
  EXPECT_EQ(standings.after_round, 1);
}

// A double round robin of three: 1 and 2 tie on points and play each other twice. A win and a
// loss leave them tied on DE (their average is ½ each); a win and a draw separate them although
// 2 has more wins.
TEST(StandingsTest, DirectEncounterOverTwoGames) {
  struct Case {
    const char* name;
    std::vector<Game> games;
    std::vector<Expected> rows;
  };
  const std::vector<Case> cases = {
      {"win and loss",
       {{1, 1, 2, W}, {1, 1, 3, W}, {2, 2, 3, W}, {2, 2, 1, W}, {3, 3, 1, D}, {3, 3, 2, D}},
       {{5, 2, 16, 2, 1, 2, 2}, {5, 2, 16, 2, 1, 2, 2}, {2, 0, 10, 2, 3, 3, std::nullopt}}},
      {"win and draw",
       {{1, 1, 2, W}, {1, 1, 3, D}, {2, 2, 3, W}, {2, 2, 1, D}, {3, 3, 1, D}, {3, 3, 2, B}},
       {{5, 1, 19, 3, 1, 1, 3}, {5, 2, 13, 1, 2, 2, 1}, {2, 0, 10, 2, 3, 3, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Standings standings = StandingsOf({3, 2, c.games, {}, List({})});
    ExpectRows(standings, c.rows);
    EXPECT_EQ(CrosstableCell(standings, 1, 2).size(), 2u);
  }
}

// Half of the second cycle played: the pair that met once is ranked by that game.
TEST(StandingsTest, DirectEncounterAveragesTheGamesPlayedSoFar) {
  const std::vector<Game> games = {
      {1, 1, 2, W}, {1, 3, 1, B}, {2, 2, 3, W}, {2, 3, 2, B}, {3, 1, 3, B}, {3, 2, 1, None},
  };
  const Standings standings = StandingsOf({3, 2, games, {}, List({})});
  // 1 and 2 both have two points; 1 won their one game so far.
  EXPECT_EQ(standings.rows[0].points, 4);
  EXPECT_EQ(standings.rows[1].points, 4);
  EXPECT_EQ(standings.rows[0].direct_encounter, 4);
  EXPECT_EQ(standings.rows[1].direct_encounter, 0);
  EXPECT_EQ(standings.order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CrosstableCell(standings, 2, 1), (std::vector<Mark>{Mark::kLoss, Mark::kBlank}));
}

TEST(StandingsTest, ValuesCarryTheirUnits) {
  const Standings standings = StandingsOf({6, 1, FideExercise(), {}, List({})});
  const Standing& first = standings.rows[0];
  EXPECT_EQ(TieBreakValue(first, TieBreak::kSonnebornBerger), (Amount{37, 4}));
  EXPECT_EQ(TieBreakValue(first, TieBreak::kKoya), (Amount{4, 2}));
  EXPECT_EQ(TieBreakValue(first, TieBreak::kWins), (Amount{3, 1}));
  EXPECT_EQ(TieBreakValue(first, TieBreak::kDirectEncounter), (Amount{8, 4}));
  EXPECT_EQ(MarkText(Mark::kDraw), "\xAB");
  EXPECT_EQ(TieBreakCode(TieBreaksOf(TieBreakPreset::kSonnebornBergerFirst)[0]), "SB");
}

}  // namespace
}  // namespace varn::tournament
