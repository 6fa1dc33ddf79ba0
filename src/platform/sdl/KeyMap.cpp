/*
 * Translates SDL key and mouse events into the codes the game reads. VirtualKeyOf tries the
 * named-key table first, then the symbol as a layout letter or digit, and only for non-ASCII
 * symbols the physical key's position; anything else maps to 0.
 */
#include "KeyMap.h"

#include <SDL_mouse.h>

#include "VirtualKeys.h"

namespace {

struct TKeyCode {
  SDL_Keycode sdl;
  int virtualKey;
};

// SDL's named keys as Windows virtual-key codes; the codes the game reads by
// name are VirtualKeys.h's.
constexpr TKeyCode NamedKeys[] = {
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, KeyEscape},
    {SDLK_SPACE, KeySpace},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, 112},
    {SDLK_F2, 113},
    {SDLK_F3, 114},
    {SDLK_F4, 115},
    {SDLK_F5, 116},
    {SDLK_F6, 117},
    {SDLK_F7, 118},
    {SDLK_F8, 119},
    {SDLK_F9, 120},
    {SDLK_F10, 121},
    {SDLK_F11, 122},
    {SDLK_F12, 123},
    {SDLK_LSHIFT, KeyLeftShift},
    {SDLK_RSHIFT, KeyRightShift},
    {SDLK_LCTRL, 162},
    {SDLK_RCTRL, 163},
    {SDLK_LALT, 164},
    {SDLK_RALT, 165},
};

int LetterOrDigit(SDL_Keycode sym) {
  // Lower-case symbols become upper-case codes: SDLK_c gives 'A' + 2, that is 'C' (67).
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  return 0;
}

int LetterOrDigitAt(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
  // Scancodes run 1 to 9 and then 0, unlike key symbols, hence the separate zero case.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
  // Linear scan where the first match wins; both Enter keys share code 13.
  for (const TKeyCode& named : NamedKeys) {
    if (named.sdl == key.sym) return named.virtualKey;
  }
  if (int code = LetterOrDigit(key.sym)) return code;
  // A layout without Latin letters gives its keys the code points of its own
  // script: take the key's US position instead.
  if (key.sym > 0x7F) return LetterOrDigitAt(key.scancode);
  // ASCII punctuation and any other unnamed key get 0.
  return 0;
}

// Buttons other than left, right and middle give 0, which HandleEvent skips.
int MouseButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return LeftButton;
    case SDL_BUTTON_RIGHT:
      return RightButton;
    case SDL_BUTTON_MIDDLE:
      return MiddleButton;
    default:
      return 0;
  }
}
