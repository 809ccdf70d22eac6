#pragma once
// The whole tournament from the pairing tables: every round's boards in the order the program
// draws them, the bye apart. Platform-free.
#include <optional>
#include <string>
#include <vector>

#include "pairing/tables.h"

namespace varn {

inline constexpr int kRoundSystem = 1;
inline constexpr int kSlideSystem = 2;

struct PlanRound {
  int number = 0;  // 1..R(N)
  // Participant numbers 1..N, first-named plays White; board k is boards[k - 1], counted in the
  // program's board order with the bye's line left out.
  std::vector<Board> boards;
  int bye = 0;  // the participant who meets the bye; 0 for even N
  // With the swap of a double round robin's last two first-cycle rounds: the tables' round it
  // plays ("Runde 5 = Tabelle Runde 6"); 0 where it plays its own.
  int swapped_from = 0;
};

struct Schedule {
  int pairing_system = kRoundSystem;
  std::vector<std::string> names;  // UTF-8; participant k is names[k - 1]
  std::vector<PlanRound> rounds;
  // Every pair meets twice: rounds R+1..2R repeat the first cycle with the colours reversed.
  bool double_round = false;

  int Participants() const { return static_cast<int>(names.size()); }
};

// The schedule of `names_cp437` (participants 1..N in list order) in `pairing_system` (1 round
// system, 2 slide system); nothing for N outside 3..15 or another system.
std::optional<Schedule> MakeSchedule(const std::vector<std::string>& names_cp437,
                                     int pairing_system);

// The first way in which `schedule` is not a complete round robin, as a German sentence; nothing
// when every pair meets exactly once, every participant has exactly one board or the bye in
// every round, and with odd N everyone meets the bye exactly once.
std::optional<std::string> CheckSchedule(const Schedule& schedule);

// The line that states what CheckSchedule has proved.
std::string CheckedLine(const Schedule& schedule);

// "RUNDENSYSTEM" or "RUTSCHSYSTEM".
const char* SystemName(int pairing_system);

// The round in which participants a and b meet, as rounds[a][b] for 1 <= a, b <= N; 0 where they
// do not (the diagonal).
std::vector<std::vector<int>> MeetingRounds(const Schedule& schedule);

// Where participant `k` plays in `round`: the board number (0 for the bye), White or not, and the
// opponent (0 for the bye). Nothing when k has no place in the round.
struct Seat {
  int board = 0;
  bool white = false;
  int opponent = 0;
};
std::optional<Seat> SeatOf(const PlanRound& round, int k);

}  // namespace varn
