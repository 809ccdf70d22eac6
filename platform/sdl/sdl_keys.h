// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL's keyboard input as the program's keys. A pure translation, free of any window: key presses
// give the keys that carry no text, text input gives the printable characters, so that the
// keyboard layout and dead keys are the system's.
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string>
#include <vector>

namespace varn {

// What a key press does: give the program a key, toggle full screen (F11, which the window keeps
// for itself and which does not repeat), or nothing.
struct KeyPressResult {
  enum class Action { kNone, kKey, kToggleFullScreen };
  Action action = Action::kNone;
  std::string key;  // the key, with Action::kKey
  bool operator==(const KeyPressResult&) const = default;
};

// The key for a press: Enter (also keypad Enter), Esc, Backspace, Tab, the cursor block, F1..F10
// and, with Num Lock off, the keypad's cursor keys. The keypad is known by its scancodes, whose
// keycodes differ between video drivers with Num Lock on; with Num Lock on it types digits,
// which arrive as text.
KeyPressResult TranslateKeyPress(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers,
                                 bool repeat);

// The keys for one text input event: one per code page 437 character; others are dropped.
std::vector<std::string> KeysForText(const char* utf8);

}  // namespace varn
