// SPDX-License-Identifier: GPL-3.0-or-later
// The report file's column table: the player line's fields where TRF16 puts them, in order and
// never overlapping; a line built from it pads, aligns and cuts by characters, not bytes.
#include "formats/trf_layout.h"

#include <gtest/gtest.h>

namespace varn::formats {
namespace {

TEST(TrfLayout, ThePlayerLineHasTheFormatsColumns) {
  const struct {
    TrfField field;
    std::size_t first, last;
  } columns[] = {
      {TrfField::kLineType, 1, 3},     {TrfField::kStartRank, 5, 8}, {TrfField::kSex, 10, 10},
      {TrfField::kTitle, 11, 13},      {TrfField::kName, 15, 47},    {TrfField::kRating, 49, 52},
      {TrfField::kFederation, 54, 56}, {TrfField::kFideId, 58, 68},  {TrfField::kBirthDate, 70, 79},
      {TrfField::kPoints, 81, 84},     {TrfField::kRank, 86, 89},
  };
  std::size_t end = 0;
  for (const auto& c : columns) {
    EXPECT_EQ(TrfColumnsOf(c.field).first, c.first);
    EXPECT_EQ(TrfColumnsOf(c.field).last, c.last);
    EXPECT_GT(c.first, end);
    end = c.last;
  }
  EXPECT_EQ(TrfRoundColumn(1), 92u);
  EXPECT_EQ(TrfRoundColumn(3), 112u);
}

TEST(TrfLayout, ALineIsBuiltByCharacters) {
  TrfLine line;
  line.Put(TrfField::kLineType, "001");
  line.Put(TrfField::kStartRank, "12");
  bool cut = false;
  line.Put(TrfField::kName, "M\xC3\xBCller, J\xC3\xB6rg", &cut);
  EXPECT_FALSE(cut);
  line.Put(TrfField::kPoints, "3.5");
  EXPECT_EQ(line.bytes(), "001   12      M\xC3\xBCller, J\xC3\xB6rg" + std::string(21, ' ') +
                              std::string(33, ' ') + " 3.5");
  EXPECT_EQ(line.columns(), 84u);
  TrfLine longer;
  longer.Put(TrfField::kName, std::string(30, 'a') + "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(longer.bytes(),
            std::string(14, ' ') + std::string(30, 'a') + "\xC3\xA4\xC3\xA4\xC3\xA4");
}

}  // namespace
}  // namespace varn::formats
