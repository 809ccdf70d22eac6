// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of the rounds as played (one and two cycles, the swap) and the plan filled in from
// results: its schedule against the tables, its check against broken schedules, and whole plans
// against fixtures read line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plan/html_format.h"
#include "plan/results_plan.h"
#include "plan/text_format.h"
#include "tests/results_builder.h"
#include "tests/test_support.h"
#include "tournament/schedule.h"
#include "tournament/standings.h"
#include "tournament/tables.h"
#include "words/words.h"

namespace varn {
namespace {

using test::Fixture;

using namespace plan;
using namespace tournament;

using test::BuildResults;
using test::ResultsSetup;

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back("Spieler " + std::to_string(k));
  return names;
}

const std::vector<std::string> kFive = {"Anna", "B\x94rge", "Carl", "Dora", "Eva"};

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Whole plans are compared line by line, so that a failure names the first line that differs.
void ExpectSameLines(const std::string& got, const std::string& want, const std::string& what) {
  std::istringstream got_lines(got);
  std::istringstream want_lines(want);
  std::string a;
  std::string b;
  for (int line = 1; std::getline(want_lines, b); ++line) {
    ASSERT_TRUE(std::getline(got_lines, a)) << what << ": ends before line " << line;
    ASSERT_EQ(a, b) << what << ": line " << line;
  }
  EXPECT_FALSE(std::getline(got_lines, a)) << what << ": more lines than the fixture: " << a;
  EXPECT_EQ(got, want) << what;
}

TEST(PlayedSchedule, OneCycleIsTheTablesSchedule) {
  for (const int system : {kRoundSystem, kSlideSystem}) {
    for (int n = 3; n <= 15; ++n) {
      const auto played = PlayedSchedule(Names(n), {n, system, false, false});
      const auto tables = MakeSchedule(Names(n), system);
      ASSERT_TRUE(played && tables) << n;
      ASSERT_EQ(played->rounds.size(), tables->rounds.size()) << n;
      EXPECT_FALSE(played->double_round);
      for (std::size_t r = 0; r < tables->rounds.size(); ++r) {
        EXPECT_EQ(played->rounds[r].boards, tables->rounds[r].boards) << n << " round " << r + 1;
        EXPECT_EQ(played->rounds[r].bye, tables->rounds[r].bye) << n << " round " << r + 1;
        EXPECT_EQ(played->rounds[r].swapped_from, 0);
      }
      EXPECT_EQ(CheckPlayedSchedule(*played), std::nullopt) << n;
    }
  }
  EXPECT_EQ(PlayedSchedule(Names(4), {5, kRoundSystem, false, false}), std::nullopt);
  EXPECT_EQ(PlayedSchedule(Names(2), {2, kRoundSystem, false, false}), std::nullopt);
}

TEST(PlayedSchedule, TwoCyclesPassTheCheckAndNameTheSwap) {
  for (const int system : {kRoundSystem, kSlideSystem}) {
    for (int n = 3; n <= 15; ++n) {
      for (const bool swap : {false, true}) {
        const auto schedule = PlayedSchedule(Names(n), {n, system, true, swap});
        ASSERT_TRUE(schedule) << n;
        const int cycle = RoundsFor(n);
        ASSERT_EQ(static_cast<int>(schedule->rounds.size()), 2 * cycle) << n;
        EXPECT_EQ(CheckPlayedSchedule(*schedule), std::nullopt) << n << " swap " << swap;
        for (const Round& round : schedule->rounds) {
          const bool swapped = swap && (round.number == cycle - 1 || round.number == cycle);
          const int table = round.number == cycle ? cycle - 1 : cycle;
          EXPECT_EQ(RoundHeading(round),
                    "Runde " + std::to_string(round.number) +
                        (swapped ? " = Tabelle Runde " + std::to_string(table) : ""))
              << n;
        }
      }
    }
  }
}

TEST(PlayedSchedule, TheCheckFindsBrokenCycles) {
  using Break = void (*)(Schedule&);
  struct Case {
    const char* what;
    Break change;
    const char* fault;
  };
  const Case cases[] = {
      {"second cycle with the first cycle's colours",
       [](Schedule& s) {
         Board& board = s.rounds[5].boards[0];
         std::swap(board.first, board.second);
       },
       "schon in Runde"},
      {"a round short", [](Schedule& s) { s.rounds.pop_back(); }, "9 Runden statt 10"},
      {"a bye twice in a cycle and once missing",
       [](Schedule& s) { std::swap(s.rounds[5].bye, s.rounds[6].bye); }, "Runde 6"},
      {"someone twice in a round",
       [](Schedule& s) { s.rounds[2].boards[1].first = s.rounds[2].boards[0].first; }, "doppelt"},
      {"rounds out of order", [](Schedule& s) { std::swap(s.rounds[0], s.rounds[1]); },
       "an Stelle 1"},
  };
  for (const Case& c : cases) {
    auto schedule = PlayedSchedule(Names(5), {5, kRoundSystem, true, false});
    ASSERT_TRUE(schedule);
    c.change(*schedule);
    const auto fault = CheckPlayedSchedule(*schedule);
    ASSERT_TRUE(fault) << c.what;
    EXPECT_NE(fault->find(c.fault), std::string::npos) << c.what << ": " << *fault;
  }
}

TEST(PlanResultsText, AmountsInTheLanguagesNotation) {
  struct Case {
    tournament::Amount amount;
    const char* german;
    const char* english;
  };
  for (const Case& c :
       {Case{{0, 2}, "0", "0"}, Case{{1, 2}, "0,5", "0.5"}, Case{{7, 2}, "3,5", "3.5"},
        Case{{28, 2}, "14", "14"}, Case{{37, 4}, "9,25", "9.25"}, Case{{3, 4}, "0,75", "0.75"},
        Case{{6, 4}, "1,5", "1.5"}, Case{{3, 1}, "3", "3"}}) {
    EXPECT_EQ(AmountText(c.amount), c.german) << c.amount.units << "/" << c.amount.per_point;
    const words::LanguageScope english(words::Language::kEnglish);
    EXPECT_EQ(AmountText(c.amount), c.english) << c.amount.units << "/" << c.amount.per_point;
  }
}

// Five players of the round system after three rounds: a draw, a forfeit, and Eva withdrawn
// after round 3 with two of her four games played (50 %: everything counts, her last game is
// shown as lost by forfeit).
ResultsSetup FiveAfterThree() {
  return {kFive, kRoundSystem, false, false, {"1=", "0+", "=1"}, {{5, 3}}};
}

// Four players twice round, the first cycle's last two rounds swapped, every game played; the
// double encounters decide between the tied.
ResultsSetup FourTwiceComplete() {
  return {{"Anna", "B\x94rge", "Carl", "Dora"},
          kSlideSystem,
          true,
          true,
          {"1=", "01", "==", "10", "=1", "0="},
          {}};
}

// Five players, Carl withdrawn after round 1 with one game of four: the 50 % rule annuls him.
ResultsSetup FiveWithAnAnnulledPlayer() {
  return {kFive, kRoundSystem, false, false, {"10", "1.", ".="}, {{3, 1}}};
}

std::string TextOf(const ResultsSetup& setup) {
  const tournament::Results results = BuildResults(setup);
  const auto schedule = PlayedSchedule(setup.names, tournament::SettingsOf(results));
  const PlanResults shown(tournament::StandingsOf(results));
  return PlanText(*schedule, "22.12.2026", &shown);
}

std::string HtmlOf(const ResultsSetup& setup) {
  const tournament::Results results = BuildResults(setup);
  const auto schedule = PlayedSchedule(setup.names, tournament::SettingsOf(results));
  const PlanResults shown(tournament::StandingsOf(results));
  return PlanHtml(*schedule, "22.12.2026", &shown);
}

// The plan in English: the same plan, the same columns, in English words (its own fixture, made
// from the German one's tournament).
TEST(PlanResultsText, TheEnglishPlanIsTheGermanOneInEnglishWords) {
  const std::string german = TextOf(FiveAfterThree());
  const words::LanguageScope english(words::Language::kEnglish);
  const std::string text = TextOf(FiveAfterThree());
  ExpectSameLines(text, Fixture("plan-five-results-en.txt"), "five in English");
  EXPECT_EQ(Count(text, "\n"), Count(german, "\n"));
  const std::string html = HtmlOf(FiveWithAnAnnulledPlayer());
  for (const char* part : {
           "<html lang=\"en\">",
           "<title>Schedule &ndash; ROUND ROBIN, 5 players</title>",
           "<h1>Schedule</h1>",
           "<p class=\"meta\"><b>ROUND ROBIN</b> &middot; 5 players &middot; 5 rounds &middot; "
           "22.12.2026</p>",
           "<h2>Players</h2>",
           "<h3>Round 1</h3>",
           "<tr><th class=\"brett\">Board</th><th>White</th><th>Black</th>"
           "<th class=\"ergebnis\">Result</th></tr>",
           "<p class=\"bye\">bye: <b>Anna</b></p>",
           "<p class=\"checked\">Checked: every pairing exactly once, every player once per "
           "round, each with exactly one bye</p>",
           "<h2>Crosstable &middot; after round 3</h2>",
           "<p class=\"hint\">In each cell, small, the round of the game, below it the result for "
           "the player of the row.</p>",
           "<th class=\"points\">Points</th><th class=\"place\">Place</th>",
           "<p class=\"withdrawn\">* withdrawn: 3 after R1 (not ranked)</p>",
           "<h2>Standings &middot; after round 3</h2>",
           "<tr><th>Place</th><th>No</th><th class=\"name\">Name</th><th>Points</th><th>DE</th>"
           "<th>Wins</th><th>SB</th><th>Koya</th>",
           "<td class=\"remark\">withdrawn after round 1, not ranked</td>",
           "<p class=\"order\">Order on equal points: DE, Wins, SB, Koya (FIDE Handbook C.07, "
           "tie-breaks)<br>DE direct encounter, Wins rounds won (also by forfeit), SB "
           "Sonneborn-Berger, Koya points against the players with at least 50 %</p>",
           "<h2>Player slips</h2>",
           "<h3><small>PLAYER SLIP &middot; ROUND ROBIN</small>3. Carl<small class=\"score\">"
           "0 points &middot; not ranked</small></h3>",
           "<tr><th>Round</th><th>Board</th><th>Colour</th><th>Score</th><th>Opponent</th></tr>",
           "<td colspan=\"4\" class=\"spielfrei\">bye</td>",
       }) {
    EXPECT_NE(html.find(part), std::string::npos) << part;
  }
  for (const char* german_word : {"Runde", "Brett", "Weiß", "Teilnehmer", "Punkte", "Platz",
                                  "spielfrei<", "Kreuztabelle", "Rangliste", "Spielerzettel"}) {
    EXPECT_EQ(html.find(german_word), std::string::npos) << german_word;
    EXPECT_EQ(text.find(german_word), std::string::npos) << german_word;
  }
}

TEST(PlanResultsText, WholePlansAreTheFixtures) {
  ExpectSameLines(TextOf(FiveAfterThree()), Fixture("plan-five-results.txt"), "five");
  ExpectSameLines(TextOf(FourTwiceComplete()), Fixture("plan-four-double.txt"), "four double");
  ExpectSameLines(HtmlOf(FiveWithAnAnnulledPlayer()), Fixture("plan-five-annulled.html"),
                  "five annulled");
}

// A withdrawal is marked "*" before the name in the crosstable of both formats, and the line
// under it says after which round, and whether the 50 % rule annuls the games.
TEST(PlanResultsText, WithdrawalsAreMarkedInTheCrosstable) {
  struct Case {
    const char* what;
    ResultsSetup setup;
    std::vector<const char*> marked_text;  // the crosstable's rows with "*"
    std::vector<const char*> marked_html;  // the name cells with "*"
    const char* footnote;
  };
  const Case cases[] = {
      {"over 50 %: counted",
       FiveAfterThree(),
       {"  5 *Eva   |"},
       {"* Eva"},
       "* zurückgezogen: 5 nach Runde 3"},
      {"under 50 %: annulled",
       FiveWithAnAnnulledPlayer(),
       {"  3 *Carl  |"},
       {"* Carl"},
       "* zurückgezogen: 3 nach Runde 1 (nicht gewertet)"},
      // Carl after one game of four; Eva after round 3 with two of her four games over the
      // board (round 2 was Carl's forfeit): exactly half, counted.
      {"two, in list order",
       {kFive, kRoundSystem, false, false, {"10", "1.", ".="}, {{5, 3}, {3, 1}}},
       {"  3 *Carl  |", "  5 *Eva   |"},
       {"* Carl", "* Eva"},
       "* zurückgezogen: 3 nach Runde 1 (nicht gewertet), 5 nach Runde 3"},
      {"none", FourTwiceComplete(), {}, {}, ""},
  };
  for (const Case& c : cases) {
    const std::string text = TextOf(c.setup);
    const std::string cross = text.substr(text.find("Kreuztabelle"));
    const std::string table = cross.substr(0, cross.find("\n\n") + 1);
    EXPECT_EQ(Count(table, " *"), static_cast<int>(c.marked_text.size())) << c.what << table;
    for (const char* row : c.marked_text) {
      EXPECT_NE(table.find(std::string("\n") + row), std::string::npos) << c.what << table;
    }
    const std::string html = HtmlOf(c.setup);
    EXPECT_EQ(Count(html, "<td class=\"name\">* "), static_cast<int>(c.marked_html.size()))
        << c.what;
    for (const char* cell : c.marked_html) {
      EXPECT_NE(html.find(std::string("<td class=\"name\">") + cell + "</td>"), std::string::npos)
          << c.what;
    }
    if (*c.footnote == '\0') {
      EXPECT_EQ(text.find("zurückgezogen:"), std::string::npos) << c.what;
      EXPECT_EQ(html.find("withdrawn"), std::string::npos) << c.what;
      continue;
    }
    // The line closes the table: the text's last line before the blank one, the page's paragraph
    // after </table>.
    EXPECT_TRUE(table.ends_with(std::string("|\n") + c.footnote + "\n")) << c.what << table;
    EXPECT_NE(html.find(std::string("</table>\n<p class=\"withdrawn\">") + c.footnote +
                        "</p>\n</section>\n<section class=\"ranking sheet\">"),
              std::string::npos)
        << c.what;
  }
}

// With results the slips' opponent column is narrower: 32 characters of text; in the page
// "Schmidt, Anna" becomes "Schmidt, A.".
TEST(PlanResultsText, LongOpponentsOnSlipsWithResults) {
  const ResultsSetup setup{{"Schmidt, Anna",
                            "M\x81ller-L\x81"
                            "denscheidt-Oberhausen, Hans-Peter",
                            "Carl", "Dora", "Eva"},
                           kRoundSystem,
                           false,
                           false,
                           {"1=", "0+"},
                           {}};
  const std::string text = TextOf(setup);
  const std::string slips = text.substr(text.find("Spielerzettel"));
  EXPECT_NE(slips.find("  2 Müller-Lüdenscheidt-Oberhausen\n"), std::string::npos) << slips;
  std::istringstream lines(slips);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("   ")) continue;  // a row, not a heading
    EXPECT_LE(TextWidth(line), kSlipTextWidth) << line;
    EXPECT_EQ(line.find("Oberhausen, "), std::string::npos) << line;
  }
  const std::string html = HtmlOf(setup);
  EXPECT_NE(html.find("<td>1. Schmidt, A.</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>2. Müller-Lüd.</td>"), std::string::npos);
  EXPECT_EQ(html.find("<td>1. Schmidt, Anna</td>"), std::string::npos);
}

