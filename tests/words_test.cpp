// SPDX-License-Identifier: GPL-3.0-or-later
// The words catalogue: every entry in both languages, the English no wider than the German, the
// same placeholders in both, every text drawable on the page; and the language only as chosen.
#include "words/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/cp437.h"

namespace varn::words {
namespace {

int Placeholders(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] == '}') ++count;
  }
  return count;
}

TEST(Words, EveryEntryFitsInBothLanguages) {
  for (int i = 0; i < static_cast<int>(Word::kCount); ++i) {
    const auto word = static_cast<Word>(i);
    const std::string_view german = Text(word, Language::kGerman);
    const std::string_view english = Text(word, Language::kEnglish);
    SCOPED_TRACE(std::string(german));
    EXPECT_FALSE(german.empty());
    EXPECT_FALSE(english.empty());
    EXPECT_LE(Cells(english), Cells(german)) << english;
    EXPECT_EQ(Placeholders(english), Placeholders(german)) << english;
    // Every character has a glyph on the page: nothing turns into "?".
    for (const std::string_view text : {german, english}) {
      const std::string shown = formats::GlyphsToCp437(text);
      EXPECT_EQ(shown.size(), static_cast<std::size_t>(Cells(text))) << text;
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'),
                std::count(text.begin(), text.end(), '?'))
          << text;
    }
  }
}

TEST(Words, GermanUnlessChosen) {
  EXPECT_EQ(CurrentLanguage(), Language::kGerman);
  EXPECT_EQ(LanguageNamed("de"), Language::kGerman);
  EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
  EXPECT_EQ(LanguageNamed("EN"), std::nullopt);
  EXPECT_EQ(LanguageNamed("en_US.UTF-8"), std::nullopt);
  EXPECT_EQ(Format("RUNDE {} VON {}", {"3", "7"}), "RUNDE 3 VON 7");
  EXPECT_EQ(Format("{} und {}", {"a"}), "a und ");
  EXPECT_EQ(Cells("Tastenfunktionen: \xC3\xA4\xE2\x86\x91"), 20);
}

}  // namespace
}  // namespace varn::words
