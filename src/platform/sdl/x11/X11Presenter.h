#pragma once

// Sends the canvas's changed rectangles to an SDL window on an X display,
// over a connection of its own. SDL's window surface does the same but then
// waits for the server to answer every frame, which wakes the game a second
// time each frame; here the answer to one frame is only looked for when the
// next one is sent, by when it has long arrived.
//
// The window's visual is TrueColor: with 8-bit channels at depth 24 or 32 it
// takes the canvas's 0x00RRGGBB words as they are (on a 32-bit visual the
// top byte is made opaque on the way); 15- and 16-bit ones are converted to.
// The pixels go through shared memory when the server is shown to see the
// very memory the game writes (an X server in another IPC namespace, or on
// another machine, may attach a different segment of the same id);
// otherwise they go over the connection. Where no such visual serves, SDL's
// window surface draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "WindowPresenter.h"

struct SDL_Window;

class TX11Presenter : public IWindowPresenter {
 public:
  // The id of a visual of the X display named by DISPLAY that the presenter
  // can fill, for SDL to create the window with, when the screen's default
  // visual is not one (a depth-30 screen may offer a 24- or 32-bit one); 0
  // when the default serves or nothing does.
  static unsigned long VisualForWindow();
  // The X display's default visual, as "8-bit PseudoColor", or nothing
  // when DISPLAY names none.
  static std::string DefaultVisualName();
  // No presenter when the window is not an X11 one or its visual is not one
  // the presenter can fill.
  static std::unique_ptr<TX11Presenter> Open(SDL_Window* window, int width, int height);
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // The window keeps what was sent last: no frame is fresh.
  bool BeginFrame(TTarget& target) override;
  void Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) override;
  void Fill(const std::vector<TCanvas::TRect>& rects, uint32_t xrgb) override;
  // Waits until the server has put the last frame into the window; the next
  // frame may not be written to the shared memory before. A server that
  // stays silent for a tenth of a second is not waited for any longer: at
  // worst one frame shows torn.
  void AwaitLastFrame();
  // Whether the pixels go through shared memory.
  bool SharesMemory() const;

 private:
  struct TConnection;
  TX11Presenter(SDL_Window* window, std::unique_ptr<TConnection> connection);

  SDL_Window* _window;
  std::unique_ptr<TConnection> _x;
};
