/*
 * Checks TCanvas on its own: which pixels FillRect covers and in what colour, and how DrawArt
 * samples, tints, fades and clips art. The rectangle tests use the default canvas constructor. The
 * art tests are parameterised over each instruction set SimdAvailable() reports, so every
 * expectation must hold for the plain loops and the SIMD loops alike. Most tests are tables of
 * inputs and expected results, each case on a fresh canvas. Changed, Row and Near read the result
 * back, and Near allows one step per channel where blending rounds.
 */
#include "Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CanvasHelpers.h"

namespace {

// Takes channels as int so that cases can pass out-of-range values such as 300 or -5; the fields
// go in TPaint's order, with blend defaulting to AlphaBlend.
TPaint Paint(int r, int g, int b, float alpha = 1.0f, int blend = TCanvas::AlphaBlend) {
  return TPaint{r, g, b, alpha, blend};
}

// The smallest box holding every pixel that is not `background`; empty when none is.
struct TBounds {
  // The default box has x0 > x1, so it reads as Empty; the table below uses it to mean that
  // nothing may be drawn.
  int x0 = 1, y0 = 1, x1 = 0, y1 = 0;  // inclusive
  bool Empty() const { return x0 > x1; }
};

TBounds Changed(const TCanvas& canvas, uint32_t background) {
  // Starts inverted, at x0 = width and x1 = -1, so the first pixel found sets all four edges and
  // an untouched canvas stays Empty.
  TBounds b{canvas.Width(), canvas.Height(), -1, -1};
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.PixelAt(x, y) != background) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

// Used as rectangle inputs that must draw nothing at all.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST(CanvasRect, CoversThePixelsWhoseCentresLieInside) {
  struct Case {
    float x, y, w, h;
    TBounds expected;
    const char* what;
  };
  // A case that expects this box only checks that no pixel changed.
  const TBounds none;
  const Case cases[] = {
      {2, 3, 4, 5, {2, 3, 5, 7}, "whole pixels"},
      {1.4f, 2.6f, 2.2f, 1.0f, {1, 3, 3, 3}, "fractional edges"},
      {630, 389, 91.125f, 149.34375f, {630, 389, 720, 537}, "a panel under the tile scale"},
      {5.5f, 5.5f, 1, 1, {5, 5, 5, 5}, "from one centre to the next"},
      {5.6f, 5, 0.8f, 1, none, "between two centres"},
      {-5, -5, 10, 8, {0, 0, 4, 2}, "clipped at the top-left"},
      {795, 597, 20, 20, {795, 597, 799, 599}, "clipped at the bottom-right"},
      {-1e7f, -1e7f, 2e7f, 2e7f, {0, 0, 799, 599}, "far larger than the canvas"},
      {900, 10, 5, 5, none, "wholly off the canvas"},
      {10, 10, -4, 4, none, "negative width"},
      {10, 10, 4, 0, none, "no height"},
      {NaN, 10, 4, 4, none, "not a number"},
      {10, 10, Infinity, 4, none, "infinite"},
  };
  // Changed compares against 0, so the test relies on a new canvas starting all zero.
  for (const Case& c : cases) {
    TCanvas canvas(800, 600);
    canvas.FillRect(c.x, c.y, c.w, c.h, Paint(255, 255, 255));
    const TBounds got = Changed(canvas, 0);
    // The edges are not compared here, because an untouched canvas gives the inverted box {800,
    // 600, -1, -1}, not the default one.
    if (c.expected.Empty()) {
      EXPECT_TRUE(got.Empty()) << c.what;
      continue;
    }
    EXPECT_EQ(got.x0, c.expected.x0) << c.what;
    EXPECT_EQ(got.y0, c.expected.y0) << c.what;
    EXPECT_EQ(got.x1, c.expected.x1) << c.what;
    EXPECT_EQ(got.y1, c.expected.y1) << c.what;
  }
}

// Half blended: 200·0.5 = 100 for red, 100·0.5 = 50 for green, and the background's blue 100·0.5 =
// 50, giving Rgb(100, 50, 50). MaskBlend writes the colour opaque once alpha reaches one half and
// writes nothing below that.
TEST(CanvasRect, FillsWithExactlyTheColourUnderAlphaAndBlend) {
  struct Case {
    TPaint paint;
    uint32_t expected;
    const char* what;
  };
  // A background that is not black makes both the mixing and the transparent case visible.
  const uint32_t background = Rgb(0, 0, 100);
  const Case cases[] = {
      {Paint(200, 100, 0), Rgb(200, 100, 0), "opaque"},
      {Paint(300, -5, 128), Rgb(255, 0, 128), "channels clamped"},
      {Paint(200, 100, 0, 0.5f), Rgb(100, 50, 50), "half blended"},
      {Paint(200, 100, 0, 0.0f), background, "transparent"},
      {Paint(200, 100, 0, 0.5f, TCanvas::MaskBlend), Rgb(200, 100, 0), "mask at one half: opaque"},
      {Paint(200, 100, 0, 0.49f, TCanvas::MaskBlend), background, "mask below one half: nothing"},
  };
  for (const Case& c : cases) {
    TCanvas canvas(8, 8);
    canvas.Clear(background);
    canvas.FillRect(2, 2, 4, 4, c.paint);
    // Pixel (3, 3) lies inside the 4 by 4 fill at (2, 2) and (1, 1) just outside it, so each case
    // checks the colour and also that the fill did not spread.
    EXPECT_TRUE(Near(canvas.PixelAt(3, 3), c.expected, 1)) << c.what;
    EXPECT_EQ(canvas.PixelAt(1, 1), background) << c.what;
  }
}

