#include "plan/schedule.h"

#include <vector>

#include "platform/cp437.h"

namespace varn {
namespace {

std::string Participant(int k) {
  return "Teilnehmer " + std::to_string(k);
}

// The first fault of one round: a number out of range, someone seated twice or not at all.
std::optional<std::string> CheckRound(const PlanRound& round, int n,
                                      std::vector<std::vector<int>>& met, std::vector<int>& byes) {
  const std::string where = "Runde " + std::to_string(round.number) + ": ";
  std::vector<int> seated(static_cast<std::size_t>(n + 1), 0);
  const auto seat = [&](int k) -> std::optional<std::string> {
    if (k < 1 || k > n) return where + "ungültige Teilnehmernummer " + std::to_string(k);
    if (++seated[static_cast<std::size_t>(k)] > 1) return where + Participant(k) + " doppelt";
    return std::nullopt;
  };
  for (const Board& board : round.boards) {
    if (auto fault = seat(board.first)) return fault;
    if (auto fault = seat(board.second)) return fault;
    const auto a = static_cast<std::size_t>(board.first);
    const auto b = static_cast<std::size_t>(board.second);
    if (met[a][b] != 0) {
      return where + Participant(board.first) + " und " + Participant(board.second) +
             " spielen schon in Runde " + std::to_string(met[a][b]) + " gegeneinander";
    }
    met[a][b] = met[b][a] = round.number;
  }
  if (n % 2 == 1) {
    if (round.bye == 0) return where + "niemand ist spielfrei";
    if (auto fault = seat(round.bye)) return fault;
    if (++byes[static_cast<std::size_t>(round.bye)] > 1) {
      return where + Participant(round.bye) + " ist zum zweiten Mal spielfrei";
    }
  } else if (round.bye != 0) {
    return where + "spielfrei bei gerader Teilnehmerzahl";
  }
  for (int k = 1; k <= n; ++k) {
    if (seated[static_cast<std::size_t>(k)] == 0) return where + Participant(k) + " fehlt";
  }
  return std::nullopt;
}

}  // namespace

const char* SystemName(int pairing_system) {
  return pairing_system == kSlideSystem ? "RUTSCHSYSTEM" : "RUNDENSYSTEM";
}

std::optional<Schedule> MakeSchedule(const std::vector<std::string>& names_cp437,
                                     int pairing_system) {
  const int n = static_cast<int>(names_cp437.size());
  if (n < 3 || n > 15) return std::nullopt;
  if (pairing_system != kRoundSystem && pairing_system != kSlideSystem) return std::nullopt;
  Schedule schedule;
  schedule.pairing_system = pairing_system;
  for (const std::string& name : names_cp437) schedule.names.push_back(Cp437ToUtf8(name));
  for (int r = 1; r <= RoundsFor(n); ++r) {
    PlanRound round;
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

std::optional<std::string> CheckSchedule(const Schedule& schedule) {
  const int n = schedule.Participants();
  if (n < 3 || n > 15) return "Teilnehmerzahl " + std::to_string(n) + " außerhalb von 3 bis 15";
  if (static_cast<int>(schedule.rounds.size()) != RoundsFor(n)) {
    return std::to_string(schedule.rounds.size()) + " Runden statt " + std::to_string(RoundsFor(n));
  }
  const auto size = static_cast<std::size_t>(n + 1);
  std::vector<std::vector<int>> met(size, std::vector<int>(size, 0));
  std::vector<int> byes(size, 0);
  for (std::size_t i = 0; i < schedule.rounds.size(); ++i) {
    const PlanRound& round = schedule.rounds[i];
    if (round.number != static_cast<int>(i) + 1) {
      return "Runde " + std::to_string(round.number) + " an Stelle " + std::to_string(i + 1);
    }
    if (auto fault = CheckRound(round, n, met, byes)) return fault;
  }
  // Every round seats everyone once, so the pairs that met add up only when none is missing.
  for (int a = 1; a <= n; ++a) {
    for (int b = a + 1; b <= n; ++b) {
      if (met[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] == 0) {
        return Participant(a) + " und " + Participant(b) + " spielen nie gegeneinander";
      }
    }
    if (n % 2 == 1 && byes[static_cast<std::size_t>(a)] == 0) {
      return Participant(a) + " ist nie spielfrei";
    }
  }
  return std::nullopt;
}

std::string CheckedLine(const Schedule& schedule) {
  std::string line = "Geprüft: jede Paarung genau einmal, jeder Teilnehmer einmal pro Runde";
  if (schedule.Participants() % 2 == 1) line += ", jeder genau einmal spielfrei";
  return line;
}

std::vector<std::vector<int>> MeetingRounds(const Schedule& schedule) {
  const auto size = static_cast<std::size_t>(schedule.Participants() + 1);
  std::vector<std::vector<int>> rounds(size, std::vector<int>(size, 0));
  const auto valid = [&](int k) { return k >= 1 && static_cast<std::size_t>(k) < size; };
  for (const PlanRound& round : schedule.rounds) {
    for (const Board& board : round.boards) {
      if (!valid(board.first) || !valid(board.second)) continue;
      const auto a = static_cast<std::size_t>(board.first);
      const auto b = static_cast<std::size_t>(board.second);
      rounds[a][b] = rounds[b][a] = round.number;
    }
  }
  return rounds;
}

std::optional<Seat> SeatOf(const PlanRound& round, int k) {
  if (round.bye == k) return Seat{};
  for (std::size_t i = 0; i < round.boards.size(); ++i) {
    const Board& board = round.boards[i];
    const int number = static_cast<int>(i) + 1;
    if (board.first == k) return Seat{number, true, board.second};
    if (board.second == k) return Seat{number, false, board.first};
  }
  return std::nullopt;
}

}  // namespace varn
