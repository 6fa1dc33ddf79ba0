/*
 * Takes the X connection SDL already holds and answers, without blocking, whether events may wait:
 * Xlib's own queue first, then the socket.
 */
#include "X11EventCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

std::unique_ptr<TX11EventCheck> TX11EventCheck::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  return std::unique_ptr<TX11EventCheck>(new TX11EventCheck(display, ConnectionNumber(display)));
}

bool TX11EventCheck::MayHaveEvents() const {
  // QueuedAlready counts only events Xlib has already read, so this flushes and reads nothing.
  if (XEventsQueued(static_cast<Display*>(_display), QueuedAlready) > 0) return true;
  pollfd ready{_socket, POLLIN, 0};
  // A failed look says nothing: the pump is asked.
  return poll(&ready, 1, 0) != 0;
}
