// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a reader of the hand-off file "VARN.PXR" takes from it: the number line, the bye's name
// and the participants' names, by the reading rules.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines.h"
#include "formats/read_fault.h"

namespace varn::formats {

// 17 lines of the longest kind the reader accepts, so that no line of a readable file is cut.
inline constexpr std::size_t kHandoffReadLimit = 17 * (kMaxLineBytes + 2) + 1;

// The bye's line as the program writes it: the file's keyword, the same in every language.
inline constexpr std::string_view kHandoffBye = "SPIELFREI";

// The reader's list holds the bye (entry 0) and at most 30 participants.
inline constexpr int kHandoffMaxNames = 30;

struct HandoffContent {
  // Participant count N, round count, right name column, left name column, current round.
  std::array<int, 5> numbers{};
  std::string bye;  // "" when the file ends first
  // The first min(N, 30) names, or fewer when the file ends before them.
  std::vector<std::string> names;
};

// A fault when line 1 is not a number line (or is overlong); names the file lacks are no fault.
Read<HandoffContent> ReadHandoff(std::string_view bytes);

}  // namespace varn::formats
