// SPDX-License-Identifier: GPL-3.0-or-later
// The input queue the three backends share: the keyboard buffer's limit, the pointer clamp and
// the rule that lets a stop sleep only when nothing is waiting.
#include "platform/input_queue.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(InputQueue, KeysBeyondTheBufferAndEmptyKeysAreDropped) {
  InputQueue queue;
  queue.PushKey("");
  // Five more than fit. The first kKeyBufferSize come back in order, so it is the newest keys that
  // are lost, and the empty key took no place.
  for (std::size_t i = 0; i < kKeyBufferSize + 5; ++i) queue.PushKey(std::string(1, 'a' + i % 26));
  for (std::size_t i = 0; i < kKeyBufferSize; ++i) {
    EXPECT_EQ(queue.ReadKey(), std::string(1, 'a' + i % 26)) << i;
  }
  EXPECT_EQ(queue.ReadKey(), "");
}

TEST(InputQueue, ThePointerStaysOnThePage) {
  // Each axis is clamped on its own: 9999, -9999 becomes 639, 0.
  struct Case {
    int x, y, want_x, want_y;
  } cases[] = {{-5, -1, 0, 0}, {640, 480, 639, 479}, {10, 20, 10, 20}, {9999, -9999, 639, 0}};
  for (const Case& c : cases) {
    InputQueue queue;
    queue.SetPointer(c.x, c.y);
    const PointerState state = queue.ReadPointer();
    EXPECT_EQ(state.x, c.want_x);
    EXPECT_EQ(state.y, c.want_y);
  }
}

TEST(InputQueue, AStopSleepsOnlyWhenNothingWaits) {
  struct Case {
    const char* what;
    bool input, key, polled, busy;
  } cases[] = {
      {"nothing", false, false, false, false},
      {"an event arrived", true, false, false, true},
      {"a key waits and the program reads keys", false, true, true, true},
      {"a key waits but the program reads none (a pause)", false, true, false, false},
  };
  for (const Case& c : cases) {
    InputQueue queue;
    if (c.key) {
      queue.PushKey("a");
      // Two keys, because ReadKey takes one: with polled set, "b" still waits at the stop.
      queue.PushKey("b");
    }
    if (c.polled) queue.ReadKey();
    if (c.input) queue.NoteInput();
    EXPECT_EQ(queue.TakeBusy(), c.busy) << c.what;
    // TakeBusy clears what it reports. In the third case "b" still waits, but nothing has read
    // keys since the last stop, so the next one may sleep.
    EXPECT_EQ(queue.TakeBusy(), false) << c.what << ", at the next stop";
  }
}

}  // namespace
}  // namespace varn
