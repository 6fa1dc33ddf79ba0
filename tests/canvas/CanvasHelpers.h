#pragma once

// Small art and colour helpers shared by the canvas tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Simd.h"

inline uint32_t Rgb(int r, int g, int b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline std::string Hex(uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", pixel);
  return text;
}

// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int a = (actual >> shift) & 255, e = (expected >> shift) & 255;
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure()
             << Hex(actual) << " is not within " << tolerance << " of " << Hex(expected);
  }
  return ::testing::AssertionSuccess();
}

// The pixels as art's own, shared with every copy of the art.
inline std::shared_ptr<const uint32_t[]> SharedPixels(const std::vector<uint32_t>& pixels) {
  auto shared = std::make_shared_for_overwrite<uint32_t[]>(pixels.size());
  std::copy(pixels.begin(), pixels.end(), shared.get());
  return shared;
}

// Art made from straight 0xRRGGBBAA pixels, row by row.
struct TTestArt {
  std::vector<uint32_t> pixels;
  TArt art;

  TTestArt(int width, int height, const std::vector<uint32_t>& rgba, bool filtered = true)
      : art{NewArtId(), width, height, nullptr, filtered} {
    for (uint32_t p : rgba)
      pixels.push_back(
          Premultiply(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
    art.pixels = SharedPixels(pixels);
  }
};

// Pixels of one canvas row, [x0, x1).
inline std::vector<uint32_t> Row(const TCanvas& canvas, int y, int x0, int x1) {
  std::vector<uint32_t> row;
  for (int x = x0; x < x1; ++x) row.push_back(canvas.PixelAt(x, y));
  return row;
}

inline const char* SimdName(TSimd simd) {
  constexpr const char* names[] = {"Plain", "Sse2", "Avx2"};
  return names[static_cast<int>(simd)];
}

// Tests of exact pixels run once for each instruction set the processor
// has, on canvases that draw with that set's loops (TCanvas(w, h, GetParam())),
// each suite instantiated over SimdAvailable() named by SimdTestName.
class TEachSimd : public ::testing::TestWithParam<TSimd> {};

inline void PrintTo(TSimd simd, std::ostream* out) { *out << SimdName(simd); }

inline std::string SimdTestName(const ::testing::TestParamInfo<TSimd>& info) {
  return SimdName(info.param);
}
