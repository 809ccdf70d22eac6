// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/participants_read.h"

#include "formats/handoff_read.h"
#include "formats/saved_draw_record.h"

namespace varn::formats {
namespace {

constexpr int kHandoffLines = 17;

// The lines of `bytes` as the line reader splits them: LF or CR LF ends a line, one trailing
// end-of-file byte is ignored, a last line without its end still counts.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

using Kind = ParticipantList::Kind;
using Result = Read<ParticipantList, ParticipantsFault>;

Result Refused(Kind layout, ReadFault::Kind kind, int line, int count = 0, int wanted = 0) {
  return ParticipantsFault{layout, {kind, line, count, wanted}};
}

Result FromHandoff(std::string_view bytes) {
  const Read<HandoffContent> content = ReadHandoff(bytes.substr(0, kHandoffReadLimit));
  if (!content) return ParticipantsFault{Kind::kHandoff, content.fault()};
  const int n = content->numbers[0];
  if (n < 3) return Refused(Kind::kHandoff, ReadFault::Kind::kTooFew, 1, n);
  if (n > 15) return Refused(Kind::kHandoff, ReadFault::Kind::kTooMany, 1, n);
  const int found = static_cast<int>(content->names.size());
  if (found < n) {
    // The reader gave up where the file ends.
    const int last = static_cast<int>(LinesOf(bytes.substr(0, kHandoffReadLimit)).size());
    return Refused(Kind::kHandoff, ReadFault::Kind::kMissingNames, last, found, n);
  }
  return ParticipantList{Kind::kHandoff, content->names};
}

Result FromSavedDraw(std::string_view bytes) {
  Read<SavedDrawRecord> record = ParseSavedDraw(SavedDrawReadable(bytes));
  if (!record) return ParticipantsFault{Kind::kSavedDraw, record.fault()};
  if (record->ParticipantCount < 3) {
    return Refused(Kind::kSavedDraw, ReadFault::Kind::kTooFew, 1, record->ParticipantCount);
  }
  return ParticipantList{Kind::kSavedDraw, std::move(record->Names)};
}

}  // namespace

Kind LayoutOf(std::string_view bytes) {
  const std::vector<std::string_view> lines = LinesOf(bytes);
  if (lines.size() != kHandoffLines || lines[1].empty()) return Kind::kSavedDraw;
  if (lines[1] == kHandoffBye) return Kind::kHandoff;
  const Read<HandoffContent> content = ReadHandoff(bytes);
  const bool all_names = content && content->numbers[0] >= 0 &&
                         static_cast<int>(content->names.size()) >= content->numbers[0];
  return all_names ? Kind::kHandoff : Kind::kSavedDraw;
}

Result ReadParticipants(std::string_view bytes) {
  if (LayoutOf(bytes) == Kind::kHandoff) return FromHandoff(bytes);
  return FromSavedDraw(bytes);
}

}  // namespace varn::formats
