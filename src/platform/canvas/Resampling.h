#pragma once

// Art resampled to the pixels a draw covers, sampled as the canvas promises
// (Canvas.h): the draw's box snapped to the pixel grid, each pixel's centre
// mapped back into the art. Bilinear sampling is done in two passes: each
// art row a destination row needs is mixed across once (two columns at a
// time with SSE2, four with AVX2), then two of those rows are mixed down
// into every destination row. Each pass has its loops for each instruction
// set (TSimd), and a resampler runs those of one.

#include <cmath>
#include <cstdint>
#include <vector>

#include "Art.h"
#include "Simd.h"

// Boxes reaching further than this draw nothing: they could only come from a
// broken caller, and keeping coordinates this small keeps every conversion defined.
constexpr double FarEdge = 1e9;

// A draw's box snapped to the pixel grid: the pixel of its first column and
// row, how many it covers, and where the box's edge lies from that pixel's
// left (or top) edge, in (-0.5, 0.5].
struct TDrawBox {
  int64_t left, top;
  int64_t cols, rows;
  double phaseX, phaseY;
  double stepX, stepY;  // art texels per destination pixel

  static bool Make(const TArt& art, double x, double y, double w, double h, TDrawBox& box) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
      return false;
    if (std::fabs(x) > FarEdge || std::fabs(y) > FarEdge || std::fabs(x + w) > FarEdge ||
        std::fabs(y + h) > FarEdge)
      return false;
    if (!(w > 0.0) || !(h > 0.0)) return false;
    box.left = static_cast<int64_t>(std::ceil(x - 0.5));
    box.top = static_cast<int64_t>(std::ceil(y - 0.5));
    box.cols = static_cast<int64_t>(std::ceil(x + w - 0.5)) - box.left;
    box.rows = static_cast<int64_t>(std::ceil(y + h - 0.5)) - box.top;
    box.phaseX = x - static_cast<double>(box.left);
    box.phaseY = y - static_cast<double>(box.top);
    box.stepX = art.width / w;
    box.stepY = art.height / h;
    return box.cols > 0 && box.rows > 0;
  }
};

// Where one axis of the destination samples the art: for each destination
// pixel, the two texels to mix and the weight (0..256) of the second.
struct TAxis {
  std::vector<int> first;
  std::vector<int> second;
  std::vector<uint32_t> weight;

  void Build(int artSize, bool filtered, double phase, double step, int64_t from, int count);
};

// Resamples art, keeping what it works with between draws (the two axes
// and the art rows mixed across) so that it allocates nothing.
class TResampler {
 public:
  explicit TResampler(TSimd simd);

  // Rows [row0, row0 + rows) by columns [col0, col0 + cols) of the box,
  // premultiplied, into `out`, cols pixels a row.
  void Resample(const TArt& art, const TDrawBox& box, int64_t col0, int cols, int64_t row0,
                int rows, uint32_t* out);

 private:
  using TMixAcross = void (*)(const uint32_t* texels, const TAxis& xs, int cols, uint16_t* mixed);
  using TMixDown = void (*)(const uint16_t* upper, const uint16_t* lower, uint32_t w, int cols,
                            uint32_t* out);

  TMixAcross _mixAcross;
  TMixDown _mixDown;
  TAxis _xs, _ys;
  std::vector<uint16_t> _across;  // four channels a pixel, blue first
  std::vector<uint8_t> _made;
};
