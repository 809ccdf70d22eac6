// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/words.h"

#include "formats/cp437.h"

namespace varn::plan {

using words::Word;

namespace {

using tournament::ScheduleFault;

std::string Number(int value) {
  return std::to_string(value);
}

std::string Participant(const ScheduleFault& fault, std::size_t i) {
  return Number(fault.participants.at(i));
}

}  // namespace

std::string_view SystemName(int pairing_system) {
  return words::Text(pairing_system == tournament::kSlideSystem ? Word::kSlideSystem
                                                                : Word::kRoundRobin);
}

std::string_view SystemPhrase(int pairing_system, bool double_round) {
  if (!double_round) return SystemName(pairing_system);
  return words::Text(pairing_system == tournament::kSlideSystem ? Word::kPlanSlideSystemTwice
                                                                : Word::kPlanRoundSystemTwice);
}

std::string_view CheckedLine(const tournament::Schedule& schedule) {
  return words::Text(schedule.Participants() % 2 == 1 ? Word::kPlanCheckedOdd : Word::kPlanChecked);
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
  using words::Format;
  const auto in_round = [&fault](const std::string& what) {
    return Format(Word::kPlanFaultInRound, {Number(fault.round), what});
  };
  switch (fault.kind) {
    case Kind::kParticipantCount:
      return Format(Word::kPlanFaultParticipantCount, {Number(fault.other)});
    case Kind::kRoundCount:
      return Format(Word::kPlanFaultRoundCount, {Number(fault.other), Number(fault.round)});
    case Kind::kRoundOrder:
      return Format(Word::kPlanFaultRoundOrder, {Number(fault.round), Number(fault.other)});
    case Kind::kUnknownParticipant:
      return in_round(Format(Word::kPlanFaultUnknownParticipant, {Participant(fault, 0)}));
    case Kind::kSeatedTwice:
      return in_round(Format(Word::kPlanFaultSeatedTwice, {Participant(fault, 0)}));
    case Kind::kMetBefore:
      return in_round(Format(Word::kPlanFaultMetBefore,
                             {Participant(fault, 0), Participant(fault, 1), Number(fault.other)}));
    case Kind::kNoBye:
      return in_round(std::string(words::Text(Word::kPlanFaultNoBye)));
    case Kind::kSecondBye:
      return in_round(Format(Word::kPlanFaultSecondBye, {Participant(fault, 0)}));
    case Kind::kByeInEvenField:
      return in_round(std::string(words::Text(Word::kPlanFaultByeInEvenField)));
    case Kind::kMissing:
      return in_round(Format(Word::kPlanFaultMissing, {Participant(fault, 0)}));
    case Kind::kNeverMet:
      return Format(Word::kPlanFaultNeverMet, {Participant(fault, 0), Participant(fault, 1)});
    case Kind::kSameColoursAgain:
      return in_round(Format(Word::kPlanFaultSameColoursAgain,
                             {Participant(fault, 0), Participant(fault, 1), Number(fault.other)}));
    case Kind::kThirdBye:
      return in_round(Format(Word::kPlanFaultThirdBye, {Participant(fault, 0)}));
    case Kind::kNeverWhite:
      return Format(Word::kPlanFaultNeverWhite, {Participant(fault, 0), Participant(fault, 1)});
  }
  return {};
}

std::string RefusalSentence(const formats::ParticipantsFault& refusal) {
  using Kind = formats::ReadFault::Kind;
  const formats::ReadFault& fault = refusal.fault;
  if (fault.kind == Kind::kTooFew) return words::Format(Word::kPlanTooFew, {Number(fault.count)});
  if (refusal.layout == formats::ParticipantList::Kind::kSavedDraw) {
    return std::string(words::Text(Word::kPlanNotASavedDraw));
  }
  switch (fault.kind) {
    case Kind::kTooMany:
      return words::Format(Word::kPlanTooMany, {Number(fault.count)});
    case Kind::kMissingNames:
      return words::Format(Word::kPlanMissingNames, {Number(fault.count), Number(fault.wanted)});
    default:
      return std::string(words::Text(Word::kPlanNoNumberLine));
  }
}

std::string_view Part(Word list, std::size_t index) {
  std::string_view rest = words::Text(list);
  for (; index > 0; --index) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return {};
    rest.remove_prefix(bar + 1);
  }
  return rest.substr(0, rest.find('|'));
}

}  // namespace varn::plan
