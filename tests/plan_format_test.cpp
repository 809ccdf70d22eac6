// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/html_format.h"
#include "plan/text_format.h"
#include "tests/test_support.h"
#include "tournament/schedule.h"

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

}  // namespace
}  // namespace varn
