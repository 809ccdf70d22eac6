// SPDX-License-Identifier: GPL-3.0-or-later
// Text from the command line made one line that shows what it says: format characters found at
// the edges of their ranges, a title refused when nothing of it shows or it is not UTF-8, and
// the page that says why the menu's plan cannot be shown, escaped.
#include <gtest/gtest.h>

#include <string>

#include "plan/html_format.h"
#include "plan/trf_format.h"
#include "plan/utf8_text.h"
#include "words/words.h"

namespace varn {
namespace {

using namespace plan;

TEST(PlanUtf8, FormatCharactersAreGeneralCategoryCf) {
  struct Case {
    char32_t c;
    bool format;
  };
  // Each range's first and last, and the characters beside them.
  const Case cases[] = {
      {U'A', false},    {0x00AC, false},  {0x00AD, true},    {0x00AE, false},  {0x05FF, false},
      {0x0600, true},   {0x0605, true},   {0x0606, false},   {0x061C, true},   {0x180E, true},
      {0x200A, false},  {0x200B, true},   {0x200F, true},    {0x2010, false},  {0x2029, false},
      {0x202A, true},   {0x202E, true},   {0x202F, false},   {0x205F, false},  {0x2060, true},
      {0x2064, true},   {0x2065, false},  {0x2066, true},    {0x206F, true},   {0x2070, false},
      {0xFEFE, false},  {0xFEFF, true},   {0xFF00, false},   {0xFFF8, false},  {0xFFF9, true},
      {0xFFFB, true},   {0xFFFC, false},  {0xFFFD, false},   {0x1342F, false}, {0x13430, true},
      {0x1343F, true},  {0x13440, false}, {0x1D173, true},   {0x1D17A, true},  {0x1D17B, false},
      {0xE0000, false}, {0xE0001, true},  {0xE0002, false},  {0xE001F, false}, {0xE0020, true},
      {0xE007F, true},  {0xE0080, false}, {0x10FFFF, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFormatCharacter(c.c), c.format) << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(PlanUtf8, OneLineShowsWhatItSays) {
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"Klub ½ €", "Klub ½ €"},
      {"a\r\nb\tc\x7f", "a  b c "},
      {"\u202Eevil\u202C \uFEFFx\u00AD\u200By\u2066z\u2069", "evil xyz"},
      {"tag\U000E0041\U000E007F", "tag"},
      {"\xc3", "\uFFFD"},
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80",
       "\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\u0085\u2028\u2029", "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneLineUtf8(c.text), c.line) << c.text;
    EXPECT_TRUE(IsUtf8(OneLineUtf8(c.text))) << c.text;
  }
}

TEST(PlanUtf8, TitleRefusedWhenNothingShowsOrNotUtf8) {
  struct Case {
    const char* what;
    std::string title;
    TitleRead want;
  };
  const Case cases[] = {
      {"empty", "", TitleFault::kEmpty},
      {"blanks only", "   ", TitleFault::kEmpty},
      {"control characters only", "\t\r\n\x1b\x7f", TitleFault::kEmpty},
      {"format characters only", "\u202E\uFEFF\u200B", TitleFault::kEmpty},
      {"wide blanks and format characters", "\u00A0\u3000\u2003\u2060", TitleFault::kEmpty},
      {"a malformed byte", "Klub \xff", TitleFault::kNotUtf8},
      {"a cut sequence", "Klub \xc3", TitleFault::kNotUtf8},
      {"an overlong slash", "a\xc0\xaf", TitleFault::kNotUtf8},
      {"a surrogate", "a\xed\xa0\x80", TitleFault::kNotUtf8},
      {"plain", "Vereinsmeisterschaft 2026", std::string("Vereinsmeisterschaft 2026")},
      {"blanks at the ends", " \t Klub\u00A0 \u3000", std::string("Klub")},
      {"format characters dropped", "Vereins\u202Emeister\uFEFFschaft\u00AD",
       std::string("Vereinsmeisterschaft")},
      {"a control character inside", "Klub\t2026", std::string("Klub 2026")},
      {"umlauts and signs", "Stadtmeisterschaft Köln ½ €",
       std::string("Stadtmeisterschaft Köln ½ €")},
  };
  for (const Case& c : cases) EXPECT_EQ(TrfTitle(c.title), c.want) << c.what;
}

TEST(PlanNotShownPage, SaysWhyEscapedInOneLineOfUtf8) {
  const std::string page = NotShownHtml(
      "ERGEBNIS.PXR: the results belong to another list (2. <b>B\xc3\xb6rge & \"x\"</b>)\n\xff");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n")) << page;
  EXPECT_NE(page.find("<p>ERGEBNIS.PXR: the results belong to another list (2. "
                      "&lt;b&gt;B\xc3\xb6rge &amp; &quot;x&quot;&lt;/b&gt;) \uFFFD</p>"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
  EXPECT_TRUE(IsUtf8(page));
  EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<title>VARN: kein Turnierplan</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<h1>Der Turnierplan lässt sich nicht zeigen</h1>"), std::string::npos);
  const words::LanguageScope english(words::Language::kEnglish);
  const std::string in_english = NotShownHtml("x");
  EXPECT_NE(in_english.find("<html lang=\"en\">"), std::string::npos) << in_english;
  EXPECT_NE(in_english.find("<title>VARN: no schedule</title>"), std::string::npos);
  EXPECT_NE(in_english.find("<h1>The schedule cannot be shown</h1>"), std::string::npos);
}

}  // namespace
}  // namespace varn
