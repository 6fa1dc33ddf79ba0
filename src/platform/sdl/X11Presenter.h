#pragma once

// Sends the canvas's changed rectangles to an SDL window on an X display
// through shared memory, over a connection of its own. SDL's window surface
// does the same but then waits for the server to answer every frame, which
// wakes the game a second time each frame; here the answer to one frame is
// only looked for when the next one is sent, by when it has long arrived.
// Used when SDL drives the window through X11 with the MIT-SHM extension and
// a 32-bit TrueColor visual; otherwise the SDL window surface serves.

#include <memory>
#include <vector>

#include "Canvas.h"

struct SDL_Window;

class TX11Presenter {
 public:
  // No presenter when the window is not an X11 one or the server cannot
  // share memory with us.
  static std::unique_ptr<TX11Presenter> Open(SDL_Window* window, int width, int height);
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // Copies the rectangles of the canvas into the window.
  void Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects);
  // Waits until the server has put the last frame into the window; the next
  // frame may not be written to the shared memory before. A server that
  // stays silent for a tenth of a second is not waited for any longer: at
  // worst one frame shows torn.
  void AwaitLastFrame();

 private:
  struct TConnection;
  explicit TX11Presenter(std::unique_ptr<TConnection> connection);

  std::unique_ptr<TConnection> _x;
};
