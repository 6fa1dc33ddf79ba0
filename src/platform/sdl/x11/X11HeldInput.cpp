/*
 * Reads at one moment, over SDL's own connection, which keys and pointer buttons the X server
 * holds down, and turns them into the game's virtual-key codes and its left, right and middle
 * buttons.
 */
#include "X11HeldInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "VirtualKeys.h"
#include "X11KeyMap.h"

std::unique_ptr<TX11HeldInput> TX11HeldInput::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return std::unique_ptr<TX11HeldInput>(new TX11HeldInput(info.info.x11.display));
}

std::vector<int> TX11HeldInput::HeldKeys() const {
  Display* display = static_cast<Display*>(_display);
  char keys[32] = {};
  XQueryKeymap(display, keys);
  // The layout in use decides the letter, as it does for SDL's key events.
  XkbStateRec state{};
  // If the state query fails, group 0, the first layout, is used.
  const int group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
  std::vector<int> held;
  for (int code = 0; code < 256; ++code) {
    // XQueryKeymap packs 256 keycodes as bits, lowest first: keycode 38 is bit 6 of byte 4.
    if ((keys[code / 8] & (1 << (code % 8))) == 0) continue;
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, 0);
    // Level 0 is read, so Shift does not change the symbol; keys whose keysym gives 0 are left
    // out.
    if (int key = VirtualKeyOfX11Keysym(sym)) held.push_back(key);
  }
  return held;
}

std::vector<int> TX11HeldInput::HeldButtons() const {
  Display* display = static_cast<Display*>(_display);
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  // The buttons come back even when the pointer is on another screen.
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  std::vector<int> held;
  if (mask & Button1Mask) held.push_back(LeftButton);
  if (mask & Button3Mask) held.push_back(RightButton);
  if (mask & Button2Mask) held.push_back(MiddleButton);
  return held;
}
