#pragma once

// The pixel arithmetic of drawing: how a paint's tint and alpha become
// levels, tinting and fading art once for a paint, and putting painted rows
// on the canvas, copied or blended source over. The row loops blend one
// pixel at a time, four with SSE2 or eight with AVX2: a set of loops for
// each instruction set (Simd.h).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Simd.h"

// round(x / 255) for 0 <= x <= 65152.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255u; }

inline int ClampByte(int v) { return std::clamp(v, 0, 255); }

// The smallest art alpha (0..255) that, times `alpha`, reaches one half; 256 when none does.
inline uint32_t MaskThreshold(float alpha) {
  const double a = alpha;
  if (!(a > 0.0)) return 256;
  double t = std::ceil(127.5 / a);
  if (t > 256.0) return 256;
  int threshold = static_cast<int>(t);
  while (threshold > 0 && (threshold - 1) * a >= 127.5) --threshold;
  while (threshold < 256 && threshold * a < 127.5) ++threshold;
  return static_cast<uint32_t>(threshold);
}

// The alpha (0..1) as a byte, rounded.
inline uint32_t AlphaByte(float alpha) {
  if (!(alpha > 0.0f)) return 0;
  if (alpha >= 1.0f) return 255;
  return static_cast<uint32_t>(std::lround(alpha * 255.0f));
}

// Tints `count` colours of a row of art by r, g, b at the level, into the
// painted colours and what they let through of the canvas (255 - alpha).
using TTintFunction = void (*)(const uint32_t* __restrict src, size_t count, uint32_t r, uint32_t g,
                               uint32_t b, uint32_t level, uint32_t* __restrict out,
                               uint8_t* __restrict through);

// 255 / a in 16.16 fixed point, for taking premultiplied colours back to straight ones.
struct TReciprocals {
  uint32_t of[256];
  TReciprocals() {
    of[0] = 0;
    for (uint32_t a = 1; a < 256; ++a) of[a] = (255u * 65536u + a / 2) / a;
  }
};

inline uint32_t Unmultiply(uint32_t premultiplied) {
  static const TReciprocals reciprocals;
  const uint32_t a = premultiplied >> 24, k = reciprocals.of[a];
  const auto channel = [&](int shift) {
    return std::min<uint32_t>(255, (Channel(premultiplied, shift) * k + 32768) >> 16);
  };
  return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Painted art's rows as the canvas hands them to the pixel loops: per row,
// segments to copy or blend, limited to the columns [colFrom, colTo) and the
// rows [rowFrom, rowTo) that the clip lets through.
struct TSegment {
  int begin, end;
  bool copies;
};

struct TBlitRows {
  const uint32_t* src;
  const uint8_t* through;
  int srcPitch;
  const TSegment* segments;
  const int* rowStart;
  uint32_t* dst;  // the canvas pixel under the art's top-left texel
  int dstPitch;
  int rowFrom, rowTo, colFrom, colTo;
  // Past the last segment of a row and up to this column, the art's row
  // holds only pixels that leave the canvas as it is (padding included), on
  // the canvas: a vector loop may run on into them rather than stop short.
  int noOpUntil;
  // Every pixel either replaces the canvas's or leaves it (the mask): a
  // blend is then a choice between the two.
  bool chooses;
};

using TBlitRowsFunction = void (*)(const TBlitRows&);

// The loops that paint art and put it on the canvas, for one instruction set.
struct TPixelKernels {
  // Straight colours for the mask: drawn opaque where the alpha reaches the
  // level, else not at all (no colour, all of the canvas through).
  TTintFunction tintMasked;
  // Premultiplied colours for blending, faded to the level. Faded alpha and
  // colour round alike, so colour + what shows through never passes 255.
  TTintFunction tintFaded;
  TBlitRowsFunction blitRows;

  // The set's loops, which the processor must run (SimdAvailable).
  static const TPixelKernels& For(TSimd simd);
};
