// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/input_queue.h"

#include <algorithm>

#include "platform/page.h"

namespace varn {

void InputQueue::SetPointer(int x, int y) {
  pointer_.x = std::clamp(x, 0, Page::kWidth - 1);
  pointer_.y = std::clamp(y, 0, Page::kHeight - 1);
}

}  // namespace varn
