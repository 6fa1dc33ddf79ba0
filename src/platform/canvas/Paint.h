#pragma once

// How a draw lands on the canvas. Colour channels 0..255 tint art and fill
// rectangles; alpha 0..1 multiplies the art's alpha. Blend 1 (mask) writes
// the tinted colour opaque wherever the art's filtered alpha times `alpha` is
// at least one half and leaves every other pixel alone; any other blend is
// source-over alpha blending.
struct TPaint {
  static constexpr int MaskBlend = 1;
  static constexpr int AlphaBlend = 3;

  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = AlphaBlend;
};
