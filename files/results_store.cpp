// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/results_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files.h"

namespace varn {
namespace {

// Whether anything (a file, a link, a directory) stands under `name`; a name that cannot even
// be looked at counts as standing there, so that it is never taken for missing.
bool NameTaken(const char* name) {
  struct stat info {};
  return ::lstat(name, &info) == 0 || errno != ENOENT;
}

}  // namespace

std::optional<std::string> StoredResultsBytes() {
  // One byte past the limit, so that an oversized file is told apart from one at the limit.
  return ReadFilePrefix(formats::kResultsFileName, formats::kResultsReadLimit + 1);
}

StoredResults LoadStoredResults() {
  const auto bytes = StoredResultsBytes();
  if (!bytes) {
    if (NameTaken(formats::kResultsFileName)) return ResultsFileUnreadable{};
    return NoResultsFile{};
  }
  auto read = formats::ReadResults(*bytes);
  if (auto* fault = std::get_if<formats::ResultsFileFault>(&read)) return *fault;
  return std::get<tournament::Results>(std::move(read));
}

bool StoreResults(const tournament::Results& results) {
  const std::string bytes = formats::FormatResults(results);
  const auto back = formats::ReadResults(bytes);
  const auto* same = std::get_if<tournament::Results>(&back);
  if (!same || !(*same == results)) return false;
  return WriteFileReplacing(formats::kResultsFileName, bytes);
}

BackupOutcome BackupResults(const tournament::Results* unsaved) {
  if (unsaved) {
    return WriteFileReplacing(formats::kResultsBackupName, formats::FormatResults(*unsaved))
               ? BackupOutcome::kKept
               : BackupOutcome::kFailed;
  }
  if (!NameTaken(formats::kResultsFileName)) return BackupOutcome::kNothingToKeep;
  // The whole file, however long: a backup that lost its end would lose results.
  const auto bytes = ReadFilePrefix(formats::kResultsFileName, std::string::npos);
  if (!bytes) return BackupOutcome::kFailed;
  return WriteFileReplacing(formats::kResultsBackupName, *bytes) ? BackupOutcome::kKept
                                                                 : BackupOutcome::kFailed;
}

}  // namespace varn
