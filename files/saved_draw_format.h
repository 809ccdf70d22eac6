#pragma once
// The bytes of the saved draw "SAVEVARN.PXR", apart from any file or screen: line 1 is the number
// line of the hand-off file (participant count P, round count, right name column, left name
// column, current round), then P name lines, all ending in CR LF.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines.h"
#include "main/tournament_state.h"

namespace varn {

struct SavedDrawRecord {
  int ParticipantCount = 0;
  int RoundCount = 0;
  int RightNameColumn = 53;
  int LeftNameColumn = 30;
  int CurrentRound = 1;
  std::vector<std::string> Names;  // exactly ParticipantCount names, none empty

  bool operator==(const SavedDrawRecord&) const = default;
};

// How much of the file a load reads: line 1 and 15 names of the longest readable length with
// their CR LF, and room for 32768 empty CR LF lines (65536 LF-only ones) that a hand-edited file
// may hold between them. A file that needs more than this to reach its last name is rejected.
inline constexpr std::size_t kSavedDrawReadLimit =
    (1 + TournamentState::kMaxParticipants) * (kMaxLineBytes + 2) + 65536;

// What a save writes: the five fields, then the names of the non-empty slots 1..15 in slot
// order, so that a name below an emptied slot is kept and no empty slot comes back as a
// participant. P stays ParticipantCount, which counts exactly those slots between main-loop
// passes; should the record disagree, missing names are written as "0" (the stored form of an
// empty name) so the file still holds P names.
SavedDrawRecord RecordToSave(const TournamentState& state);

// The file's bytes: the number line, then one line per name, always CR LF.
std::string FormatSavedDraw(const SavedDrawRecord& record);

// Reads `bytes` by the reading rules of the hand-off file; nothing when they are not a whole
// saved draw: line 1 not five whole numbers in -32768..32767, P outside 0..15, a name column
// outside 1..80, fewer than P names, or a line longer than kMaxLineBytes before the last name.
// A name "0" stays the name 0. What follows the P-th name is not looked at.
std::optional<SavedDrawRecord> ParseSavedDraw(std::string_view bytes);

// Takes a checked record into the state: the five fields, then each name through
// NameFileBuffer into slots 1..P. Slots above P keep their names. Does not recount.
void ApplySavedDraw(TournamentState& state, const SavedDrawRecord& record);

}  // namespace varn
