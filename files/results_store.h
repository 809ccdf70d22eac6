// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file "ERGEBNIS.PXR" in the program's folder: read with a typed reason, written
// whole after every change, and kept as "ERGEBNIS.BAK" before new results take its place.
#include <optional>
#include <string>
#include <variant>

#include "formats/results_file.h"
#include "tournament/results.h"

namespace varn {

// No file of that name.
struct NoResultsFile {
  bool operator==(const NoResultsFile&) const = default;
};
// A file of that name that cannot be opened or read (no permission, a directory).
struct ResultsFileUnreadable {
  bool operator==(const ResultsFileUnreadable&) const = default;
};
using StoredResults = std::variant<NoResultsFile, ResultsFileUnreadable, formats::ResultsFileFault,
                                   tournament::Results>;

StoredResults LoadStoredResults();
// The file's bytes as they are (nothing when there is none or it cannot be read).
std::optional<std::string> StoredResultsBytes();

// Replaces the file with `results`, flushed. Refused (false, the file untouched) when the bytes
// would not read back as the same results, e.g. a name the reader cannot take.
bool StoreResults(const tournament::Results& results);

// Before new results replace the file: its bytes go to "ERGEBNIS.BAK" whole. True when that
// is done or there is no file; false leaves both files as they were.
bool KeepOldResults();
// The same with results that never reached the file (its write failed): they are the backup.
bool KeepResultsAsBackup(const tournament::Results& results);

}  // namespace varn
