// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/words.h"

#include "formats/cp437.h"

namespace varn::plan {
namespace {

using tournament::ScheduleFault;

std::string Participant(int k) {
  return "Teilnehmer " + std::to_string(k);
}

std::string Pair(const ScheduleFault& fault) {
  return Participant(fault.participants.at(0)) + " und " + Participant(fault.participants.at(1));
}

}  // namespace

const char* SystemName(int pairing_system) {
  return pairing_system == tournament::kSlideSystem ? "RUTSCHSYSTEM" : "RUNDENSYSTEM";
}

std::string CheckedLine(const tournament::Schedule& schedule) {
  std::string line = "Geprüft: jede Paarung genau einmal, jeder Teilnehmer einmal pro Runde";
  if (schedule.Participants() % 2 == 1) line += ", jeder genau einmal spielfrei";
  return line;
}

tournament::Schedule WithUtf8Names(const tournament::Schedule& schedule) {
  tournament::Schedule printed = schedule;
  for (std::string& name : printed.names) name = formats::Cp437ToUtf8(name);
  return printed;
}

std::string NumberedName(const tournament::Results& results, int k) {
  const bool known = k >= 1 && static_cast<std::size_t>(k) <= results.names.size();
  return std::to_string(k) + ". " +
         (known ? formats::Cp437ToUtf8(results.names[static_cast<std::size_t>(k - 1)]) : "");
}

std::string FaultSentence(const ScheduleFault& fault) {
  using Kind = ScheduleFault::Kind;
  const std::string where = "Runde " + std::to_string(fault.round) + ": ";
  switch (fault.kind) {
    case Kind::kParticipantCount:
      return "Teilnehmerzahl " + std::to_string(fault.other) + " außerhalb von 3 bis 15";
    case Kind::kRoundCount:
      return std::to_string(fault.other) + " Runden statt " + std::to_string(fault.round);
    case Kind::kRoundOrder:
      return "Runde " + std::to_string(fault.round) + " an Stelle " + std::to_string(fault.other);
    case Kind::kUnknownParticipant:
      return where + "ungültige Teilnehmernummer " + std::to_string(fault.participants.at(0));
    case Kind::kSeatedTwice:
      return where + Participant(fault.participants.at(0)) + " doppelt";
    case Kind::kMetBefore:
      return where + Pair(fault) + " spielen schon in Runde " + std::to_string(fault.other) +
             " gegeneinander";
    case Kind::kNoBye:
      return where + "niemand ist spielfrei";
    case Kind::kSecondBye:
      return where + Participant(fault.participants.at(0)) + " ist zum zweiten Mal spielfrei";
    case Kind::kByeInEvenField:
      return where + "spielfrei bei gerader Teilnehmerzahl";
    case Kind::kMissing:
      return where + Participant(fault.participants.at(0)) + " fehlt";
    case Kind::kNeverMet:
      return Pair(fault) + " spielen nie gegeneinander";
    case Kind::kSameColoursAgain:
      return where + Participant(fault.participants.at(0)) + " hat gegen " +
             Participant(fault.participants.at(1)) + " schon in Runde " +
             std::to_string(fault.other) + " Weiß";
    case Kind::kThirdBye:
      return where + Participant(fault.participants.at(0)) + " ist zum dritten Mal spielfrei";
    case Kind::kNeverWhite:
      return Participant(fault.participants.at(0)) + " hat gegen " +
             Participant(fault.participants.at(1)) + " nie Weiß";
  }
  return {};
}

std::string RefusalSentence(const formats::ParticipantsFault& refusal) {
  using Kind = formats::ReadFault::Kind;
  const formats::ReadFault& fault = refusal.fault;
  if (fault.kind == Kind::kTooFew) {
    return "only " + std::to_string(fault.count) + " participants; a schedule needs at least 3";
  }
  if (refusal.layout == formats::ParticipantList::Kind::kSavedDraw) {
    return "not a saved draw that VARN would load";
  }
  switch (fault.kind) {
    case Kind::kTooMany:
      return std::to_string(fault.count) + " participants; at most 15 are possible";
    case Kind::kMissingNames:
      return "only " + std::to_string(fault.count) + " of " + std::to_string(fault.wanted) +
             " names";
    default:
      return "line 1 is not a number line";
  }
}

}  // namespace varn::plan
