// SPDX-License-Identifier: GPL-3.0-or-later
#include "mausmodl/mausmodl.h"

#include "screen/shown_words.h"

namespace varn {
namespace {

void Call(MouseDriver& mouse, std::int16_t function, std::int16_t bx = 0, std::int16_t cx = 0,
          std::int16_t dx = 0) {
  std::int16_t interrupt = kMouseInterrupt;
  std::int16_t ax = function;
  MouseCall(mouse, interrupt, ax, bx, cx, dx);
  if (function == kMouseGetStatus) {
    mouse.MouseButtons = bx;
    mouse.MouseX = cx;
    mouse.MouseY = dx;
  }
}

}  // namespace

void MouseCall(MouseDriver& mouse, std::int16_t& interrupt, std::int16_t& ax, std::int16_t& bx,
               std::int16_t& cx, std::int16_t& dx) {
  if (!mouse.Loaded) {
    mouse.platform.GetPage().Print(screen::Shown(words::Word::kMouseModuleMissing), true);
    EndProgram();
  }
  if ((interrupt & 0xFF) != kMouseInterrupt) return;  // only the mouse driver is reachable
  Platform& platform = mouse.platform;
  switch (ax) {
    case kMouseReset:
      ax = -1;  // driver installed
      bx = 3;   // buttons
      break;
    case kMouseShowPointer:
      platform.ShowPointer(true);
      break;
    case kMouseHidePointer:
      platform.ShowPointer(false);
      break;
    case kMouseGetStatus: {
      const PointerState s = platform.ReadPointer();
      bx = static_cast<std::int16_t>(s.buttons);
      cx = static_cast<std::int16_t>(s.x);
      dx = static_cast<std::int16_t>(s.y);
      break;
    }
    case kMouseSetPosition:
      platform.SetPointerPosition(cx, dx);
      break;
    case kMouseDefineTextCursor:  // no text cursor on the graphics page
    default:
      break;
  }
}

void MouseInit(MouseDriver& mouse) {
  mouse.Loaded = true;
  Call(mouse, kMouseReset);
  Call(mouse, kMouseDefineTextCursor, 0, static_cast<std::int16_t>(0xFFFF),
       static_cast<std::int16_t>(0xFF00));
}

void MouseShow(MouseDriver& mouse, int flag) {
  Call(mouse, flag != 0 ? kMouseShowPointer : kMouseHidePointer);
}

void MouseStatus(MouseDriver& mouse) {
  Call(mouse, kMouseGetStatus);
}

void MouseSetPosition(MouseDriver& mouse, int x, int y) {
  Call(mouse, kMouseSetPosition, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace varn
