// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue's texts as the page draws them: code page 437 bytes, in the current language.
#include <initializer_list>
#include <string>
#include <string_view>

#include "words/words.h"

namespace varn::screen {

using words::Word;

// The text of `word` in code page 437, made once per language.
std::string_view Shown(Word word);
// The text with its "{}" placeholders filled by `args` (code page 437 already), in code page 437.
std::string ShownFormat(Word word, std::initializer_list<std::string_view> args);

}  // namespace varn::screen
