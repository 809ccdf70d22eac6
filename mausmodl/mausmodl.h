// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MAUSMODL: the program's only access to the pointing device. The driver function numbers of the
// PC mouse interface (interrupt 0x33) name the operations; each is dispatched to the platform's
// pointer.
#include <cstdint>

#include "platform/platform.h"

namespace varn {

enum MouseFunction : std::int16_t {
  kMouseReset = 0,
  kMouseShowPointer = 1,
  kMouseHidePointer = 2,
  kMouseGetStatus = 3,
  kMouseSetPosition = 4,
  kMouseDefineTextCursor = 10,
};

inline constexpr std::int16_t kMouseInterrupt = 0x33;

struct MouseDriver {
  explicit MouseDriver(Platform& p) : platform(p) {}
  Platform& platform;
  bool Loaded = false;  // set by MouseInit; MouseCall refuses to run before it
  // The last status read: button bits (1 left, 2 right, 4 middle) and position in page pixels.
  std::int16_t MouseButtons = 0;
  std::int16_t MouseX = 0;
  std::int16_t MouseY = 0;
};

// One driver call. All registers are in-out. Before MouseInit it prints
// "FEHLER: Maschinenprogramm nicht eingelesen! Abbruch!" at the text cursor and ends the program.
void MouseCall(MouseDriver& mouse, std::int16_t& interrupt, std::int16_t& ax, std::int16_t& bx,
               std::int16_t& cx, std::int16_t& dx);

void MouseInit(MouseDriver& mouse);
void MouseShow(MouseDriver& mouse, int flag);  // flag 0 hides, anything else shows
void MouseStatus(MouseDriver& mouse);          // fills MouseButtons, MouseX, MouseY
void MouseSetPosition(MouseDriver& mouse, int x, int y);

}  // namespace varn
