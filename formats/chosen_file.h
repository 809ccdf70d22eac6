// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the user chose, told apart by its content, not its name: a results file by its first
// line (after a UTF-8 byte order mark), anything else as a saved list by the loader's own rules.
// It is only ever taken whole, as the file it is, when its reader takes it; every other file is
// refused with the reason, so that a wrong choice never replaces the stored file.
#include <cstdint>
#include <string_view>

#include "formats/read_fault.h"

namespace varn::formats {

enum class ChosenFileKind : std::uint8_t {
  kResults,            // a results file the reader takes: ERGEBNIS.PXR
  kSavedDraw,          // a saved list that DATEI LADEN would load: SAVEVARN.PXR
  kResultsTooLarge,    // a results file by its first line, longer than the reader reads
  kResultsUnreadable,  // a results file by its first line that the reader refuses at `line`
  kTooLargeForList,    // no results file, and longer than a load of SAVEVARN.PXR reads
  kNeither,            // no results file, and no saved list: `list_fault` says where it fails
};

struct ChosenFileSort {
  ChosenFileKind kind = ChosenFileKind::kNeither;
  int line = 0;          // kResultsUnreadable: the line at which the reader gave up
  ReadFault list_fault;  // kNeither: the saved list's reading fault

  bool operator==(const ChosenFileSort&) const = default;
};

// Which file `bytes` are, or why they are neither.
ChosenFileSort SortChosenFile(std::string_view bytes);

// The file a chosen file of `kind` goes to: ERGEBNIS.PXR, SAVEVARN.PXR; empty when refused.
std::string_view TakenAs(ChosenFileKind kind);

}  // namespace varn::formats
