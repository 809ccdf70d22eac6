// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the hand-off file on arbitrary bytes, as the pairing screen uses it: the number
// line, then the bye's name and up to N participant names. Checked against a plain model of the
// reading rules; and any five numbers the writer puts on a number line read back unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lines.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The lines of the file: split at LF, one CR before it dropped, one final byte 26 ignored.
std::vector<std::string_view> Lines(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return lines;
}

// A number as the file may hold it: an optional sign, then at least one digit.
bool WholeNumber(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  if (token.empty()) return false;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The pieces of a line between blanks and commas, empty ones left out.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t end = std::min(line.find_first_of(" ,", pos), line.size());
    if (end > pos) tokens.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return tokens;
}

void CheckNumberLine(std::string_view line, const std::optional<std::array<int, 5>>& numbers) {
  const std::vector<std::string_view> tokens = Tokens(line);
  const bool plain = tokens.size() == 5 && line.find_first_not_of(" +-0123456789") == line.npos;
  if (numbers) {
    Require(tokens.size() == 5);
    for (std::size_t i = 0; i < 5; ++i) {
      Require(WholeNumber(tokens[i]));
      Require((*numbers)[i] >= -32768 && (*numbers)[i] <= 32767);
      Require(std::stol(std::string(tokens[i])) == (*numbers)[i]);
    }
    return;
  }
  // Five short numbers between blanks are always taken.
  if (!plain) return;
  for (const std::string_view token : tokens) {
    if (!WholeNumber(token) || token.size() > 6) return;
    const long value = std::stol(std::string(token));
    if (value < -32768 || value > 32767) return;
  }
  std::abort();
}

void CheckWriter(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return;
  std::array<int, 5> numbers{};
  for (std::size_t i = 0; i < 5; ++i) {
    std::int16_t value;
    std::memcpy(&value, data + 2 * i, 2);
    numbers[i] = value;
  }
  const std::string line = varn::formats::NumberLine(numbers);
  for (const std::size_t start : {0, 14, 28, 42, 56})
    Require(line[start] == ' ' || line[start] == '-');
  Require(line.ends_with(" \r\n"));
  varn::formats::LineReader reader(line);
  Require(reader.ReadNumberLine() == numbers);
  Require(!reader.ReadName());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckWriter(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = Lines(bytes);

  varn::formats::LineReader reader(bytes);
  const auto numbers = reader.ReadNumberLine();
  if (lines.empty() || lines[0].size() > varn::formats::kMaxLineBytes) {
    Require(!numbers);
    return 0;
  }
  CheckNumberLine(lines[0], numbers);
  if (!numbers) return 0;

  // The names the rules give: every non-empty line after line 1, up to an overlong line.
  std::vector<std::string_view> names;
  for (std::size_t i = 1; i < lines.size() && lines[i].size() <= varn::formats::kMaxLineBytes;
       ++i) {
    if (!lines[i].empty()) names.push_back(lines[i]);
  }
  const int wanted = 1 + (*numbers)[0];  // the bye's name, then N participants
  for (int i = 0; i < wanted; ++i) {
    const auto name = reader.ReadName();
    if (static_cast<std::size_t>(i) >= names.size()) {
      Require(!name);
      Require(!reader.ReadName());
      break;
    }
    Require(name && *name == names[static_cast<std::size_t>(i)]);
  }
  return 0;
}
