// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FIDE's Tournament Report File (TRF16) of a tournament's results: fixed columns, CR LF line
// ends, UTF-8 text. Points and places are the program's own standings; the free text of the 012
// and 092 lines is the catalogue's, in the language set.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_fault.h"
#include "formats/trf_layout.h"
#include "tournament/results.h"

namespace varn::plan {

inline constexpr const char* kTrfFileName = "TURNIER.TRF";
// The 012 line's title when none is given, in the language set where it is read: "VARN
// Rundenturnier" in German.
struct TrfDefaultTitle {
  operator std::string_view() const;  // NOLINT: read wherever a title is wanted
};
inline constexpr TrfDefaultTitle kTrfDefaultTitle{};
// The name field, columns 15-47.
inline constexpr std::size_t kTrfNameColumns =
    formats::TrfColumnsOf(formats::TrfField::kName).width();

struct TrfReport {
  std::string bytes;
  std::vector<int> cut_names;  // participants whose names were cut to the name field
};

// Why a title given for the 012 line is refused: nothing in it shows (empty, only blanks,
// control or format characters), or it is not UTF-8.
enum class TitleFault { kEmpty, kNotUtf8 };

// The title as TrfOf writes it, without blanks at either end; or why it is refused.
using TitleRead = formats::Read<std::string, TitleFault>;
TitleRead TrfTitle(std::string_view utf8);

// Columns of every 001 line and of the 132 line: up to 91, then 8 per round and 2 between.
std::size_t TrfRoundLineColumns(int rounds);

// The report of `results` (names in code page 437), headed by `title`. The 012 line takes the
// title as UTF-8; a malformed sequence becomes U+FFFD, a control character a blank and a format
// character (U+202E, U+FEFF, ...) is dropped, so that every line stays one line of valid UTF-8
// that shows what it says, whatever the bytes. 042 and 052 are written once a round has a date.
TrfReport TrfOf(const tournament::Results& results, std::string_view title);

}  // namespace varn::plan
