#pragma once

// Tells whether SDL's connection to an X display may hold events, without
// reading from it. SDL's event pump reads the connection's socket several
// times over even when it has nothing, and each read is a system call; one
// look at the socket costs one.

#include <memory>

#include "DisplaySystem.h"

struct SDL_Window;

class TX11EventCheck : public IEventCheck {
 public:
  // None when the window is not on an X display.
  static std::unique_ptr<TX11EventCheck> Open(SDL_Window* window);

  // Events already read and queued, or data waiting on the socket.
  bool MayHaveEvents() const override;

 private:
  TX11EventCheck(void* display, int socket) : _display(display), _socket(socket) {}

  void* _display;  // SDL's, not ours to close
  int _socket;
};
