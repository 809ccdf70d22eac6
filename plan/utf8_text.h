// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 text from outside the program (a title on the command line, a path in a message) made
// fit for one line of a file or a page: decoded character by character, never byte by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace varn::plan {

// The length of the well-formed UTF-8 character at the start of `text`, stored in `c`; 0 when
// it is malformed, overlong, a surrogate or beyond U+10FFFF (or `text` is empty).
std::size_t Utf8CharacterLength(std::string_view text, char32_t& c);

// Whether all of `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Whether `c` is a format character (Unicode general category Cf, as of Unicode 15): invisible,
// it turns the text's direction (U+202E), joins or hides (U+200B, U+2060, U+00AD) or marks the
// byte order (U+FEFF).
bool IsFormatCharacter(char32_t c);

// Whether `c` is a control character: C0, DEL, C1, and the line and paragraph separators.
bool IsControlCharacter(char32_t c);

// Whether `c` is white space that shows as a blank (U+0020, U+00A0, U+2000..U+200A, U+3000...).
bool IsBlankCharacter(char32_t c);

// `text` as one line of valid UTF-8 that shows what it says: a malformed sequence as U+FFFD, a
// control character as a blank, a format character dropped.
std::string OneLineUtf8(std::string_view text);

}  // namespace varn::plan
