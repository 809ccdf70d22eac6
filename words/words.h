// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text a user sees, in German and in English, looked up by a name the compiler checks.
// The catalogue (words/catalogue.inc and the sections it includes) holds each text once, as
// UTF-8, with its German and its English side by side; the screens convert it to code page 437
// where they draw it (screen/shown_words.h). German is the default, always; English only when
// chosen explicitly (--lang en, a script's `lang en`, the page's choice). Nothing here reads the
// environment.
//
// A text may hold "{}" placeholders, filled in order by Format. Every English text takes at most
// as many cells as its German one, so that it fits wherever the German does.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace varn::words {

enum class Language { kGerman, kEnglish };

enum class Word : int {
#define VARN_WORD(name, german, english) name,
#include "words/catalogue.inc"
#undef VARN_WORD
  kCount
};

// The language of every text from now on. Set once at start-up, before anything is drawn.
void SetLanguage(Language language);
Language CurrentLanguage();
// Sets `language` for as long as it lives and puts back the one before: a run of the program
// inside a process that runs others (the tests, one run after another).
class LanguageScope {
 public:
  explicit LanguageScope(Language language);
  ~LanguageScope();
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  Language before_;
};

// "de" and "en"; nothing for anything else.
std::optional<Language> LanguageNamed(std::string_view name);

// The text of `word` in UTF-8, in the current language or in `language`.
std::string_view Text(Word word);
std::string_view Text(Word word, Language language);
// The text with its "{}" placeholders replaced, in order, by `args` (missing ones by "").
std::string Format(Word word, std::initializer_list<std::string_view> args);
std::string Format(std::string_view text, std::initializer_list<std::string_view> args);

// The texts of `lines`, each with a line end: a --help text.
std::string Lines(std::initializer_list<Word> lines);

// The cells a UTF-8 text takes on the page: one per character.
int Cells(std::string_view utf8);

}  // namespace varn::words
