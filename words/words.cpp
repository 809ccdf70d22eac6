// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/words.h"

#include <array>

namespace varn::words {
namespace {

struct Entry {
  std::string_view german;
  std::string_view english;
};

constexpr std::array<Entry, static_cast<std::size_t>(Word::kCount)> kCatalogue = {{
#define VARN_WORD(name, german, english) {german, english},
#include "words/catalogue.inc"
#undef VARN_WORD
}};

Language language = Language::kGerman;

}  // namespace

void SetLanguage(Language chosen) {
  language = chosen;
}

Language CurrentLanguage() {
  return language;
}

LanguageScope::LanguageScope(Language chosen) : before_(language) {
  language = chosen;
}

LanguageScope::~LanguageScope() {
  language = before_;
}

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "de") return Language::kGerman;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

std::string_view Text(Word word, Language in) {
  const Entry& entry = kCatalogue[static_cast<std::size_t>(word)];
  return in == Language::kEnglish ? entry.english : entry.german;
}

std::string_view Text(Word word) {
  return Text(word, language);
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
      if (next != args.end()) out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Format(Word word, std::initializer_list<std::string_view> args) {
  return Format(Text(word), args);
}

std::string Lines(std::initializer_list<Word> lines) {
  std::string out;
  for (const Word line : lines) {
    out += Text(line);
    out += '\n';
  }
  return out;
}

int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

}  // namespace varn::words
