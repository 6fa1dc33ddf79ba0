#pragma once

// The canvas shown through SDL's window surface, the way every display SDL
// knows has: the changed rectangles are converted into the surface's format
// and sent. SDL makes a new surface when the window's size changes, which is
// then sent whole.

#include "WindowPresenter.h"

struct SDL_Window;
struct SDL_Surface;

class TSurfacePresenter : public IWindowPresenter {
 public:
  explicit TSurfacePresenter(SDL_Window* window) : _window(window) {}

  bool BeginFrame(TTarget& target) override;
  void Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) override;
  void Fill(const std::vector<TCanvas::TRect>& rects, uint32_t xrgb) override;

 private:
  SDL_Window* _window;
  // The surface of the frame being sent, and the one that holds the picture on screen.
  SDL_Surface* _surface = nullptr;
  SDL_Surface* _shown = nullptr;
};
