// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A name kept to one line of a narrow column (an opponent on a slip): shortened the way a person
// would write it by hand, never wrapped.
#include <string>
#include <string_view>

namespace varn::plan {

// How wide code page 437 text is where it is printed: characters in a text, a font's units.
using TextWidthOf = int (*)(std::string_view cp437);

// `cp437` as it fits in `room` as `width` measures it: the name itself; else with its given
// names as initials (the words after a comma, "Schmidt, Anna" -> "Schmidt, A."; without a comma
// the words before the last, "Anna Schmidt" -> "A. Schmidt"; "Hans-Peter" -> "H.-P."); else the
// family name alone ("Schmidt": the words before a comma, else the last word), cut after its last
// character that fits, without a blank, comma or hyphen at the end, and with "." where a word was
// cut ("Schmidt-Rottl."). Empty when nothing fits.
std::string FittedName(std::string_view cp437, int room, TextWidthOf width);

// The width of code page 437 `text` set in DejaVu Sans, the first font of the HTML plan, in
// 1/2048 em: the glyphs' advances and the kerning of the pairs it sets wider apart, never less
// than the browser sets (the plan's other fonts are narrower).
int DejaVuSansWidth(std::string_view cp437);

}  // namespace varn::plan
