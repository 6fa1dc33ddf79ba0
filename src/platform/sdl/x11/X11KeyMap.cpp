/*
 * Turns an X keysym into the game's virtual-key code by way of SDL: it finds SDL's keycode for the
 * same key and hands that to VirtualKeyOf, so X keys and SDL events go through one mapping. Named
 * keys come from a fixed table, Latin letters of either case and the digits by their offset, and
 * anything else becomes SDLK_UNKNOWN.
 */
#include "X11KeyMap.h"

#include <SDL_keyboard.h>
#include <X11/keysym.h>

#include "KeyMap.h"

namespace {

// One row of the table: an X keysym and SDL's keycode for the same key.
struct TKeysymKey {
  unsigned long keysym;
  SDL_Keycode sdl;
};

// The X keysyms of the keys KeyMap.cpp names, as SDL names the same keys:
// their codes are VirtualKeyOf's, so that the two cannot disagree.
constexpr TKeysymKey NamedKeysyms[] = {
    {XK_BackSpace, SDLK_BACKSPACE},
    {XK_Tab, SDLK_TAB},
    {XK_Return, SDLK_RETURN},
    {XK_KP_Enter, SDLK_KP_ENTER},
    {XK_Pause, SDLK_PAUSE},
    {XK_Caps_Lock, SDLK_CAPSLOCK},
    {XK_Escape, SDLK_ESCAPE},
    {XK_space, SDLK_SPACE},
    {XK_Page_Up, SDLK_PAGEUP},
    {XK_Page_Down, SDLK_PAGEDOWN},
    {XK_End, SDLK_END},
    {XK_Home, SDLK_HOME},
    {XK_Left, SDLK_LEFT},
    {XK_Up, SDLK_UP},
    {XK_Right, SDLK_RIGHT},
    {XK_Down, SDLK_DOWN},
    {XK_Insert, SDLK_INSERT},
    {XK_Delete, SDLK_DELETE},
    {XK_KP_0, SDLK_KP_0},
    {XK_KP_1, SDLK_KP_1},
    {XK_KP_2, SDLK_KP_2},
    {XK_KP_3, SDLK_KP_3},
    {XK_KP_4, SDLK_KP_4},
    {XK_KP_5, SDLK_KP_5},
    {XK_KP_6, SDLK_KP_6},
    {XK_KP_7, SDLK_KP_7},
    {XK_KP_8, SDLK_KP_8},
    {XK_KP_9, SDLK_KP_9},
    {XK_KP_Multiply, SDLK_KP_MULTIPLY},
    {XK_KP_Add, SDLK_KP_PLUS},
    {XK_KP_Subtract, SDLK_KP_MINUS},
    {XK_KP_Decimal, SDLK_KP_PERIOD},
    {XK_KP_Divide, SDLK_KP_DIVIDE},
    {XK_F1, SDLK_F1},
    {XK_F2, SDLK_F2},
    {XK_F3, SDLK_F3},
    {XK_F4, SDLK_F4},
    {XK_F5, SDLK_F5},
    {XK_F6, SDLK_F6},
    {XK_F7, SDLK_F7},
    {XK_F8, SDLK_F8},
    {XK_F9, SDLK_F9},
    {XK_F10, SDLK_F10},
    {XK_F11, SDLK_F11},
    {XK_F12, SDLK_F12},
    {XK_Shift_L, SDLK_LSHIFT},
    {XK_Shift_R, SDLK_RSHIFT},
    {XK_Control_L, SDLK_LCTRL},
    {XK_Control_R, SDLK_RCTRL},
    {XK_Alt_L, SDLK_LALT},
    {XK_Alt_R, SDLK_RALT},
};

// SDL's key of the same name, or SDLK_UNKNOWN. SDL names letters in lower case.
SDL_Keycode SdlKeyOf(unsigned long keysym) {
  // A linear search through the 51 rows, none of whose keysyms repeats.
  for (const TKeysymKey& named : NamedKeysyms) {
    if (named.keysym == keysym) return named.sdl;
  }
  if (keysym >= XK_a && keysym <= XK_z) return SDLK_a + static_cast<SDL_Keycode>(keysym - XK_a);
  // Upper case folds to SDL's lower-case keycode: XK_Q is 16 past XK_A, giving SDLK_a + 16, which
  // is SDLK_q.
  if (keysym >= XK_A && keysym <= XK_Z) return SDLK_a + static_cast<SDL_Keycode>(keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return SDLK_0 + static_cast<SDL_Keycode>(keysym - XK_0);
  return SDLK_UNKNOWN;
}

}  // namespace

int VirtualKeyOfX11Keysym(unsigned long keysym) {
  // VirtualKeyOf receives a key with only sym set; scancode and modifiers stay zero.
  SDL_Keysym key{};
  key.sym = SdlKeyOf(keysym);
  return VirtualKeyOf(key);
}
