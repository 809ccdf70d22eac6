// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved draw "SAVEVARN.PXR" and the tournament state: what a save writes and how a load takes
// the record in. The record and its bytes are in formats/saved_draw_record.h.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines.h"
#include "formats/saved_draw_record.h"
#include "state/tournament_state.h"

namespace varn {

// What a save writes: the five fields, then the names of the non-empty slots 1..15 in slot
// order, so that a name below an emptied slot is kept and no empty slot comes back as a
// participant. P stays ParticipantCount, which counts exactly those slots between main-loop
// passes; should the record disagree, missing names are written as "0" (the stored form of an
// empty name) so the file still holds P names.
formats::SavedDrawRecord RecordToSave(const TournamentState& state);

// Takes a checked record into the state: the five fields, then each name through
// NameFileBuffer into slots 1..P. Slots above P keep their names. Does not recount.
void ApplySavedDraw(TournamentState& state, const formats::SavedDrawRecord& record);

}  // namespace varn
