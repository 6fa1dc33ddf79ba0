#include "KeyMap.h"

#include <SDL_mouse.h>
#include <X11/keysym.h>

#include "VirtualKeys.h"

namespace {

struct TKeyCode {
  SDL_Keycode sdl;
  unsigned long x11;
  int virtualKey;
};

// SDL's named keys, and the X keysyms of the same keys, as Windows
// virtual-key codes; the codes the game reads by name are VirtualKeys.h's.
constexpr TKeyCode NamedKeys[] = {
    {SDLK_BACKSPACE, XK_BackSpace, 8},
    {SDLK_TAB, XK_Tab, 9},
    {SDLK_RETURN, XK_Return, 13},
    {SDLK_KP_ENTER, XK_KP_Enter, 13},
    {SDLK_PAUSE, XK_Pause, 19},
    {SDLK_CAPSLOCK, XK_Caps_Lock, 20},
    {SDLK_ESCAPE, XK_Escape, KeyEscape},
    {SDLK_SPACE, XK_space, KeySpace},
    {SDLK_PAGEUP, XK_Page_Up, 33},
    {SDLK_PAGEDOWN, XK_Page_Down, 34},
    {SDLK_END, XK_End, 35},
    {SDLK_HOME, XK_Home, 36},
    {SDLK_LEFT, XK_Left, 37},
    {SDLK_UP, XK_Up, 38},
    {SDLK_RIGHT, XK_Right, 39},
    {SDLK_DOWN, XK_Down, 40},
    {SDLK_INSERT, XK_Insert, 45},
    {SDLK_DELETE, XK_Delete, 46},
    {SDLK_KP_0, XK_KP_0, 96},
    {SDLK_KP_1, XK_KP_1, 97},
    {SDLK_KP_2, XK_KP_2, 98},
    {SDLK_KP_3, XK_KP_3, 99},
    {SDLK_KP_4, XK_KP_4, 100},
    {SDLK_KP_5, XK_KP_5, 101},
    {SDLK_KP_6, XK_KP_6, 102},
    {SDLK_KP_7, XK_KP_7, 103},
    {SDLK_KP_8, XK_KP_8, 104},
    {SDLK_KP_9, XK_KP_9, 105},
    {SDLK_KP_MULTIPLY, XK_KP_Multiply, 106},
    {SDLK_KP_PLUS, XK_KP_Add, 107},
    {SDLK_KP_MINUS, XK_KP_Subtract, 109},
    {SDLK_KP_PERIOD, XK_KP_Decimal, 110},
    {SDLK_KP_DIVIDE, XK_KP_Divide, 111},
    {SDLK_F1, XK_F1, 112},
    {SDLK_F2, XK_F2, 113},
    {SDLK_F3, XK_F3, 114},
    {SDLK_F4, XK_F4, 115},
    {SDLK_F5, XK_F5, 116},
    {SDLK_F6, XK_F6, 117},
    {SDLK_F7, XK_F7, 118},
    {SDLK_F8, XK_F8, 119},
    {SDLK_F9, XK_F9, 120},
    {SDLK_F10, XK_F10, 121},
    {SDLK_F11, XK_F11, 122},
    {SDLK_F12, XK_F12, 123},
    {SDLK_LSHIFT, XK_Shift_L, KeyLeftShift},
    {SDLK_RSHIFT, XK_Shift_R, KeyRightShift},
    {SDLK_LCTRL, XK_Control_L, 162},
    {SDLK_RCTRL, XK_Control_R, 163},
    {SDLK_LALT, XK_Alt_L, 164},
    {SDLK_RALT, XK_Alt_R, 165},
};

int LetterOrDigit(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  return 0;
}

int LetterOrDigitAt(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
  for (const TKeyCode& named : NamedKeys) {
    if (named.sdl == key.sym) return named.virtualKey;
  }
  if (int code = LetterOrDigit(key.sym)) return code;
  // A layout without Latin letters gives its keys the code points of its own
  // script: take the key's US position instead.
  if (key.sym > 0x7F) return LetterOrDigitAt(key.scancode);
  return 0;
}

int VirtualKeyOfX11Keysym(unsigned long keysym) {
  for (const TKeyCode& named : NamedKeys) {
    if (named.x11 == keysym) return named.virtualKey;
  }
  if (keysym >= XK_a && keysym <= XK_z) return 'A' + static_cast<int>(keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return 'A' + static_cast<int>(keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return '0' + static_cast<int>(keysym - XK_0);
  return 0;
}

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
