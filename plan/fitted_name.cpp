// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/fitted_name.h"

#include <algorithm>
#include <array>

namespace varn::plan {
namespace {

// The advance of each code page 437 byte's glyph (the page's glyphs for 0x00..0x1F and 0x7F) in
// DejaVu Sans Book 2.37, in units of 1/2048 em, read from the font's hmtx table.
constexpr std::array<short, 256> kDejaVuSansAdvance = {
    651,  2135, 2135, 1836, 1836, 1836, 1836, 1208,  // 0x00
    1620, 1787, 1987, 1836, 1500, 1307, 1836, 1836,  // 0x08
    1575, 1575, 1716, 994,  1303, 1024, 1935, 1716,  // 0x10
    1716, 1716, 1716, 1716, 1716, 1716, 1575, 1575,  // 0x18
    651,  821,  942,  1716, 1303, 1946, 1597, 563,   // 0x20
    799,  799,  1024, 1716, 651,  739,  651,  690,   // 0x28
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303,  // 0x30
    1303, 1303, 690,  690,  1716, 1716, 1716, 1087,  // 0x38
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587,  // 0x40
    1540, 604,  604,  1343, 1141, 1767, 1532, 1612,  // 0x48
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025,  // 0x50
    1403, 1251, 1403, 799,  690,  799,  1716, 1024,  // 0x58
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300,  // 0x60
    1298, 569,  569,  1186, 569,  1995, 1298, 1253,  // 0x68
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675,  // 0x70
    1212, 1212, 1075, 1303, 690,  1303, 1716, 1300,  // 0x78
    1430, 1298, 1260, 1255, 1255, 1255, 1255, 1126,  // 0x80
    1260, 1260, 1260, 569,  569,  569,  1401, 1401,  // 0x88
    1294, 2011, 1995, 1253, 1253, 1253, 1298, 1298,  // 0x90
    1212, 1612, 1499, 1303, 1303, 1303, 2606, 721,   // 0x98
    1255, 569,  1253, 1298, 1298, 1532, 965,  965,   // 0xA0
    1087, 1716, 1716, 1985, 1985, 821,  1253, 1253,  // 0xA8
    1575, 1575, 1575, 1233, 1233, 1233, 1233, 1233,  // 0xB0
    1233, 1233, 1233, 1233, 1233, 1233, 1233, 1233,  // 0xB8
    1233, 1233, 1233, 1233, 1233, 1233, 1233, 1233,  // 0xC0
    1233, 1233, 1233, 1233, 1233, 1233, 1233, 1233,  // 0xC8
    1233, 1233, 1233, 1233, 1233, 1233, 1233, 1233,  // 0xD0
    1233, 1233, 1233, 1575, 1575, 1575, 1575, 1575,  // 0xD8
    1350, 1290, 1141, 1233, 1294, 1298, 1303, 1233,  // 0xE0
    1612, 1612, 1565, 1253, 1706, 1351, 1107, 1499,  // 0xE8
    1716, 1716, 1716, 1716, 1067, 1067, 1716, 1716,  // 0xF0
    1024, 1282, 651,  1305, 816,  821,  1935, 651,   // 0xF8
};

// The pairs the font's kerning sets wider apart ("-O", "AA"), in the same units: the pairs it
// sets closer are left out, so that a measured width is never less than the browser's.
struct Kerning {
  unsigned char left;
  unsigned char right;
  short units;
};
constexpr Kerning kDejaVuSansWiderPairs[] = {
    {0x2D, 0x47, 75}, {0x2D, 0x4A, 114}, {0x2D, 0x4F, 57}, {0x2D, 0x51, 75}, {0x2D, 0x6F, 38},
    {0x2D, 0x93, 38}, {0x2D, 0x94, 38},  {0x2D, 0x95, 38}, {0x2D, 0x99, 57}, {0x2D, 0xA2, 38},
    {0x41, 0x41, 57}, {0x41, 0x8E, 57},  {0x4C, 0x41, 47}, {0x4C, 0x8E, 47}, {0x4F, 0x2D, 57},
    {0x51, 0x2D, 57}, {0x53, 0x41, 38},  {0x53, 0x8E, 38}, {0x6F, 0x2D, 38}, {0x8E, 0x41, 57},
    {0x8E, 0x8E, 57}, {0x93, 0x2D, 38},  {0x94, 0x2D, 38}, {0x95, 0x2D, 38}, {0x99, 0x2D, 57},
    {0xA2, 0x2D, 38}, {0xAE, 0x92, 151}, {0xE1, 0x2D, 38},
};

// Letters and digits, the code page's accented letters and ß among them: what a word is made of.
bool IsWordCharacter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0x80 && b <= 0xA5) || b == 0xE1;
}

