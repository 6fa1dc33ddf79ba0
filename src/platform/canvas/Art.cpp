/*
 * Helpers for building art: a test that each row of pixels is one colour, a shared atomic counter
 * that hands out art ids from 1 (so none is ever 0), and straight-to-premultiplied colour
 * conversion.
 */
#include "Art.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "PixelKernels.h"

bool ColumnsAllSame(const uint32_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + size_t(y) * width;
    if (!std::all_of(row, row + width, [&](uint32_t p) { return p == row[0]; })) return false;
  }
  return true;
}

uint64_t NewArtId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(a) << 24) | (Div255(uint32_t(r) * a) << 16) | (Div255(uint32_t(g) * a) << 8) |
         Div255(uint32_t(b) * a);
}
