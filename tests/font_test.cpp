// SPDX-License-Identifier: GPL-3.0-or-later
// The page's glyphs against the console fonts they are composed from, read here from the
// installed fonts themselves: code page 437 is cp865's layout with ¢, ¥ and » from cp850.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/page.h"

namespace varn {
namespace {

// The 256 8x8 glyphs of a gzip-compressed PSF1 font; empty when it cannot be read.
std::vector<std::uint8_t> ReadPsf1(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (!file) return {};
  std::vector<std::uint8_t> bytes(4 + 2048);
  const int got = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  if (got != static_cast<int>(bytes.size()) || bytes[0] != 0x36 || bytes[1] != 0x04 ||
      bytes[3] != 8)
    return {};
  return {bytes.begin() + 4, bytes.end()};
}

// The glyph of `code` as the page prints it: eight rows of '#' and '.'.
std::string PrintedGlyph(std::uint8_t code) {
  Page page;
  page.SetMode();
  page.Locate(3, 5);
  page.Print(std::string(1, static_cast<char>(code)), false);
  std::string rows;
  for (int y = 16; y < 24; ++y) {
    for (int x = 32; x < 40; ++x) rows += page.Pixel(x, y) == 15 ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

std::string FontGlyph(const std::vector<std::uint8_t>& font, int code) {
  std::string rows;
  for (int k = 0; k < 8; ++k) {
    for (int b = 0; b < 8; ++b) rows += font[code * 8 + k] & (0x80 >> b) ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

TEST(Font, GlyphsAreThoseOfTheSourceFontsBitForBit) {
  const std::vector<std::uint8_t> cp865 = ReadPsf1(VARN_FONT_BASE);
  const std::vector<std::uint8_t> cp850 = ReadPsf1(VARN_FONT_PATCH);
  ASSERT_FALSE(cp865.empty()) << "cannot read " << VARN_FONT_BASE;
  ASSERT_FALSE(cp850.empty()) << "cannot read " << VARN_FONT_PATCH;
  struct Case {
    const char* what;
    int code;
    const std::vector<std::uint8_t>& font;
    int font_code;
  } cases[] = {
      {"cent sign", 0x9B, cp850, 0xBD},
      {"yen sign", 0x9D, cp850, 0xBE},
      {"right guillemet", 0xAF, cp850, 0xAF},
      {"box vertical", 0xB3, cp865, 0xB3},
      {"box double down and right", 0xC9, cp865, 0xC9},
      {"alpha", 0xE0, cp865, 0xE0},
      {"letter V", 'V', cp865, 'V'},
      {"o umlaut", 0x94, cp865, 0x94},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintedGlyph(static_cast<std::uint8_t>(c.code)), FontGlyph(c.font, c.font_code))
        << c.what << " at 0x" << std::hex << c.code;
  }
}

}  // namespace
}  // namespace varn
