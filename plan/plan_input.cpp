#include "plan/plan_input.h"

#include <optional>

#include "formats/handoff_read.h"
#include "formats/saved_draw_record.h"

namespace varn {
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

std::string TooFew(int n) {
  return "only " + std::to_string(n) + " participants; a schedule needs at least 3";
}

std::variant<PlanInput, std::string> FromHandoff(std::string_view bytes) {
  const std::optional<HandoffContent> content = ReadHandoff(bytes.substr(0, kHandoffReadLimit));
  if (!content) return std::string("line 1 is not a number line");
  const int n = content->numbers[0];
  if (n < 3) return TooFew(n);
  if (n > 15) return std::to_string(n) + " participants; at most 15 are possible";
  if (static_cast<int>(content->names.size()) < n) {
    return "only " + std::to_string(content->names.size()) + " of " + std::to_string(n) + " names";
  }
  return PlanInput{PlanInput::Kind::kHandoff, content->names};
}

std::variant<PlanInput, std::string> FromSavedDraw(std::string_view bytes) {
  std::optional<SavedDrawRecord> record = ParseSavedDraw(SavedDrawReadable(bytes));
  if (!record) return std::string("not a saved draw that VARN would load");
  if (record->ParticipantCount < 3) return TooFew(record->ParticipantCount);
  return PlanInput{PlanInput::Kind::kSavedDraw, std::move(record->Names)};
}

}  // namespace

PlanInput::Kind LayoutOf(std::string_view bytes) {
  const std::vector<std::string_view> lines = LinesOf(bytes);
  if (lines.size() != kHandoffLines || lines[1].empty()) return PlanInput::Kind::kSavedDraw;
  if (lines[1] == "SPIELFREI") return PlanInput::Kind::kHandoff;
  const std::optional<HandoffContent> content = ReadHandoff(bytes);
  const bool all_names = content && content->numbers[0] >= 0 &&
                         static_cast<int>(content->names.size()) >= content->numbers[0];
  return all_names ? PlanInput::Kind::kHandoff : PlanInput::Kind::kSavedDraw;
}

std::variant<PlanInput, std::string> ReadPlanInput(std::string_view bytes) {
  if (LayoutOf(bytes) == PlanInput::Kind::kHandoff) return FromHandoff(bytes);
  return FromSavedDraw(bytes);
}

}  // namespace varn
