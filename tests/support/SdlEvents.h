#pragma once

// SDL's event queue fed by hand, as the display would feed it: the platform's
// pump then reads these events like any other.

#include <SDL.h>
#include <gtest/gtest.h>

inline void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

inline void PushKey(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0,
                    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  Push(event);
}

inline void PushButton(Uint32 type, Uint8 button = SDL_BUTTON_LEFT, int x = 0, int y = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  Push(event);
}

inline void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  Push(event);
}
