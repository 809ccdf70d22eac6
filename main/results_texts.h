// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results screens' messages about the results file and its backups, in one place, code
// page 437. Each fits the screens' status lines (78 cells).
#include "files/results_store.h"

namespace varn::results {

// n, and j after it, where the list makes no tournament.
inline constexpr const char* kNeedsATournament = "NEUE ERGEBNISSE BRAUCHEN 3 BIS 15 TEILNEHMER";

inline constexpr const char* kResultsFileIsLink = "ERGEBNIS.PXR IST EIN VERWEIS: NICHT GELESEN";
inline constexpr const char* kResultsWriteProtected =
    "ERGEBNIS.PXR SCHREIBGESCH\x9ATZT: NICHT GESPEICHERT";
inline constexpr const char* kOldTemporaryFiles =
    "ALTE TEMPOR\x8E"
    "RE DATEIEN IM ORDNER: ERGEBNIS.PXR.XXXXXX";

// After n, j: new results begun, with the old ones kept or with nothing to keep.
inline constexpr const char* kNewResultsBegun = "NEUE ERGEBNISSE BEGONNEN";
inline constexpr const char* kNewResultsOldKept =
    "NEUE ERGEBNISSE BEGONNEN; DIE ALTEN STEHEN IN ERGEBNIS.BAK";
// n, j refused, nothing changed.
inline constexpr const char* kTenBackups = "ZEHN SICHERUNGEN: ERGEBNIS.BA9 ZUERST L\x99SCHEN";
inline constexpr const char* kBackupTooLarge = "DATEI ZU GROSS";
inline constexpr const char* kBackupOfLink = "IST EIN VERWEIS: NICHT GELESEN";
inline constexpr const char* kBackupFailed = "ERGEBNIS.BAK NICHT GESCHRIEBEN: NICHTS GE\x8ENDERT";

// Why n, j changes nothing, or nullptr when the new results may begin.
inline const char* BackupRefusal(BackupOutcome outcome) {
  switch (outcome) {
    case BackupOutcome::kKept:
    case BackupOutcome::kNothingToKeep:
      return nullptr;
    case BackupOutcome::kTenBackups:
      return kTenBackups;
    case BackupOutcome::kTooLarge:
      return kBackupTooLarge;
    case BackupOutcome::kIsLink:
      return kBackupOfLink;
    case BackupOutcome::kWriteProtected:
      return kResultsWriteProtected;
    case BackupOutcome::kFailed:
      break;
  }
  return kBackupFailed;
}

}  // namespace varn::results
