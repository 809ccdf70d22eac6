// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

using namespace formats;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ' ';
  }
  return out;
}

TEST(Cp437, TheUpperHalfChartGivesBytes80ToFFInOrder) {
  // The code page's upper half as it is printed in character charts, row by row.
  const std::string chart =
      "ÇüéâäàåçêëèïîìÄÅ"
      "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
      "áíóúñÑªº¿⌐¬½¼¡«»"
      "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
      "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "αßΓπΣσµτΦΘΩδ∞φε∩"
      "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  std::string want;
  for (int b = 0x80; b <= 0xFF; ++b) want += static_cast<char>(b);
  EXPECT_EQ(Hex(Utf8ToCp437(chart)), Hex(want));
}

// Printed names go back to UTF-8: every printable byte returns to itself through typing, and the
// control range comes out as the pictures the page shows for it.
TEST(Cp437, BytesBecomeTheCharactersThePageShows) {
  std::string printable;
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b != 0x7F) printable += static_cast<char>(b);
  }
  EXPECT_EQ(Hex(Utf8ToCp437(Cp437ToUtf8(printable))), Hex(printable));
  EXPECT_EQ(Cp437ToUtf8("B\x94rge Gau\xE1 \x99"), "Börge Gauß Ö");
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x01\x09\x1F\x7F", 5)), " ☺○▼⌂");
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8("\x01\x0A\x0D")), "");  // never a control byte again
}

TEST(Cp437, TypedTextIsConvertedOrDropped) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string want;
  } cases[] = {
      {"printable ASCII stays", "Anna Bernd ~!09", "Anna Bernd ~!09"},
      {"German letters", "\xC3\xA4\xC3\xB6\xC3\x96\xC3\x9C", "\x84\x94\x99\x9A"},
      {"a name with umlaut and sharp s", "J\xC3\xBCrgen Gro\xC3\x9F", "J\x81rgen Gro\xE1"},
      {"characters outside the code page",
       "a\xE2\x82\xAC"
       "b\xF0\x9F\x98\x80"
       "c",
       "abc"},
      {"control characters never pose as keys",
       "a\tb\r\x1b\b\x7f"
       "c",
       "abc"},
      {"glyphs of the control range are dropped", "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82", ""},
      {"lone continuation byte", "\x80x", "x"},
      {"sequence cut short before ASCII", "\xC3x\xE2\x94y", "xy"},
      {"sequence cut short at the end", "ok\xE2\x94", "ok"},
      {"overlong encodings", "\xC0\xAF\xC1\x81\xE0\x80\xAF\xF0\x80\x80\xAF", ""},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", ""},
      {"beyond U+10FFFF and invalid leads", "\xF4\x90\x80\x80\xF5\x80\x80\x80\xFE\xFF", ""},
      {"a combining mark is dropped, its base kept", "a\xCC\x88", "a"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Utf8ToCp437(c.utf8)), Hex(c.want)) << c.what;
  }
}

}  // namespace
}  // namespace varn
