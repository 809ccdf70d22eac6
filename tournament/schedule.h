// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole tournament from the pairing tables: every round's boards in the order the program
// draws them, the bye apart. Names stay code page 437 bytes, as the program holds them; each
// surface converts them for its own output.
#include <optional>
#include <string>
#include <vector>

#include "tournament/tables.h"

namespace varn::tournament {

inline constexpr int kRoundSystem = 1;
inline constexpr int kSlideSystem = 2;

struct Round {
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
  std::vector<std::string> names;  // code page 437; participant k is names[k - 1]
  std::vector<Round> rounds;
  // Every pair meets twice: rounds R+1..2R repeat the first cycle with the colours reversed.
  bool double_round = false;

  int Participants() const { return static_cast<int>(names.size()); }
};

// The schedule of `names` (participants 1..N in list order) in `pairing_system` (1 round
// system, 2 slide system); nothing for N outside 3..15 or another system.
std::optional<Schedule> MakeSchedule(const std::vector<std::string>& names, int pairing_system);

// The first way in which a schedule is not a complete round robin.
struct ScheduleFault {
  enum class Kind {
    kParticipantCount,    // N outside 3..15; `other` is N
    kRoundCount,          // `other` rounds where R(N) are due; `round` is R(N)
    kRoundOrder,          // round `round` stands at place `other`
    kUnknownParticipant,  // in round `round`, number participants[0] is no participant
    kSeatedTwice,         // participants[0] has two places in round `round`
    kMetBefore,           // participants[0] and [1] meet again in `round`, first in `other`
    kNoBye,               // odd N and nobody meets the bye in `round`
    kSecondBye,           // participants[0] meets the bye a second time in `round`
    kByeInEvenField,      // a bye in `round` with even N
    kMissing,             // participants[0] has no place in `round`
    kNeverMet,            // participants[0] and [1] never meet
    // A double round robin, where every pair meets twice, once with each colour:
    kSameColoursAgain,  // participants[0] has White against [1] again in `round`, first in `other`
    kThirdBye,          // participants[0] meets the bye a third time in `round`
    kNeverWhite,        // participants[0] never has White against participants[1]
  };
  Kind kind = Kind::kParticipantCount;
  int round = 0;  // 0 when the fault belongs to no one round
  std::vector<int> participants;
  int other = 0;

  bool operator==(const ScheduleFault&) const = default;
};

// Nothing when every pair meets exactly once, every participant has exactly one board or the
// bye in every round, and with odd N everyone meets the bye exactly once (with one bye in each
// of the N rounds and none twice, that follows: no fault of its own). In a double round robin
// (`double_round`, 2R rounds) every pair meets exactly twice, once with each colour, and with odd
// N everyone meets the bye exactly twice.
std::optional<ScheduleFault> CheckSchedule(const Schedule& schedule);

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
std::optional<Seat> SeatOf(const Round& round, int k);

}  // namespace varn::tournament
