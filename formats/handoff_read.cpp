// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/handoff_read.h"

namespace varn::formats {

Read<HandoffContent> ReadHandoff(std::string_view bytes) {
  LineReader reader(bytes);
  const auto numbers = reader.ReadNumberLine();
  if (!numbers) return NumberLineFault(reader);
  HandoffContent content;
  content.numbers = *numbers;
  content.bye = reader.ReadName().value_or("");
  for (int k = 1; k <= content.numbers[0] && k <= kHandoffMaxNames; ++k) {
    auto name = reader.ReadName();
    if (!name) break;  // the reader stays at the end: no later name can follow
    content.names.push_back(std::move(*name));
  }
  return content;
}

}  // namespace varn::formats
