// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/tie_breaks.h"

namespace varn::words {

Word TieBreakHeading(tournament::TieBreak tie_break) {
  switch (tie_break) {
    case tournament::TieBreak::kDirectEncounter:
      return Word::kDirectEncounterHeading;
    case tournament::TieBreak::kWins:
      return Word::kWinsHeading;
    case tournament::TieBreak::kSonnebornBerger:
      return Word::kSonnebornBergerHeading;
    case tournament::TieBreak::kKoya:
      return Word::kKoyaHeading;
  }
  return Word::kDirectEncounterHeading;
}

Word TieBreakName(tournament::TieBreak tie_break) {
  switch (tie_break) {
    case tournament::TieBreak::kDirectEncounter:
      return Word::kDirectEncounterName;
    case tournament::TieBreak::kWins:
      return Word::kWinsName;
    case tournament::TieBreak::kSonnebornBerger:
      return Word::kSonnebornBergerName;
    case tournament::TieBreak::kKoya:
      return Word::kKoyaName;
  }
  return Word::kDirectEncounterName;
}

}  // namespace varn::words
