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

struct SDL_Window;

class TX11HeldInput {
 public:
  // None when the window is not on an X display.
  static std::unique_ptr<TX11HeldInput> Open(SDL_Window* window);

  // Virtual-key codes of the held keys the game has a code for, in the
  // keyboard's current layout.
  std::vector<int> HeldKeys() const;
  // The held mouse buttons as the game numbers them (1 left, 2 right, 3 middle).
  std::vector<int> HeldButtons() const;

 private:
  explicit TX11HeldInput(void* display) : _display(display) {}

  void* _display;  // SDL's, not ours to close
};
