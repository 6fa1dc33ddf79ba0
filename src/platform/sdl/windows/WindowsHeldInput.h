#pragma once

// The keys and mouse buttons Windows holds down at this moment, whatever
// window they went to. SDL forgets its keyboard when its window loses the
// focus, and the key repeat of a key held meanwhile goes on into the window
// that gains it: SDL takes the first repeat for a fresh press. Asked when
// the window gains activation, this tells which keys and buttons belong to
// what had it before.

#include <vector>

#include "DisplaySystem.h"

class TWindowsHeldInput : public IHeldInput {
 public:
  // Virtual-key codes as SDL's events give them to the game.
  std::vector<int> HeldKeys() const override;
  // The logical buttons: a mouse set up for the left hand swaps them.
  std::vector<int> HeldButtons() const override;
};
