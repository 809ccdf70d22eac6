// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved draw "SAVEVARN.PXR" as bytes and as a record, apart from any file, screen or program
// state: line 1 is the number line (participant count P, round count, right name column, left
// name column, current round), then P name lines, all ending in CR LF.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines.h"
#include "formats/read_fault.h"

namespace varn::formats {

// The most names a saved draw holds: the 15 slots of the participant list.
inline constexpr int kSavedDrawMaxNames = 15;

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
    (1 + kSavedDrawMaxNames) * (kMaxLineBytes + 2) + 65536;

// What a load parses of the file's first kSavedDrawReadLimit + 1 bytes: all of them when the
// file is no longer than the limit, otherwise only the complete lines within it, so that a name
// cut off by the bound is never taken for a whole one.
std::string_view SavedDrawReadable(std::string_view read);

// The file's bytes: the number line, then one line per name, always CR LF.
std::string FormatSavedDraw(const SavedDrawRecord& record);

// Reads `bytes` by the reading rules of the hand-off file; a fault when they are not a whole
// saved draw: line 1 not five whole numbers in -32768..32767, P outside 0..15, a name column
// outside 1..80, fewer than P names, or a line longer than kMaxLineBytes before the last name.
// A name "0" stays the name 0. What follows the P-th name is not looked at.
Read<SavedDrawRecord> ParseSavedDraw(std::string_view bytes);

}  // namespace varn::formats