// The next word of `text` from `at` on (words are parted by blanks), `at` moved past it; empty
// when there is none.
std::string_view NextWord(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t start = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(start, at - start);
}

// Appends `word`'s initials: "Hans-Peter" -> "H.-P.", "Anna" -> "A."; "(Gast)" stays, only
// words get an initial.
void AppendInitials(std::string& out, std::string_view word) {
  for (std::size_t at = 0; at <= word.size();) {
    const std::size_t end = std::min(word.find('-', at), word.size());
    const std::string_view part = word.substr(at, end - at);
    if (at > 0) out += '-';
    if (part.size() > 1 && IsWordCharacter(part[0])) {
      out += part[0];
      out += '.';
    } else {
      out += part;
    }
    at = end + 1;
  }
}

// The name's shorter forms: with its given names as initials (empty when it has none to
// shorten), and the part that is cut when even that does not fit: the family name (the words
// before a comma, else the last word), or a name of one word itself.
struct Shorter {
  std::string initials;
  std::string cut;
};

Shorter ShorterForms(std::string_view name) {
  Shorter shorter;
  const std::size_t comma = name.find(',');
  std::size_t at = 0;
  if (comma != std::string_view::npos) {
    const std::string_view family = name.substr(0, comma);
    for (std::string_view word = NextWord(family, at); !word.empty(); word = NextWord(family, at)) {
      if (!shorter.cut.empty()) shorter.cut += ' ';
      shorter.cut += word;
    }
    const std::string_view given = name.substr(comma + 1);
    at = 0;
    for (std::string_view word = NextWord(given, at); !word.empty(); word = NextWord(given, at)) {
      shorter.initials += ' ';
      AppendInitials(shorter.initials, word);
    }
    if (!shorter.initials.empty()) shorter.initials.insert(0, shorter.cut + ",");
    return shorter;
  }
  std::string_view last = NextWord(name, at);
  for (std::string_view word = NextWord(name, at); !word.empty(); word = NextWord(name, at)) {
    AppendInitials(shorter.initials, last);
    shorter.initials += ' ';
    last = word;
  }
  if (shorter.initials.empty()) {
    shorter.cut = name;
  } else {
    shorter.initials += last;
    shorter.cut = last;
  }
  return shorter;
}

// The first `length` characters of `text` as a clean end: no separator left dangling, a cut word
// marked with ".".
std::string CutAt(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, length));
  const bool cut_word = length < text.size() && IsWordCharacter(text[length]) && length > 0 &&
                        IsWordCharacter(text[length - 1]);
  while (!out.empty() && (out.back() == ' ' || out.back() == ',' || out.back() == '-')) {
    out.pop_back();
  }
  if (cut_word) out += '.';
  return out;
}

}  // namespace

std::string FittedName(std::string_view cp437, int room, TextWidthOf width) {
  const auto fits = [room, width](std::string_view text) { return width(text) <= room; };
  if (fits(cp437)) return std::string(cp437);
  const Shorter shorter = ShorterForms(cp437);
  if (!shorter.initials.empty() && fits(shorter.initials)) return shorter.initials;
  for (std::size_t length = shorter.cut.size(); length > 0; --length) {
    std::string cut = CutAt(shorter.cut, length);
    if (!cut.empty() && fits(cut)) return cut;
  }
  return {};
}

int DejaVuSansWidth(std::string_view cp437) {
  int width = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp437[i]);
    width += kDejaVuSansAdvance[c];
    if (i == 0) continue;
    const auto before = static_cast<unsigned char>(cp437[i - 1]);
    for (const Kerning& pair : kDejaVuSansWiderPairs) {
      if (pair.left == before && pair.right == c) width += pair.units;
    }
  }
  return width;
}

}  // namespace varn::plan
