// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan's words, from the catalogue in the language set: the systems' names, the line that
// states what the check proved, the sentence for a fault the check found, why a list file is
// refused, and the parts of a catalogue list of column texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/participants_read.h"
#include "tournament/results.h"
#include "tournament/schedule.h"
#include "words/words.h"

namespace varn::plan {

// "RUNDENSYSTEM" or "RUTSCHSYSTEM".
std::string_view SystemName(int pairing_system);
// The system, with "doppelrundig" for two cycles: "RUNDENSYSTEM doppelrundig".
std::string_view SystemPhrase(int pairing_system, bool double_round);

// The line that states what CheckSchedule has proved of one cycle.
std::string_view CheckedLine(const tournament::Schedule& schedule);

// The schedule with its names as UTF-8, for printing.
tournament::Schedule WithUtf8Names(const tournament::Schedule& schedule);

// Participant k of `results` as a numbered list shows them, the name in UTF-8: "3. Börge".
std::string NumberedName(const tournament::Results& results, int k);

// The fault as one sentence ("Runde 2: Teilnehmer 4 doppelt").
std::string FaultSentence(const tournament::ScheduleFault& fault);

// Why varn-plan refuses a list file ("nur 2 Teilnehmer; ...").
std::string RefusalSentence(const formats::ParticipantsFault& refusal);

// Part `index` of a catalogue text that lists column texts separated by "|" ("Weiß|Schwarz");
// empty past its last part.
std::string_view Part(words::Word list, std::size_t index);

}  // namespace varn::plan
