// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan's words: in German for the schedule (the systems' names, the line that states what the
// check proved, the sentence for a fault the check found), in English for a refused file.
#include <string>

#include "formats/participants_read.h"
#include "tournament/results.h"
#include "tournament/schedule.h"

namespace varn::plan {

// "RUNDENSYSTEM" or "RUTSCHSYSTEM".
const char* SystemName(int pairing_system);

// The line that states what CheckSchedule has proved.
std::string CheckedLine(const tournament::Schedule& schedule);

// The schedule with its names as UTF-8, for printing.
tournament::Schedule WithUtf8Names(const tournament::Schedule& schedule);

// Participant k of `results` as a numbered list shows them, the name in UTF-8: "3. Börge".
std::string NumberedName(const tournament::Results& results, int k);

// The fault as one sentence ("Runde 2: Teilnehmer 4 doppelt").
std::string FaultSentence(const tournament::ScheduleFault& fault);

// Why varn-plan refuses a file, in its command line's English ("only 2 participants; ...").
std::string RefusalSentence(const formats::ParticipantsFault& refusal);

}  // namespace varn::plan
