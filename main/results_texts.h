// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the results screens' refusals of n, j (words/results.inc).
#include <optional>

#include "files/results_store.h"
#include "words/words.h"

namespace varn::results {

// Why n, j changes nothing; nothing when the new results may begin.
inline std::optional<words::Word> BackupRefusal(BackupOutcome outcome) {
  using words::Word;
  switch (outcome) {
    case BackupOutcome::kKept:
    case BackupOutcome::kNothingToKeep:
      return std::nullopt;
    case BackupOutcome::kTenBackups:
      return Word::kTenBackups;
    case BackupOutcome::kTooLarge:
      return Word::kBackupTooLarge;
    case BackupOutcome::kIsLink:
      return Word::kIsLinkNotRead;
    case BackupOutcome::kWriteProtected:
      return Word::kResultsWriteProtected;
    case BackupOutcome::kFailed:
      break;
  }
  return Word::kBackupFailed;
}

}  // namespace varn::results
