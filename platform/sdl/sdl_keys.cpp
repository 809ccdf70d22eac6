#include "platform/sdl/sdl_keys.h"

#include <SDL_keyboard.h>

#include "platform/keys.h"

namespace varn {

std::string KeyForKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEsc;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_DELETE:
      return kKeyDelete;
    case SDLK_INSERT:
      return kKeyInsert;
    case SDLK_HOME:
      return kKeyHome;
    case SDLK_END:
      return kKeyEnd;
    case SDLK_PAGEUP:
      return kKeyPageUp;
    case SDLK_PAGEDOWN:
      return kKeyPageDown;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return FunctionKey(key - SDLK_F1 + 1);
  // With Num Lock on the keypad types digits, which arrive as text.
  if (modifiers & KMOD_NUM) return {};
  switch (key) {
    case SDLK_KP_8:
      return kKeyUp;
    case SDLK_KP_2:
      return kKeyDown;
    case SDLK_KP_4:
      return kKeyLeft;
    case SDLK_KP_6:
      return kKeyRight;
    case SDLK_KP_7:
      return kKeyHome;
    case SDLK_KP_1:
      return kKeyEnd;
    case SDLK_KP_9:
      return kKeyPageUp;
    case SDLK_KP_3:
      return kKeyPageDown;
    case SDLK_KP_0:
      return kKeyInsert;
    case SDLK_KP_PERIOD:
      return kKeyDelete;
    default:
      return {};
  }
}

}  // namespace varn
