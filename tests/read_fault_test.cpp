// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of both files say why they refuse: the kind of fault and the line it stands on.
#include <gtest/gtest.h>

#include <string>

#include "formats/handoff_read.h"
#include "formats/lines.h"
#include "formats/participants_read.h"
#include "formats/saved_draw_record.h"

namespace varn::formats {
namespace {

using Kind = ReadFault::Kind;

TEST(ReadFaults, KindAndLine) {
  const std::string line1 = NumberLine({2, 1, 53, 30, 1});
  const std::string long_line(kMaxLineBytes + 1, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    ReadFault fault;
  } saved[] = {
      {"empty file", "", {Kind::kNumberLine, 1}},
      {"words on line 1", "two names\r\n", {Kind::kNumberLine, 1}},
      {"overlong line 1", long_line + "\r\n", {Kind::kLongLine, 1}},
      {"16 names", NumberLine({16, 15, 53, 30, 1}), {Kind::kCount, 1, 16}},
      {"column 81", NumberLine({1, 0, 81, 30, 1}) + "A\r\n", {Kind::kColumn, 1, 81}},
      {"one of two names", line1 + "Anna\r\n", {Kind::kMissingNames, 2, 1, 2}},
      {"empty lines, then the end", line1 + "Anna\r\n\r\n\r\n", {Kind::kMissingNames, 4, 1, 2}},
      {"an overlong name",
       line1 + "Anna\r\n" + long_line + "\r\nBert\r\n",
       {Kind::kLongLine, 3, 1, 2}},
  };
  for (const Case& c : saved) {
    const Read<SavedDrawRecord> read = ParseSavedDraw(c.bytes);
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.fault(), c.fault) << c.what;
  }
  EXPECT_EQ(ReadHandoff(long_line).fault(), (ReadFault{Kind::kLongLine, 1}));
  EXPECT_EQ(ReadHandoff("x\r\n").fault(), (ReadFault{Kind::kNumberLine, 1}));
}

TEST(ReadFaults, ParticipantsOfAHandoffFile) {
  std::string handoff = NumberLine({4, 3, 53, 30, 1}) + "SPIELFREI\r\nAnna\r\nBert\r\n";
  for (int k = 0; k < 13; ++k) handoff += "\r\n";  // 17 lines, two of the four names
  const auto read = ReadParticipants(handoff);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.fault().layout, ParticipantList::Kind::kHandoff);
  EXPECT_EQ(read.fault().fault, (ReadFault{Kind::kMissingNames, 17, 2, 4}));
}

}  // namespace
}  // namespace varn::formats