TEST(PlanResultsText, TwoCyclesWithoutResults) {
  const auto schedule = PlayedSchedule(kFive, {5, kRoundSystem, true, true});
  const std::string text = PlanText(*schedule, "22.12.2026");
  EXPECT_NE(text.find("RUNDENSYSTEM doppelrundig, 5 Teilnehmer, 10 Runden, 22.12.2026\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nRunde 4 = Tabelle Runde 5\n"), std::string::npos);
  EXPECT_NE(text.find("\nRunde 5 = Tabelle Runde 4\n"), std::string::npos);
  EXPECT_NE(text.find("jede Paarung genau zweimal, einmal mit jeder Farbe"), std::string::npos);
  // Anna meets Börge in rounds 2 and 7, every cell names both rounds, nothing is filled in.
  EXPECT_NE(text.find("  1  Anna  |XXXXX|2/7  |"), std::string::npos) << text;
  EXPECT_EQ(text.find("Rangliste"), std::string::npos);
  const std::string html = PlanHtml(*schedule, "22.12.2026");
  EXPECT_NE(html.find("<td class=\"meet\"><span>R2 &middot; R7</span></td>"), std::string::npos);
  EXPECT_NE(html.find("<h3>Runde 4 = Tabelle Runde 5</h3>"), std::string::npos);
}

}  // namespace
}  // namespace varn