// Art is drawn through the pixel loops: every case with each set of them.
class CanvasArt : public TEachSimd {};
// Runs each CanvasArt test once per instruction set in SimdAvailable(), named by SimdTestName.
INSTANTIATE_TEST_SUITE_P(EachSimd, CanvasArt, ::testing::ValuesIn(SimdAvailable()), SimdTestName);

// At its own size each texel lands on one pixel, starting at (4, 5). The texel 0x80808080 is
// premultiplied to about 0x404040, and over black that is what is left; the fully transparent
// texel leaves black.
TEST_P(CanvasArt, AtScaleOneCopiesTheArtPixelForPixel) {
  const TTestArt art(3, 2,
                     {0xFF0000FF, 0x00FF00FF, 0x0000FFFF,  //
                      0x102030FF, 0x80808080, 0x00000000});
  TCanvas canvas(10, 10, GetParam());
  canvas.DrawArt(art.art, 4, 5, 3, 2, Paint(255, 255, 255));
  EXPECT_EQ(Row(canvas, 5, 3, 8), (std::vector<uint32_t>{0, 0xFF0000, 0x00FF00, 0x0000FF, 0}));
  EXPECT_EQ(Row(canvas, 6, 3, 8), (std::vector<uint32_t>{0, 0x102030, 0x404040, 0, 0}));
  // Only rows 5 and 6 change, so the 2-pixel-high draw does not spill above or below.
  EXPECT_EQ(Changed(canvas, 0).y0, 5);
  EXPECT_EQ(Changed(canvas, 0).y1, 6);
}

// The paint scales each art channel by colour/255: red 200·128/255 ≈ 100, green 100·255/255 = 100,
// blue times 0 is 0. A quarter alpha of white over Rgb(0, 0, 200) gives 255·0.25 ≈ 64 for red and
// green, and 64 + 200·0.75 = 214 for blue.
TEST_P(CanvasArt, ColourMultipliesTheArtAndAlphaFadesIt) {
  struct Case {
    uint32_t art;
    TPaint paint;
    uint32_t expected;
    const char* what;
  };
  const uint32_t background = Rgb(0, 0, 200);
  const Case cases[] = {
      {0xFFFFFFFF, Paint(100, 150, 200), Rgb(100, 150, 200), "white takes the colour"},
      {0xFFFFFFFF, Paint(100, 150, 200, 1, TCanvas::MaskBlend), Rgb(100, 150, 200),
       "also in the mask"},
      {0xC86432FF, Paint(128, 255, 0), Rgb(100, 100, 0), "channel by channel"},
      {0xFFFFFFFF, Paint(255, 255, 255, 0.25f), Rgb(64, 64, 214), "a quarter over the background"},
      {0xFFFFFFFF, Paint(255, 255, 255, -1.0f), background, "alpha below 0 draws nothing"},
  };
  for (const Case& c : cases) {
    const TTestArt art(1, 1, {c.art});
    TCanvas canvas(4, 4, GetParam());
    canvas.Clear(background);
    canvas.DrawArt(art.art, 1, 1, 1, 1, c.paint);
    EXPECT_TRUE(Near(canvas.PixelAt(1, 1), c.expected, 1)) << c.what;
  }
}

