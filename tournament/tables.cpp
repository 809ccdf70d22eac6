// SPDX-License-Identifier: GPL-3.0-or-later
#include "tournament/tables.h"

#include <algorithm>

namespace varn::tournament {
namespace {

bool HasTable(int n, int r) {
  return n <= 15 && r >= 1 && r <= RoundsFor(n);
}

// Remainder from 0 up to divisor - 1, also for negative values.
int Mod(int value, int divisor) {
  return ((value % divisor) + divisor) % divisor;
}

}  // namespace

int RoundsFor(int n) {
  if (n < 3) return 0;
  return n % 2 == 1 ? n : n - 1;
}

std::vector<Board> RoundSystemTable(int n, int r) {
  if (!HasTable(n, r)) return {};
  // An odd field is played as the next even one, its highest slot standing for the bye.
  const int even = n % 2 == 0 ? n : n + 1;
  std::vector<Board> boards;
  for (int i = 1; i <= even / 2; ++i) boards.push_back({i, even + 1 - i});
  for (int round = 2; round <= r; ++round) {
    for (Board& board : boards) {
      for (int* slot : {&board.first, &board.second}) {
        if (*slot != even) *slot = Mod(*slot - 1 + even / 2, even - 1) + 1;
      }
      if (board.first == even || board.second == even) std::swap(board.first, board.second);
    }
  }
  if (n % 2 == 1) {
    for (Board& board : boards) {
      if (board.first == even) board = {board.second, kBye};
      if (board.second == even) board.second = kBye;
    }
  }
  std::sort(boards.begin(), boards.end(),
            [](const Board& a, const Board& b) { return a.first < b.first; });
  return boards;
}

std::vector<Board> SlideSystemTable(int n, int r) {
  if (!HasTable(n, r)) return {};
  const int m = n % 2 == 0 ? n : n - 1;
  std::vector<Board> boards;
  for (int k = 1; k <= m / 2; ++k) {
    if (k % 2 == 1) {
      boards.push_back({k, m + 1 - k});
    } else {
      boards.push_back({m + 1 - k, k});
    }
  }
  if (n % 2 == 1) boards.push_back({n, kBye});
  // Everyone but slot 1 (even fields) or everyone (odd fields) moves r - 1 places on.
  const auto moved = [n, r](int slot) {
    if (slot == kBye) return kBye;
    if (n % 2 == 1) return Mod(slot - r, n) + 1;
    return slot == 1 ? 1 : Mod(slot - r - 1, n - 1) + 2;
  };
  for (Board& board : boards) board = {moved(board.first), moved(board.second)};
  // Slot 1 of an even field is first-named on board 1 in odd rounds only.
  if (n % 2 == 0 && r % 2 == 0) std::swap(boards[0].first, boards[0].second);
  return boards;
}

std::vector<Board> TableOf(int pairing_system, int n, int r) {
  if (pairing_system == 1) return RoundSystemTable(n, r);
  if (pairing_system == 2) return SlideSystemTable(n, r);
  return {};
}

}  // namespace varn::tournament
