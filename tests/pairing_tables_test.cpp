// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tournament/tables.h"

namespace varn {
namespace {

using namespace tournament;

using Table = std::vector<Board> (*)(int, int);

// "1-bye 2-3" -> {{1, kBye}, {2, 3}}
std::vector<Board> Parse(const std::string& text) {
  std::vector<Board> boards;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const auto dash = pair.find('-');
    const std::string second = pair.substr(dash + 1);
    boards.push_back({std::stoi(pair.substr(0, dash)), second == "bye" ? kBye : std::stoi(second)});
  }
  return boards;
}

std::string Format(const std::vector<Board>& boards) {
  std::string text;
  for (const Board& b : boards) {
    if (!text.empty()) text += ' ';
    text += std::to_string(b.first) + "-" + (b.second == kBye ? "bye" : std::to_string(b.second));
  }
  return text;
}

struct Row {
  int n;
  int round;
  const char* boards;
};

const Row kRoundSystemRows[] = {
    {3, 1, "1-bye 2-3"},
    {3, 2, "1-2 3-bye"},
    {3, 3, "2-bye 3-1"},
    {4, 1, "1-4 2-3"},
    {4, 2, "1-2 4-3"},
    {4, 3, "2-4 3-1"},
    {5, 1, "1-bye 2-5 3-4"},
    {5, 2, "1-2 4-bye 5-3"},
    {5, 3, "2-bye 3-1 4-5"},
    {5, 4, "1-4 2-3 5-bye"},
    {5, 5, "3-bye 4-2 5-1"},
    {6, 1, "1-6 2-5 3-4"},
    {6, 2, "1-2 5-3 6-4"},
    {6, 3, "2-6 3-1 4-5"},
    {6, 4, "1-4 2-3 6-5"},
    {6, 5, "3-6 4-2 5-1"},
    {7, 1, "1-bye 2-7 3-6 4-5"},
    {7, 2, "1-2 5-bye 6-4 7-3"},
    {7, 3, "2-bye 3-1 4-7 5-6"},
    {7, 4, "1-4 2-3 6-bye 7-5"},
    {7, 5, "3-bye 4-2 5-1 6-7"},
    {7, 6, "1-6 2-5 3-4 7-bye"},
    {7, 7, "4-bye 5-3 6-2 7-1"},
    {8, 1, "1-8 2-7 3-6 4-5"},
    {8, 2, "1-2 6-4 7-3 8-5"},
    {8, 3, "2-8 3-1 4-7 5-6"},
    {8, 4, "1-4 2-3 7-5 8-6"},
    {8, 5, "3-8 4-2 5-1 6-7"},
    {8, 6, "1-6 2-5 3-4 8-7"},
    {8, 7, "4-8 5-3 6-2 7-1"},
    {14, 13, "7-14 8-6 9-5 10-4 11-3 12-2 13-1"},
    {15, 1, "1-bye 2-15 3-14 4-13 5-12 6-11 7-10 8-9"},
    {15, 14, "1-14 2-13 3-12 4-11 5-10 6-9 7-8 15-bye"},
    {15, 15, "8-bye 9-7 10-6 11-5 12-4 13-3 14-2 15-1"},
};

const Row kSlideSystemRows[] = {
    {3, 1, "1-2 3-bye"},
    {3, 2, "3-1 2-bye"},
    {3, 3, "2-3 1-bye"},
    {4, 1, "1-4 3-2"},
    {4, 2, "3-1 2-4"},
    {4, 3, "1-2 4-3"},
    {5, 1, "1-4 3-2 5-bye"},
    {5, 2, "5-3 2-1 4-bye"},
    {5, 3, "4-2 1-5 3-bye"},
    {5, 4, "3-1 5-4 2-bye"},
    {5, 5, "2-5 4-3 1-bye"},
    {6, 1, "1-6 5-2 3-4"},
    {6, 2, "5-1 4-6 2-3"},
    {6, 3, "1-4 3-5 6-2"},
    {6, 4, "3-1 2-4 5-6"},
    {6, 5, "1-2 6-3 4-5"},
    {7, 1, "1-6 5-2 3-4 7-bye"},
    {7, 2, "7-5 4-1 2-3 6-bye"},
    {7, 3, "6-4 3-7 1-2 5-bye"},
    {7, 4, "5-3 2-6 7-1 4-bye"},
    {7, 5, "4-2 1-5 6-7 3-bye"},
    {7, 6, "3-1 7-4 5-6 2-bye"},
    {7, 7, "2-7 6-3 4-5 1-bye"},
    {8, 1, "1-8 7-2 3-6 5-4"},
    {8, 2, "7-1 6-8 2-5 4-3"},
    {8, 3, "1-6 5-7 8-4 3-2"},
    {8, 4, "5-1 4-6 7-3 2-8"},
    {8, 5, "1-4 3-5 6-2 8-7"},
    {8, 6, "3-1 2-4 5-8 7-6"},
    {8, 7, "1-2 8-3 4-7 6-5"},
    {9, 1, "1-8 7-2 3-6 5-4 9-bye"},
    {9, 2, "9-7 6-1 2-5 4-3 8-bye"},
    {9, 9, "2-9 8-3 4-7 6-5 1-bye"},
    {10, 1, "1-10 9-2 3-8 7-4 5-6"},
    {10, 9, "1-2 10-3 4-9 8-5 6-7"},
    {11, 1, "1-10 9-2 3-8 7-4 5-6 11-bye"},
    {11, 11, "2-11 10-3 4-9 8-5 6-7 1-bye"},
    {12, 1, "1-12 11-2 3-10 9-4 5-8 7-6"},
    {12, 11, "1-2 12-3 4-11 10-5 6-9 8-7"},
    {13, 1, "1-12 11-2 3-10 9-4 5-8 7-6 13-bye"},
    {13, 13, "2-13 12-3 4-11 10-5 6-9 8-7 1-bye"},
    {14, 1, "1-14 13-2 3-12 11-4 5-10 9-6 7-8"},
    {14, 13, "1-2 14-3 4-13 12-5 6-11 10-7 8-9"},
    {15, 1, "1-14 13-2 3-12 11-4 5-10 9-6 7-8 15-bye"},
    {15, 8, "9-7 6-10 11-5 4-12 13-3 2-14 15-1 8-bye"},
    {15, 15, "2-15 14-3 4-13 12-5 6-11 10-7 8-9 1-bye"},
};

TEST(PairingTables, RoundSystemWorkedRows) {
  for (const Row& row : kRoundSystemRows) {
    EXPECT_EQ(Format(RoundSystemTable(row.n, row.round)), Format(Parse(row.boards)))
        << "N=" << row.n << " round " << row.round;
  }
}

TEST(PairingTables, SlideSystemWorkedRows) {
  for (const Row& row : kSlideSystemRows) {
    EXPECT_EQ(Format(SlideSystemTable(row.n, row.round)), Format(Parse(row.boards)))
        << "N=" << row.n << " round " << row.round;
  }
}

TEST(RoundsFor, AllPlayAllRounds) {
  const int want[] = {0, 0, 0, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15};
  for (int n = 0; n <= 15; ++n) EXPECT_EQ(RoundsFor(n), want[n]) << "N=" << n;
  EXPECT_EQ(RoundsFor(-1), 0);
}

// What both tables share: a complete round robin with the bye second-named.
void ExpectRoundRobin(Table table, int n) {
  std::set<std::pair<int, int>> met;
  std::map<int, int> byes;
  for (int r = 1; r <= RoundsFor(n); ++r) {
    const std::vector<Board> boards = table(n, r);
    ASSERT_EQ(static_cast<int>(boards.size()), (n + 1) / 2) << "N=" << n << " round " << r;
    std::set<int> playing;
    for (const Board& b : boards) {
      ASSERT_GE(b.first, 1);
      ASSERT_LE(b.first, n);
      ASSERT_GE(b.second, 0);
      ASSERT_LE(b.second, n);
      EXPECT_TRUE(playing.insert(b.first).second) << "N=" << n << " round " << r;
      if (b.second == kBye) {
        ++byes[b.first];
        continue;
      }
      EXPECT_TRUE(playing.insert(b.second).second) << "N=" << n << " round " << r;
      EXPECT_TRUE(met.insert(std::minmax(b.first, b.second)).second)
          << "N=" << n << " round " << r << ": " << b.first << "-" << b.second << " again";
    }
    EXPECT_EQ(static_cast<int>(playing.size()), n) << "N=" << n << " round " << r;
  }
  EXPECT_EQ(static_cast<int>(met.size()), n * (n - 1) / 2) << "N=" << n;
  EXPECT_EQ(static_cast<int>(byes.size()), n % 2 == 1 ? n : 0) << "N=" << n;
  for (const auto& [slot, count] : byes) EXPECT_EQ(count, 1) << "N=" << n << " slot " << slot;
}

TEST(PairingTables, RoundSystemIsARoundRobinInBoardOrder) {
  for (int n = 3; n <= 15; ++n) {
    ExpectRoundRobin(RoundSystemTable, n);
    for (int r = 1; r <= RoundsFor(n); ++r) {
      const std::vector<Board> boards = RoundSystemTable(n, r);
      for (std::size_t i = 1; i < boards.size(); ++i) {
        EXPECT_LT(boards[i - 1].first, boards[i].first) << "N=" << n << " round " << r;
      }
      if (n % 2 == 1) {
        // The bye goes to (r + 1) / 2 in odd rounds and (N + 1) / 2 + r / 2 in even ones.
        const int with_bye = r % 2 == 1 ? (r + 1) / 2 : (n + 1) / 2 + r / 2;
        const Board bye_board{with_bye, kBye};
        EXPECT_EQ(std::count(boards.begin(), boards.end(), bye_board), 1)
            << "N=" << n << " round " << r;
      } else {
        // Slot N is second-named in odd rounds, first-named in even ones.
        const int opponent = r % 2 == 1 ? (r + 1) / 2 : n / 2 + r / 2;
        const Board top = r % 2 == 1 ? Board{opponent, n} : Board{n, opponent};
        EXPECT_EQ(std::count(boards.begin(), boards.end(), top), 1) << "N=" << n << " round " << r;
      }
    }
  }
}

TEST(PairingTables, SlideSystemIsARoundRobinWithFixedPlaces) {
  for (int n = 3; n <= 15; ++n) {
    ExpectRoundRobin(SlideSystemTable, n);
    std::map<int, int> first_named;
    for (int r = 1; r <= RoundsFor(n); ++r) {
      const std::vector<Board> boards = SlideSystemTable(n, r);
      for (const Board& b : boards) ++first_named[b.first];
      if (n % 2 == 1) {
        EXPECT_EQ(boards.back(), (Board{n + 1 - r, kBye})) << "N=" << n << " round " << r;
      } else {
        const Board top = r % 2 == 1 ? Board{1, n + 1 - r} : Board{n + 1 - r, 1};
        EXPECT_EQ(boards.front(), top) << "N=" << n << " round " << r;
      }
    }
    for (int slot = 1; slot <= n; ++slot) {
      const int expected = n % 2 == 1 ? (n + 1) / 2 : (slot % 2 == 1 ? n / 2 : n / 2 - 1);
      EXPECT_EQ(first_named[slot], expected) << "N=" << n << " slot " << slot;
    }
  }
}

TEST(PairingTables, NoEntryOutsideTheFieldsAndRounds) {
  const std::pair<int, int> cases[] = {{0, 1},  {1, 1},     {2, 1},    {16, 1},  {-3, 1},
                                       {3, 0},  {3, 4},     {4, 4},    {15, 16}, {14, 14},
                                       {9, -1}, {5, 32767}, {32767, 1}};
  for (const auto& [n, r] : cases) {
    EXPECT_TRUE(RoundSystemTable(n, r).empty()) << "N=" << n << " round " << r;
    EXPECT_TRUE(SlideSystemTable(n, r).empty()) << "N=" << n << " round " << r;
  }
}

}  // namespace
}  // namespace varn
