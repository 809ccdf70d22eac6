// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plan/fitted_name.h"
#include "plan/html_format.h"
#include "plan/text_format.h"
#include "plan/words.h"
#include "tests/test_support.h"
#include "tournament/schedule.h"
#include "words/words.h"

namespace varn {
namespace {

using test::Fixture;

using namespace plan;
using namespace tournament;

const std::vector<std::string> kFive = {"Anna", "B\x94rge", "Carl", "Dora", "Eva"};

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back("Spieler " + std::to_string(k));
  return names;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A catalogue list of column texts has as many parts in English as in German, none empty: a
// heading or a colour cannot go missing in one language.
TEST(PlanWords, ListsHaveTheirPartsInBothLanguages) {
  for (const auto& [list, parts] :
       {std::pair{words::Word::kPlanColours, 2u}, std::pair{words::Word::kPlanSlipColumns, 5u}}) {
    for (const words::Language language : {words::Language::kGerman, words::Language::kEnglish}) {
      const words::LanguageScope scope(language);
      for (std::size_t i = 0; i < parts; ++i) EXPECT_NE(Part(list, i), "") << words::Text(list);
      EXPECT_EQ(Part(list, parts), "") << words::Text(list);
    }
  }
  EXPECT_EQ(Part(words::Word::kPlanColours, 1), "Schwarz");
}

TEST(PlanText, FiveInTheRoundSystemIsTheFixture) {
  EXPECT_EQ(PlanText(*MakeSchedule(kFive, kRoundSystem), "22.12.2026"),
            Fixture("plan-five-rund.txt"));
}

TEST(PlanText, ColumnsAreWideEnoughForTheLongestName) {
  std::vector<std::string> names = Names(4);
  names[2] = "J\x81rgen-Maximilian";  // 17 characters, 18 bytes in UTF-8
  const std::string text = PlanText(*MakeSchedule(names, kSlideSystem), "1.1.2027");
  EXPECT_NE(text.find("Brett  Weiß               Schwarz            Ergebnis"), std::string::npos)
      << text;
  EXPECT_EQ(TextWidth("Jürgen"), 6u);
  EXPECT_EQ(Count(text, "spielfrei"), 0);
  EXPECT_NE(text.find("RUTSCHSYSTEM, 4 Teilnehmer, 3 Runden, 1.1.2027"), std::string::npos);
}

TEST(PlanHtml, SelfContainedAndEscaped) {
  std::vector<std::string> names = Names(5);
  names[0] = "<b>Max & \"Moritz\"</b>";
  names[1] = "O'Neil";
  const std::string html = PlanHtml(*MakeSchedule(names, kRoundSystem), "22.12.2026");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"de\">"));
  EXPECT_TRUE(html.ends_with("</html>\n"));
  EXPECT_EQ(html.find("<b>Max"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;Max &amp; &quot;Moritz&quot;&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(html.find("O&#39;Neil"), std::string::npos);
  for (const char* absent : {"<script", "http:", "https:", "<link", "url(", "@import", "src="}) {
    EXPECT_EQ(html.find(absent), std::string::npos) << absent;
  }
  // One table per round, one slip per player, the crosstable's diagonal.
  EXPECT_EQ(Count(html, "<section class=\"round\">"), 5);
  EXPECT_EQ(Count(html, "<section class=\"slip\">"), 5);
  EXPECT_EQ(Count(html, "<td class=\"self\">"), 5);
  EXPECT_EQ(Count(html, "<p class=\"bye\">spielfrei: <b>"), 5);
  EXPECT_EQ(Count(html, "<section"), Count(html, "</section>"));
  EXPECT_EQ(Count(html, "<table>"), Count(html, "</table>"));
  EXPECT_EQ(Count(html, "<tr>"), Count(html, "</tr>"));
}

TEST(PlanHtml, TheCrosstableTurnsLandscapeAboveTenParticipants) {
  struct Case {
    int n;
    const char* page;
  };
  for (const Case& c :
       {Case{3, "portrait"}, Case{10, "portrait"}, Case{11, "landscape"}, Case{15, "landscape"}}) {
    const std::string html = PlanHtml(*MakeSchedule(Names(c.n), kSlideSystem), "");
    EXPECT_NE(html.find(std::string("@page cross { size: A4 ") + c.page), std::string::npos) << c.n;
    EXPECT_EQ(Count(html, "<td class=\"meet\">"), c.n * (c.n - 1)) << c.n;
  }
}

TEST(FittedName, ShortensGivenNamesThenCutsTheFamilyName) {
  struct Case {
    const char* name;  // code page 437
    std::size_t columns;
    const char* shown;
  };
  const Case cases[] = {
      {"Schmidt, Anna", 13, "Schmidt, Anna"},
      {"Schmidt, Anna", 12, "Schmidt, A."},
      {"Schmidt, Anna", 11, "Schmidt, A."},
      {"Schmidt, Anna", 10, "Schmidt"},
      {"Schmidt,   Anna  Maria ", 14, "Schmidt, A. M."},
      {"M\x81ller-L\x81"
       "denscheidt, Hans-Peter",
       26,
       "M\x81ller-L\x81"
       "denscheidt, H.-P."},
      {"M\x81ller-L\x81"
       "denscheidt, Hans-Peter",
       25,
       "M\x81ller-L\x81"
       "denscheidt"},
      {"Schmidt-Rottluff, Karl", 14, "Schmidt-Rottl."},
      {"Schmidt-Rottluff, Karl", 8, "Schmidt"},  // the hyphen is not left hanging
      {"Anna Schmidt", 11, "A. Schmidt"},
      {"Anna Maria Schmidt", 13, "A. M. Schmidt"},
      {"Anna Maria Schmidt", 12, "Schmidt"},
      {"Anna Maria Schmidt", 5, "Schm."},
      {"\x8enne Schmidt", 10, "\x8e. Schmidt"},  // Änne: an umlaut is a letter
      {"Teilnehmer15", 8, "Teilneh."},
      {"Eva", 3, "Eva"},
      {"Eva", 2, "E."},
      {"Eva", 1, ""},
      {"Schmidt, ", 7, "Schmidt"},  // no given name to shorten
  };
  for (const Case& c : cases) {
    const std::string shown = FittedName(c.name, static_cast<int>(c.columns),
                                         [](std::string_view text) { return int(text.size()); });
    EXPECT_EQ(shown, c.shown) << c.name << " in " << c.columns;
    EXPECT_LE(shown.size(), c.columns) << c.name;
  }
}

// Spot checks of the font's table against DejaVu Sans as the browser sets it: an advance of each
// kind, a widening pair, and that letters outside ASCII have their own widths.
TEST(FittedName, WidthsAreDejaVuSansAdvancesWithWideningKerns) {
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {
      {"W", 2025},
      {"i", 569},
      {" ", 651},
      {"\x81", 1298},
      {"\xe1", 1290},
      {"AA", 1401 * 2 + 57},
      {"-O", 739 + 1612 + 57},
      {"Te", 1251 + 1260},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DejaVuSansWidth(c.text), c.units) << c.text;
}

// Every row of a text slip stays within its cut line, with the names shortened as FittedName
// says; the HTML slip's opponent column holds "Schmidt, Anna" whole.
TEST(PlanSlips, LongOpponentsStayOnOneLine) {
  const std::vector<std::string> names = {"Schmidt, Anna",
                                          "M\x81ller-L\x81"
                                          "denscheidt-Oberhausen, Hans-Peter",
                                          "Maximilian-Alexander von Hohenstein-Oberndorf",
                                          "Hohenstein-Oberndorf-Schwarzenberg-Lichtenau-Zell"};
  const auto schedule = MakeSchedule(names, kRoundSystem);
  const std::string text = PlanText(*schedule, "1.1.2027");
  const std::string slips = text.substr(text.find("Spielerzettel"));
  std::istringstream lines(slips);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    // A row starts with its round number right-aligned in five columns; the heading does not.
    if (!line.starts_with("   ") || line.find("spielfrei") != std::string::npos) continue;
    ++rows;
    EXPECT_LE(TextWidth(line), kSlipTextWidth) << line;
  }
  EXPECT_EQ(rows, 4 * 3);
  // 26 columns before the name leave 42: the second name is exactly as long.
  EXPECT_NE(slips.find("Schwarz   2 Müller-Lüdenscheidt-Oberhausen, Hans-Peter\n"),
            std::string::npos)
      << slips;
  EXPECT_NE(slips.find(" 3 M.-A. v. Hohenstein-Oberndorf\n"), std::string::npos);
  EXPECT_NE(slips.find(" 4 Hohenstein-Oberndorf-Schwarzenberg-Lichte.\n"), std::string::npos);
  const std::string html = PlanHtml(*schedule, "1.1.2027");
  EXPECT_NE(html.find("<td>1. Schmidt, Anna</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>2. Müller-Lüdenscheidt</td>"), std::string::npos);
  // The crosstable, the rounds and the list keep the whole names.
  EXPECT_EQ(Count(text, "Müller-Lüdenscheidt-Oberhausen, Hans-Peter"), 1 + 3 + 1 + 1 + 3);
}

// A title heads the plan as its first line (the text) and its first heading and <title> (the
// page), escaped; the rest of the plan is the plan without a title.
TEST(PlanTitle, HeadsTheTextAndThePageEscaped) {
  struct Case {
    const char* title;
    const char* line;  // the text's first line
    const char* escaped;
  };
  const Case cases[] = {
      {"Vereinsmeisterschaft 2026", "Vereinsmeisterschaft 2026", "Vereinsmeisterschaft 2026"},
      {"Klub <b>\"Turm\"</b> & Co's", "Klub <b>\"Turm\"</b> & Co's",
       "Klub &lt;b&gt;&quot;Turm&quot;&lt;/b&gt; &amp; Co&#39;s"},
      {"Bl\xc3\xa4ser\tPokal", "Bläser Pokal", "Bläser Pokal"},  // a control character: a blank
  };
  const auto schedule = MakeSchedule(kFive, kRoundSystem);
  const std::string plain_text = PlanText(*schedule, "22.12.2026");
  const std::string plain_html = PlanHtml(*schedule, "22.12.2026");
  EXPECT_EQ(plain_text, PlanText(*schedule, "22.12.2026", nullptr, ""));
  EXPECT_EQ(plain_html, PlanHtml(*schedule, "22.12.2026", nullptr, ""));
  EXPECT_EQ(plain_html.find("class=\"title\""), std::string::npos);
  EXPECT_EQ(plain_html.find(".title"), std::string::npos);
  for (const Case& c : cases) {
    const std::string text = PlanText(*schedule, "22.12.2026", nullptr, c.title);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.line) << c.title;
    EXPECT_EQ(text.substr(text.find('\n') + 1), plain_text) << c.title;
    const std::string html = PlanHtml(*schedule, "22.12.2026", nullptr, c.title);
    EXPECT_NE(html.find(std::string("<title>") + c.escaped +
                        " &ndash; Turnierplan &ndash; RUNDENSYSTEM, 5 Teilnehmer</title>"),
              std::string::npos)
        << c.title;
    EXPECT_NE(html.find(std::string("<header>\n<p class=\"title\">") + c.escaped +
                        "</p>\n<h1>Turnierplan</h1>"),
              std::string::npos)
        << c.title;
    EXPECT_EQ(html.find("<b>\"Turm"), std::string::npos);
    EXPECT_EQ(Count(html, "<p class=\"title\">"), 1);
  }
}

}  // namespace
}  // namespace varn
