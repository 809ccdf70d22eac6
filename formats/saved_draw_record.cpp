// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/saved_draw_record.h"

namespace varn::formats {

std::string_view SavedDrawReadable(std::string_view read) {
  if (read.size() <= kSavedDrawReadLimit) return read;
  read = read.substr(0, kSavedDrawReadLimit);
  const std::size_t last_line_end = read.rfind('\n');
  return read.substr(0, last_line_end == std::string_view::npos ? 0 : last_line_end + 1);
}

std::string FormatSavedDraw(const SavedDrawRecord& record) {
  std::string bytes =
      NumberLine({record.ParticipantCount, record.RoundCount, record.RightNameColumn,
                  record.LeftNameColumn, record.CurrentRound});
  for (const std::string& name : record.Names) {
    bytes += name;
    bytes += "\r\n";
  }
  return bytes;
}

Read<SavedDrawRecord> ParseSavedDraw(std::string_view bytes) {
  using Kind = ReadFault::Kind;
  LineReader reader(bytes);
  const auto numbers = reader.ReadNumberLine();
  if (!numbers) return NumberLineFault(reader);
  SavedDrawRecord record;
  record.ParticipantCount = (*numbers)[0];
  record.RoundCount = (*numbers)[1];
  record.RightNameColumn = (*numbers)[2];
  record.LeftNameColumn = (*numbers)[3];
  record.CurrentRound = (*numbers)[4];
  const auto column_ok = [](int column) { return column >= 1 && column <= 80; };
  if (record.ParticipantCount < 0 || record.ParticipantCount > kSavedDrawMaxNames) {
    return ReadFault{Kind::kCount, 1, record.ParticipantCount};
  }
  for (const int column : {record.RightNameColumn, record.LeftNameColumn}) {
    if (!column_ok(column)) return ReadFault{Kind::kColumn, 1, column};
  }
  for (int k = 1; k <= record.ParticipantCount; ++k) {
    auto name = reader.ReadName();
    if (!name) {
      const Kind kind = reader.overlong() ? Kind::kLongLine : Kind::kMissingNames;
      return ReadFault{kind, reader.line(), k - 1, record.ParticipantCount};
    }
    record.Names.push_back(std::move(*name));
  }
  return record;
}

}  // namespace varn::formats
