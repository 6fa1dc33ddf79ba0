#pragma once

// The keys and mouse buttons an X server holds down at this moment, whatever
// window they went to. SDL forgets its keyboard when its window loses the
// focus and, on gaining it back, replays the keys it finds held as fresh
// presses (and the server's key repeat goes on where it left off): Escape
// that closed another program's dialog would end the game. Asked when the
// window gains activation, this tells which keys and buttons belong to what
// had it before.

#include <memory>
#include <vector>

#include "DisplaySystem.h"

struct SDL_Window;

class TX11HeldInput : public IHeldInput {
 public:
  // None when the window is not on an X display.
  static std::unique_ptr<TX11HeldInput> Open(SDL_Window* window);

  // In the keyboard's current layout.
  std::vector<int> HeldKeys() const override;
  std::vector<int> HeldButtons() const override;

 private:
  explicit TX11HeldInput(void* display) : _display(display) {}

  void* _display;  // SDL's, not ours to close
};
