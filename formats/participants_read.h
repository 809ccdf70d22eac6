// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The participants of a plan, read from a saved draw or a hand-off file by the program's own
// reading rules.
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_fault.h"

namespace varn::formats {

struct ParticipantList {
  enum class Kind { kSavedDraw, kHandoff };
  Kind kind = Kind::kSavedDraw;
  std::vector<std::string> names;  // code page 437, participants 1..N

  bool operator==(const ParticipantList&) const = default;
};

// Why a file gives no participants, and which layout it was read as.
struct ParticipantsFault {
  ParticipantList::Kind layout = ParticipantList::Kind::kSavedDraw;
  ReadFault fault;

  bool operator==(const ParticipantsFault&) const = default;
};

// Which layout `bytes` have. The draw step always writes the hand-off file as 17 lines: the
// number line, the bye ("SPIELFREI") and the 15 slots, of which the first N filled ones are the
// participants. A saved draw holds the number line and its P names only, 16 lines at most as
// written, so it is taken for a hand-off file only when it has exactly 17 lines and, past its
// first name, still P names (or a first name "SPIELFREI"); that needs a hand-edited file.
ParticipantList::Kind LayoutOf(std::string_view bytes);

// The participants in the order and numbering of the program's draw, or why the file is
// refused: what the program itself would not load (a saved draw that the loader rejects, a
// hand-off file whose number line the pairing screen cannot read or that lacks the names it
// counts), or fewer than 3 (kTooFew) or more than 15 (kTooMany) participants.
Read<ParticipantList, ParticipantsFault> ReadParticipants(std::string_view bytes);

}  // namespace varn::formats
