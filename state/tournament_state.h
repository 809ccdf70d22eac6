// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one record of the tournament, owned by the main program for the whole run. Every part of
// the program reads and writes its fields directly.
#include <array>
#include <string>

namespace varn {

struct TournamentState {
  static constexpr int kSlots = 30;  // ParticipantTable slots 1..30 (index 0 unused)
  static constexpr int kMaxParticipants = 15;

  // Slots 1..15: names in list order; 16..29 never used; slot 30 (ByeSlot): "SPIELFREI".
  // Names are code page 437 byte strings.
  std::array<std::string, kSlots + 1> ParticipantTable{};
  // Staging copy used only while a file is written or read.
  std::array<std::string, kSlots + 1> NameFileBuffer{};
  // Slots 1..15: 1 when the name is not the empty string.
  std::array<int, kMaxParticipants + 1> SlotOccupied{};
  int ParticipantCount = 0;    // 0..15
  int RoundCount = 0;          // 0, 3, 5, ..., 15
  int CurrentRound = 1;        // normally 1..RoundCount; 0 or a loaded value possible
  int PairingSystem = 1;       // 1 round system, 2 slide system
  int HelpOverlayFlag = 0;     // 10 while a help or key-functions page covers the pairing area
  int PairingAreaContent = 0;  // 0 blank, 1 the draw, 2 the key-functions page
  int ByeSlot = 30;
  int LeftNameColumn = 30;
  int RightNameColumn = 53;
  std::string LastKey;  // "", one byte, or a zero byte and a scan code
  int PointerOverPairingArea = 0;
  int RightButtonLatch = 0;  // 10 once the right button was seen pressed

  // Every field, so that a check that nothing changed misses none.
  bool operator==(const TournamentState&) const = default;
};

// Refreshes SlotOccupied, ParticipantCount and RoundCount from slots 1..15. Draws nothing.
void RecountParticipants(TournamentState& state);

}  // namespace varn