TEST_P(CanvasArt, MaskDrawsOpaqueWhereAlphaReachesOneHalfWhileBlendMixes) {
  struct Case {
    int artAlpha;
    float alpha;
    int blend;
    uint32_t expected;
    const char* what;
  };
  const uint32_t background = Rgb(0, 0, 255), drawn = Rgb(200, 100, 50);
  const Case cases[] = {
      {153, 1.0f, TCanvas::MaskBlend, drawn, "0.6: the art's own colour, unmixed"},
      {128, 1.0f, TCanvas::MaskBlend, drawn, "just over one half"},
      {127, 1.0f, TCanvas::MaskBlend, background, "just under one half"},
      {102, 1.0f, TCanvas::MaskBlend, background, "0.4"},
      {255, 0.5f, TCanvas::MaskBlend, drawn, "opaque art at alpha one half"},
      {255, 0.49f, TCanvas::MaskBlend, background, "opaque art under alpha one half"},
      {153, 0.5f, TCanvas::MaskBlend, background, "0.6 times 0.5"},
      {0, 1.0f, TCanvas::MaskBlend, background, "transparent art"},
      {153, 1.0f, TCanvas::AlphaBlend, Rgb(120, 60, 132), "0.6 mixed"},
      {102, 1.0f, TCanvas::AlphaBlend, Rgb(80, 40, 173), "0.4 mixed"},
      {153, 0.5f, TCanvas::AlphaBlend, Rgb(60, 30, 194), "0.6 times 0.5 mixed"},
  };
  for (const Case& c : cases) {
    // The colour is 200, 100, 50 with the case's alpha in the low byte; TTestArt premultiplies it.
    const TTestArt art(1, 1, {0xC8643200u | uint32_t(c.artAlpha)});
    TCanvas canvas(3, 3, GetParam());
    canvas.Clear(background);
    canvas.DrawArt(art.art, 1, 1, 1, 1, Paint(255, 255, 255, c.alpha, c.blend));
    EXPECT_TRUE(Near(canvas.PixelAt(1, 1), c.expected, 1)) << c.what;
  }
}

// Doubling 2 texels to 4 pixels puts pixel centres at u = 0.25, 0.75, 1.25 and 1.75 texels, while
// the texel centres are at 0.5 and 1.5. Bilinear sampling clamps the outer two to black and white
// and mixes the inner two to 64 and 191. Halved, pixel 1 samples u = 1.0, midway between the
// texels: 128. Shifted half a pixel, pixel 0 samples u = 0 and clamps to black.
TEST_P(CanvasArt, SamplesAtPixelCentresClampedToTheEdge) {
  struct Case {
    bool filtered;
    float x, w;
    std::vector<int> red;  // of pixels 0.. , -1 where nothing is drawn
    const char* what;
  };
  const Case cases[] = {
      {true, 0, 4, {0, 64, 191, 255, -1}, "doubled, bilinear"},
      {false, 0, 4, {0, 0, 255, 255, -1}, "doubled, nearest"},
      {true, 0.5f, 2, {0, 128, -1}, "half a pixel right: centres fall between texels"},
      {true, 1, 1, {-1, 128, -1}, "halved"},
  };
  for (const Case& c : cases) {
    TTestArt art(2, 1, {0x000000FF, 0xFFFFFFFF}, c.filtered);
    TCanvas canvas(5, 1, GetParam());
    canvas.Clear(Rgb(0, 0, 77));
    canvas.DrawArt(art.art, c.x, 0, c.w, 1, Paint(255, 255, 255));
    // An entry of -1 expects the background, so the pixels a draw must not reach are checked as
    // well.
    for (size_t i = 0; i < c.red.size(); ++i) {
      const uint32_t expected = c.red[i] < 0 ? Rgb(0, 0, 77) : Rgb(c.red[i], c.red[i], c.red[i]);
      EXPECT_TRUE(Near(canvas.PixelAt(int(i), 0), expected, 1)) << c.what << ", pixel " << i;
    }
  }
  // Downscaling mixes the texel pair on each side of the centre, in both directions.
  std::vector<uint32_t> alternating;
  // Rows alternate black and white. Halving 4 by 4 to 2 by 2 puts every pixel centre between a
  // black row and a white row, so every pixel comes out 128 grey.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) alternating.push_back(y % 2 == 0 ? 0x000000FF : 0xFFFFFFFF);
  const TTestArt rows(4, 4, alternating);
  TCanvas canvas(2, 2, GetParam());
  canvas.DrawArt(rows.art, 0, 0, 2, 2, Paint(255, 255, 255));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_TRUE(Near(canvas.PixelAt(x, y), Rgb(128, 128, 128), 1));
}

