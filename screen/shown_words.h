// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue's texts as the page draws them: code page 437 bytes, in the current language.
#include <initializer_list>
#include <string>
#include <string_view>

#include "words/words.h"

namespace varn::screen {

// The text of `word` in code page 437, made once per language.
std::string_view Shown(words::Word word);
// The text with its "{}" placeholders filled by `args` (code page 437 already), in code page 437.
std::string ShownFormat(words::Word word, std::initializer_list<std::string_view> args);

// The column at which `word` stands centred on the cells its German text takes from `column`:
// `column` itself in German. A label or heading so placed keeps the German screen's columns.
int CentredColumn(words::Word word, int column);
// The cells of `word`'s German text, never fewer than the English one's: a column as wide as
// its German heading has room for the heading in either language.
int GermanCells(words::Word word);

}  // namespace varn::screen
