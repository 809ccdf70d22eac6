#pragma once
// The plan as UTF-8 plain text, for standard output or a text file.
#include <string>
#include <string_view>

#include "tournament/schedule.h"

namespace varn::plan {

// The whole plan: heading, participants, every round, the check line, the crosstable and one
// slip per player. `date` is printed as given.
std::string PlanText(const tournament::Schedule& schedule, std::string_view date);

// Characters in UTF-8 `text` (one column each in a plain-text table).
std::size_t TextWidth(std::string_view text);

}  // namespace varn::plan