TEST_P(CanvasArt, FilteredEdgesKeepTheArtsColourAgainstTransparentTexels) {
  // Red beside a fully transparent (black) texel: mixing must not darken the red.
  const TTestArt art(2, 1, {0xFF0000FF, 0x00000000});
  // A green background shows through wherever the red is mixed rather than opaque.
  const uint32_t background = Rgb(0, 255, 0);
  TCanvas blended(4, 1, GetParam()), masked(4, 1, GetParam());
  blended.Clear(background);
  masked.Clear(background);
  blended.DrawArt(art.art, 0, 0, 4, 1, Paint(255, 255, 255));
  masked.DrawArt(art.art, 0, 0, 4, 1, Paint(255, 255, 255, 1, TCanvas::MaskBlend));
  // Pixel 1 samples at u = 0.25: alpha 0.75, all of it red.
  EXPECT_TRUE(Near(blended.PixelAt(1, 0), Rgb(191, 64, 0), 1));
  // In the mask, pixel 0 (clamped, alpha 1) and pixel 1 (alpha 0.75) both pass one half and are
  // written full red, because the transparent texel mixed in adds no colour.
  EXPECT_EQ(masked.PixelAt(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(masked.PixelAt(1, 0), Rgb(255, 0, 0));
  EXPECT_EQ(masked.PixelAt(2, 0), background) << "alpha 0.25";
}

// A draw running past each corner of a 40 by 30 canvas must give exactly the pixels of the same
// draw made 30 pixels further in on a 100 by 100 canvas, where it lies wholly inside. Clipping
// must therefore not move the sample positions. The 5 by 4 art is stretched 2.7 and 1.9 times, and
// both blends are covered.
TEST_P(CanvasArt, ClippedDrawMatchesTheSameDrawWhollyOnACanvas) {
  std::vector<uint32_t> texels;
  for (int i = 0; i < 5 * 4; ++i)
    texels.push_back((uint32_t(i * 37 % 256) << 24) | (uint32_t(i * 91 % 256) << 16) |
                     (uint32_t(i * 53 % 256) << 8) | uint32_t((i * 97 + 60) % 256));
  const TTestArt art(5, 4, texels);
  struct Case {
    float x, y;
    int blend;
  };
  const uint32_t background = Rgb(10, 20, 30);
  for (const Case& c :
       {Case{-3.3f, -2.7f, TCanvas::AlphaBlend}, Case{35.6f, 27.2f, TCanvas::AlphaBlend},
        Case{-3.3f, 27.2f, TCanvas::MaskBlend}, Case{35.6f, -2.7f, TCanvas::MaskBlend}}) {
    TCanvas clipped(40, 30, GetParam()), whole(100, 100, GetParam());
    clipped.Clear(background);
    whole.Clear(background);
    const TPaint paint = Paint(230, 180, 255, 0.9f, c.blend);
    clipped.DrawArt(art.art, c.x, c.y, 5 * 2.7f, 4 * 1.9f, paint);
    whole.DrawArt(art.art, c.x + 30, c.y + 30, 5 * 2.7f, 4 * 1.9f, paint);
    // More than 3 changed pixels proves the draw reached the clipped canvas, so the comparison is
    // not just background against background.
    int drawn = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // ASSERT ends the case at the first mismatch instead of reporting the whole canvas.
        ASSERT_EQ(clipped.PixelAt(x, y), whole.PixelAt(x + 30, y + 30)) << x << ", " << y;
        drawn += clipped.PixelAt(x, y) != background;
      }
    EXPECT_GT(drawn, 3) << c.x << ", " << c.y;
  }
}

// Drawing the same art again at the same size and phase must repeat its pixels, even with another
// art drawn in between. Then the same art at x = 0.25, drawn after a draw at x = 0, must match a
// canvas that only ever drew at 0.25.
TEST_P(CanvasArt, RedrawingGivesTheSamePixelsAndArtsAreNotConfused) {
  const TTestArt red(3, 3, std::vector<uint32_t>(9, 0xFF0000FF));
  const TTestArt blue(3, 3, std::vector<uint32_t>(9, 0x0000FFFF));
  TCanvas canvas(20, 20, GetParam());
  canvas.DrawArt(red.art, 0, 0, 7.5f, 7.5f, Paint(255, 255, 255));
  canvas.DrawArt(blue.art, 10, 0, 7.5f, 7.5f, Paint(255, 255, 255));
  canvas.DrawArt(red.art, 0, 10, 7.5f, 7.5f, Paint(255, 255, 255));
  EXPECT_EQ(canvas.PixelAt(3, 3), Rgb(255, 0, 0));
  EXPECT_EQ(canvas.PixelAt(13, 3), Rgb(0, 0, 255));
  // Row 12 is 2 rows into the second red draw and row 2 is 2 rows into the first.
  EXPECT_EQ(Row(canvas, 12, 0, 10), Row(canvas, 2, 0, 10));
  // The same art at another phase is sampled afresh.
  TCanvas shifted(20, 20, GetParam()), fresh(20, 20, GetParam());
  shifted.DrawArt(red.art, 0, 0, 7.5f, 7.5f, Paint(255, 255, 255));
  shifted.DrawArt(red.art, 0.25f, 10, 7.5f, 7.5f, Paint(255, 255, 255));
  fresh.DrawArt(red.art, 0.25f, 10, 7.5f, 7.5f, Paint(255, 255, 255));
  EXPECT_EQ(Row(shifted, 12, 0, 10), Row(fresh, 12, 0, 10));
}
