#pragma once
// The keys of the keyboard that give no text. Printable characters come from SDL's text input
// instead (see Utf8ToCp437), so that the keyboard layout and dead keys are the system's.
#include <SDL_keycode.h>

#include <cstdint>
#include <string>

namespace varn {

// The key for a key press: Enter (also keypad Enter), Esc, Backspace, Tab, the cursor block,
// F1..F10 and, with Num Lock off, the keypad's cursor keys, as the program sees them; "" for every
// other key.
std::string KeyForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace varn
