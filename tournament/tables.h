// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed pairing tables of the round system and the slide system.
#include <vector>

namespace varn::tournament {

// Participant numbers 1..N; the bye is kBye and is always second-named.
inline constexpr int kBye = 0;

struct Board {
  int first = 0;
  int second = 0;
  bool operator==(const Board&) const = default;
};

// Rounds of an all-play-all of `n` participants: 0 below 3, n when odd, n - 1 when even. The
// tables hold exactly these rounds, and the recount takes RoundCount from here.
int RoundsFor(int n);

// The boards of round r for n participants, board 1 first; empty for n outside 3..15 or r
// outside 1..R(n).
std::vector<Board> RoundSystemTable(int n, int r);
std::vector<Board> SlideSystemTable(int n, int r);

// The table of `pairing_system` (1 round system, 2 slide system); empty for any other system.
std::vector<Board> TableOf(int pairing_system, int n, int r);

}  // namespace varn::tournament
