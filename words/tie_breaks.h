// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the tie-breaks: the model names them by kind only, the catalogue says them.
#include "tournament/standings.h"
#include "words/words.h"

namespace varn::words {

// The column heading of `tie_break`: "DV", "Siege", "SoBe", "Koya" in German.
Word TieBreakHeading(tournament::TieBreak tie_break);
// Its name in full: "direkter Vergleich", ..., "Sonneborn-Berger", ...
Word TieBreakName(tournament::TieBreak tie_break);

}  // namespace varn::words
