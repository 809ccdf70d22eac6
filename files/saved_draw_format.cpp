#include "files/saved_draw_format.h"

#include <algorithm>

namespace varn {

SavedDrawRecord RecordToSave(const TournamentState& state) {
  SavedDrawRecord record;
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

std::string FormatSavedDraw(const SavedDrawRecord& record) {
  std::string bytes =
      NumberLine({record.ParticipantCount, record.RoundCount, record.RightNameColumn,
                  record.LeftNameColumn, record.CurrentRound});
  for (const std::string& name : record.Names) {
    bytes += name;
    bytes += "\r\n";
  }
  return bytes;
}

std::optional<SavedDrawRecord> ParseSavedDraw(std::string_view bytes) {
  LineReader reader(bytes);
  const auto numbers = reader.ReadNumberLine();
  if (!numbers) return std::nullopt;
  SavedDrawRecord record;
  record.ParticipantCount = (*numbers)[0];
  record.RoundCount = (*numbers)[1];
  record.RightNameColumn = (*numbers)[2];
  record.LeftNameColumn = (*numbers)[3];
  record.CurrentRound = (*numbers)[4];
  const auto column_ok = [](int column) { return column >= 1 && column <= 80; };
  if (record.ParticipantCount < 0 || record.ParticipantCount > TournamentState::kMaxParticipants ||
      !column_ok(record.RightNameColumn) || !column_ok(record.LeftNameColumn)) {
    return std::nullopt;
  }
  for (int k = 1; k <= record.ParticipantCount; ++k) {
    auto name = reader.ReadName();
    if (!name) return std::nullopt;
    record.Names.push_back(std::move(*name));
  }
  return record;
}

void ApplySavedDraw(TournamentState& state, const SavedDrawRecord& record) {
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
