// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/shown_words.h"

#include <array>
#include <optional>

#include "formats/cp437.h"

namespace varn::screen {

using words::Word;
namespace {

constexpr std::size_t kWords = static_cast<std::size_t>(Word::kCount);

}  // namespace

std::string_view Shown(Word word) {
  // Converted at the first use and kept: texts are drawn at every pass.
  static std::array<std::array<std::optional<std::string>, kWords>, 2> shown;
  const auto language = static_cast<std::size_t>(words::CurrentLanguage());
  std::optional<std::string>& text = shown[language][static_cast<std::size_t>(word)];
  if (!text) text = formats::GlyphsToCp437(words::Text(word));
  return *text;
}

std::string ShownFormat(Word word, std::initializer_list<std::string_view> args) {
  return words::Format(Shown(word), args);
}

int GermanCells(Word word) {
  return words::Cells(words::Text(word, words::Language::kGerman));
}

int CentredColumn(Word word, int column) {
  return column + (GermanCells(word) - words::Cells(words::Text(word))) / 2;
}

}  // namespace varn::screen
