// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/saved_draw_format.h"

#include <algorithm>

namespace varn {

static_assert(formats::kSavedDrawMaxNames == TournamentState::kMaxParticipants);

formats::SavedDrawRecord RecordToSave(const TournamentState& state) {
  formats::SavedDrawRecord record;
  record.ParticipantCount =
      std::clamp(state.ParticipantCount, 0, TournamentState::kMaxParticipants);
  record.RoundCount = state.RoundCount;
  record.RightNameColumn = state.RightNameColumn;
  record.LeftNameColumn = state.LeftNameColumn;
  record.CurrentRound = state.CurrentRound;
  const auto count = static_cast<std::size_t>(record.ParticipantCount);
  for (int k = 1; k <= TournamentState::kMaxParticipants && record.Names.size() < count; ++k) {
    if (!state.ParticipantTable[k].empty()) record.Names.push_back(state.ParticipantTable[k]);
  }
  record.Names.resize(count, "0");
  return record;
}

void ApplySavedDraw(TournamentState& state, const formats::SavedDrawRecord& record) {
  state.ParticipantCount = record.ParticipantCount;
  state.RoundCount = record.RoundCount;
  state.RightNameColumn = record.RightNameColumn;
  state.LeftNameColumn = record.LeftNameColumn;
  state.CurrentRound = record.CurrentRound;
  const std::size_t count =
      std::min(record.Names.size(), std::size_t{TournamentState::kMaxParticipants});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = i + 1;
    state.NameFileBuffer[k] = record.Names[i];
    state.ParticipantTable[k] = state.NameFileBuffer[k];
  }
}

}  // namespace varn
