// SPDX-License-Identifier: GPL-3.0-or-later
#include "tournament/schedule.h"

#include <utility>
#include <vector>

namespace varn::tournament {
namespace {

using Kind = ScheduleFault::Kind;

ScheduleFault Fault(Kind kind, int round, std::vector<int> participants = {}, int other = 0) {
  return {kind, round, std::move(participants), other};
}

// How often a schedule has each pair meet: once, or twice with each colour once.
struct Cycles {
  bool twice = false;
  int Byes() const { return twice ? 2 : 1; }
};

// The first fault of one round: a number out of range, someone seated twice or not at all, a
// pair meeting again (in two cycles: with the same colours again), a bye too many. met[a][b] is
// the round in which a first had White against b (one cycle: either colour).
std::optional<ScheduleFault> CheckRound(const Round& round, int n, Cycles cycles,
                                        std::vector<std::vector<int>>& met,
                                        std::vector<int>& byes) {
  const int r = round.number;
  std::vector<int> seated(static_cast<std::size_t>(n + 1), 0);
  const auto seat = [&](int k) -> std::optional<ScheduleFault> {
    if (k < 1 || k > n) return Fault(Kind::kUnknownParticipant, r, {k});
    if (++seated[static_cast<std::size_t>(k)] > 1) return Fault(Kind::kSeatedTwice, r, {k});
    return std::nullopt;
  };
  for (const Board& board : round.boards) {
    if (auto fault = seat(board.first)) return fault;
    if (auto fault = seat(board.second)) return fault;
    const auto a = static_cast<std::size_t>(board.first);
    const auto b = static_cast<std::size_t>(board.second);
    if (met[a][b] != 0) {
      return Fault(cycles.twice ? Kind::kSameColoursAgain : Kind::kMetBefore, r,
                   {board.first, board.second}, met[a][b]);
    }
    met[a][b] = r;
    if (!cycles.twice) met[b][a] = r;
  }
  if (n % 2 == 1) {
    if (round.bye == 0) return Fault(Kind::kNoBye, r);
    if (auto fault = seat(round.bye)) return fault;
    if (++byes[static_cast<std::size_t>(round.bye)] > cycles.Byes()) {
      return Fault(cycles.twice ? Kind::kThirdBye : Kind::kSecondBye, r, {round.bye});
    }
  } else if (round.bye != 0) {
    return Fault(Kind::kByeInEvenField, r);
  }
  for (int k = 1; k <= n; ++k) {
    if (seated[static_cast<std::size_t>(k)] == 0) return Fault(Kind::kMissing, r, {k});
  }
  return std::nullopt;
}

}  // namespace

std::optional<Schedule> MakeSchedule(const std::vector<std::string>& names, int pairing_system) {
  const int n = static_cast<int>(names.size());
  if (n < 3 || n > 15) return std::nullopt;
  if (pairing_system != kRoundSystem && pairing_system != kSlideSystem) return std::nullopt;
  Schedule schedule;
  schedule.pairing_system = pairing_system;
  schedule.names = names;
  for (int r = 1; r <= RoundsFor(n); ++r) {
    Round round;
    round.number = r;
    for (const Board& board : TableOf(pairing_system, n, r)) {
      if (board.second == kBye) {
        round.bye = board.first;
      } else if (board.first == kBye) {
        round.bye = board.second;
      } else {
        round.boards.push_back(board);
      }
    }
    schedule.rounds.push_back(std::move(round));
  }
  return schedule;
}

std::optional<ScheduleFault> CheckSchedule(const Schedule& schedule) {
  const int n = schedule.Participants();
  if (n < 3 || n > 15) return Fault(Kind::kParticipantCount, 0, {}, n);
  const Cycles cycles{schedule.double_round};
  const int due = RoundsFor(n) * (cycles.twice ? 2 : 1);
  const int rounds = static_cast<int>(schedule.rounds.size());
  if (rounds != due) return Fault(Kind::kRoundCount, due, {}, rounds);
  const auto size = static_cast<std::size_t>(n + 1);
  std::vector<std::vector<int>> met(size, std::vector<int>(size, 0));
  std::vector<int> byes(size, 0);
  for (std::size_t i = 0; i < schedule.rounds.size(); ++i) {
    const Round& round = schedule.rounds[i];
    if (round.number != static_cast<int>(i) + 1) {
      return Fault(Kind::kRoundOrder, round.number, {}, static_cast<int>(i) + 1);
    }
    if (auto fault = CheckRound(round, n, cycles, met, byes)) return fault;
  }
  // Every round seats everyone once and no pair meets too often, so the meetings add up only
  // when none is missing.
  for (int a = 1; a <= n; ++a) {
    for (int b = cycles.twice ? 1 : a + 1; b <= n; ++b) {
      if (a == b || met[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] != 0) continue;
      return Fault(cycles.twice ? Kind::kNeverWhite : Kind::kNeverMet, 0, {a, b});
    }
  }
  // Nobody can have too few byes: with odd N every round has its one bye (kNoBye) and nobody
  // more than their share (kSecondBye, kThirdBye), and there are as many byes as shares.
  return std::nullopt;
}

std::vector<std::vector<int>> MeetingRounds(const Schedule& schedule) {
  const auto size = static_cast<std::size_t>(schedule.Participants() + 1);
  std::vector<std::vector<int>> rounds(size, std::vector<int>(size, 0));
  const auto valid = [&](int k) { return k >= 1 && static_cast<std::size_t>(k) < size; };
  for (const Round& round : schedule.rounds) {
    for (const Board& board : round.boards) {
      if (!valid(board.first) || !valid(board.second)) continue;
      const auto a = static_cast<std::size_t>(board.first);
      const auto b = static_cast<std::size_t>(board.second);
      rounds[a][b] = rounds[b][a] = round.number;
    }
  }
  return rounds;
}

std::optional<Seat> SeatOf(const Round& round, int k) {
  if (round.bye == k) return Seat{};
  for (std::size_t i = 0; i < round.boards.size(); ++i) {
    const Board& board = round.boards[i];
    const int number = static_cast<int>(i) + 1;
    if (board.first == k) return Seat{number, true, board.second};
    if (board.second == k) return Seat{number, false, board.first};
  }
  return std::nullopt;
}

}  // namespace varn::tournament
