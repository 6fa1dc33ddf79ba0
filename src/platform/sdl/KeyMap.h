#pragma once

// SDL's keys as the Windows virtual-key codes the game reads. Letters and
// digits follow the keyboard layout, as on Windows; a letter or digit key of
// a layout that has no Latin letters falls back to its US position.

#include <SDL_keyboard.h>

// The virtual-key code, or 0 for a key the game has no code for.
int VirtualKeyOf(const SDL_Keysym& key);

// SDL's mouse button as the game numbers it (1 left, 2 right, 3 middle), or 0.
int MouseButtonOf(Uint8 sdlButton);
