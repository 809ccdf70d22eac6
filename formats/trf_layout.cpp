// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/trf_layout.h"

#include <cstdint>

namespace varn::formats {
namespace {

bool StartsCharacter(char c) {
  return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
}

}  // namespace

void TrfLine::PadTo(std::size_t column) {
  if (columns_ + 1 < column) {
    bytes_.append(column - 1 - columns_, ' ');
    columns_ = column - 1;
  }
}

void TrfLine::Put(const TrfColumns& field, std::string_view utf8, bool* cut) {
  PadTo(field.first);
  // The text's first `width` characters.
  std::size_t characters = 0;
  std::size_t end = 0;
  for (; end < utf8.size(); ++end) {
    if (StartsCharacter(utf8[end])) {
      if (characters == field.width()) break;
      ++characters;
    }
  }
  if (cut != nullptr && end < utf8.size()) *cut = true;
  const std::size_t blanks = field.width() - characters;
  if (field.right_aligned) bytes_.append(blanks, ' ');
  bytes_.append(utf8.substr(0, end));
  if (!field.right_aligned) bytes_.append(blanks, ' ');
  columns_ += field.width();
}

}  // namespace varn::formats
