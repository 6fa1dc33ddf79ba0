// The font loader on any bytes, at a pixel size and smoothing the input
// chooses (the game asks for 32, smoothed), then a line of text laid out and
// every glyph drawn on a small canvas.

#include "Canvas.h"
#include "FuzzFile.h"
#include "ImageFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteScratch(".ttf", data, size);
  const int pixels = size % 3 == 0 ? 32 : 1 + static_cast<int>(size % 61);
  const int style = size % 2 == 0 ? TImageFont::SmoothFont : 0;
  auto font = TImageFont::Load(path, pixels, style);
  if (!font) return 0;

  static TCanvas canvas(160, 64);
  int present = 0;
  for (uint32_t code = TImageFont::FirstCode; code <= TImageFont::LastCode; ++code) {
    const TImageFont::TGlyph* glyph = font->Glyph(code);
    if (!glyph) continue;
    present += 1;
    FUZZ_CHECK(glyph->width >= 0 && glyph->height >= 0);
    FUZZ_CHECK((glyph->pixels != nullptr) == (glyph->width > 0 && glyph->height > 0));
  }
  FUZZ_CHECK(present > 0);
  font->Layout(
      "Score 1,234,567 x Combo \xC3\xA9\xFF", [&](const TImageFont::TGlyph& glyph, float pen) {
        canvas.DrawArt(glyph.Art(), 2.0f + pen + glyph.left, 40.0f - static_cast<float>(glyph.top),
                       float(glyph.width), float(glyph.height),
                       TPaint{255, 255, 255, 1.0f, TCanvas::AlphaBlend});
      });
  return 0;
}
