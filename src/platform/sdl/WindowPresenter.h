#pragma once

// One way of getting the canvas into the window: SDL's window surface
// (TSurfacePresenter), which serves everywhere, or a faster one of the
// display's own (TX11Presenter). TSdlPlatform::Present decides what is sent,
// the whole frame or the tiles that changed and the area beyond the canvas;
// a presenter only carries it.

#include <cstdint>
#include <vector>

#include "Canvas.h"

class IWindowPresenter {
 public:
  // What the frame is drawn into now.
  struct TTarget {
    int width = 0;
    int height = 0;
    // Holds nothing of the frames sent before: the next one goes whole.
    bool fresh = false;
  };

  virtual ~IWindowPresenter() = default;

  // Readies a frame; false when the window cannot be drawn into now.
  virtual bool BeginFrame(TTarget& target) = 0;
  // Copies the rectangles of the canvas into the window.
  virtual void Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) = 0;
  // Paints the rectangles of the window in one colour, 0x00RRGGBB.
  virtual void Fill(const std::vector<TCanvas::TRect>& rects, uint32_t xrgb) = 0;
};
