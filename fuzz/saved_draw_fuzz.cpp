// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-draw loader on arbitrary bytes: whatever it accepts is a whole, sane draw that a
// save writes back unchanged, and taking it into the state keeps every slot above P.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/saved_draw_format.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using varn::TournamentState;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto record = varn::formats::ParseSavedDraw(bytes);
  if (!record) return 0;

  Require(record->ParticipantCount >= 0 &&
          record->ParticipantCount <= TournamentState::kMaxParticipants);
  Require(record->Names.size() == static_cast<std::size_t>(record->ParticipantCount));
  Require(record->RightNameColumn >= 1 && record->RightNameColumn <= 80);
  Require(record->LeftNameColumn >= 1 && record->LeftNameColumn <= 80);
  for (const std::string& name : record->Names) {
    Require(!name.empty() && name.size() <= varn::formats::kMaxLineBytes);
    Require(name.find('\n') == std::string::npos);
  }
  Require(varn::formats::ParseSavedDraw(varn::formats::FormatSavedDraw(*record)) == record);

  TournamentState state;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    state.ParticipantTable[k] = k % 4 == 0 ? "" : "kept " + std::to_string(k);
  }
  const TournamentState before = state;
  varn::ApplySavedDraw(state, *record);
  varn::RecountParticipants(state);
  const int p = record->ParticipantCount;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    const std::string& want = k <= p ? record->Names[k - 1] : before.ParticipantTable[k];
    Require(state.ParticipantTable[k] == want);
  }
  // Saving the loaded list keeps every name, the ones below a gap included.
  const varn::formats::SavedDrawRecord again = varn::RecordToSave(state);
  Require(varn::formats::ParseSavedDraw(varn::formats::FormatSavedDraw(again)) == again);
  std::size_t next = 0;
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    if (!state.ParticipantTable[k].empty())
      Require(again.Names.at(next++) == state.ParticipantTable[k]);
  }
  Require(next == again.Names.size());
  return 0;
}
