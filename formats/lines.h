// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line forms shared by the hand-off file and the saved draw: their names, the number line and
// the reading rules for numbers and names. A leaf: the draw step, the pairing screen and the plan
// all read through it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/read_fault.h"

namespace varn::formats {

// The hand-off file, rewritten at every draw and read back by the pairing screen.
inline constexpr const char* kHandoffFileName = "VARN.PXR";
// The saved draw, written by DATEI SPEICHERN and read by DATEI LADEN.
inline constexpr const char* kSavedDrawFileName = "SAVEVARN.PXR";

inline constexpr std::size_t kMaxLineBytes = 4096;

// A number in the program's number form: a sign position (blank or '-'), the digits, a blank.
std::string NumberForm(int value);

// Line 1 of both files: five numbers, the first four padded to 14 characters, so that they
// begin at positions 1, 15, 29, 43 and 57; then CR LF.
std::string NumberLine(const std::array<int, 5>& numbers);

// Reads a file's bytes by the reading rules. Lines end in LF or CR LF; one trailing byte 26
// (end of file) is ignored. Any line longer than kMaxLineBytes makes the read that meets it fail.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes);

  // The five whole numbers of the next line (optional sign and digits, each within
  // -32768..32767, separated by blanks or a comma). Nothing when the line does not hold exactly
  // that or the file has ended.
  std::optional<std::array<int, 5>> ReadNumberLine();

  // The next line holding at least one character, taken whole; empty lines are passed over.
  // Nothing when the file ends first.
  std::optional<std::string> ReadName();

  // The lines taken so far (1-based number of the last one), and whether the reader stopped at
  // an overlong line.
  int line() const { return line_; }
  bool overlong() const { return failed_; }

 private:
  // The next line without its line end; nothing at the end of the bytes or for an overlong line.
  std::optional<std::string_view> NextLine();

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  int line_ = 0;
};

// The fault of a reader whose number line failed: overlong, or not five numbers.
ReadFault NumberLineFault(const LineReader& reader);

}  // namespace varn::formats
