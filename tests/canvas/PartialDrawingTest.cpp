// Drawing only part of the canvas: the clip, the tiles marked changed, and
// the frame recorder that redraws only the tiles whose drawing changed. All
// of it must leave exactly the pixels a whole redraw leaves; the blending
// loops, which run eight, four or one pixel at a time, and the art kept
// between draws must not change a pixel either.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "CanvasHelpers.h"
#include "FrameRecorder.h"

namespace {

TPaint Paint(int r, int g, int b, float alpha = 1.0f, int blend = TCanvas::AlphaBlend) {
  return TPaint{r, g, b, alpha, blend};
}

std::vector<uint32_t> Pixels(const TCanvas& canvas) {
  return std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height());
}

// A background of every colour, so that a blend with the wrong weight or
// channel shows.
void PaintBackground(TCanvas& canvas) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      canvas.FillRect(static_cast<float>(x), static_cast<float>(y), 1, 1,
                      Paint((x * 7 + y) % 256, (x * 3 + y * 5) % 256, (x + y * 11) % 256));
    }
  }
}

// Premultiplied art with alphas from transparent to opaque, long opaque runs
// and gaps among them, as glyphs and tiles have.
struct TRamp {
  std::vector<uint32_t> pixels;
  TArt art;
  TRamp(int width, int height) : art{NewArtId(), width, height, nullptr, true} {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int kind = (x / 5 + y) % 4;
        const uint8_t a = kind == 0   ? 0
                          : kind == 1 ? 255
                                      : static_cast<uint8_t>((x * 53 + y * 29) % 256);
        pixels.push_back(Premultiply(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 40),
                                     static_cast<uint8_t>(200 - x), a));
      }
    }
    art.pixels = SharedPixels(pixels);
  }
};

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255u; }

}  // namespace

void PrintTo(const TCanvas::TRect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.w << "x" << r.h << "}";
}

namespace {

// Source over, worked out from its definition: colour + canvas * (255 - alpha) / 255, rounded.
uint32_t Over(uint32_t premultiplied, uint32_t below) {
  const uint32_t through = 255 - (premultiplied >> 24);
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t mixed = (2 * Channel(below, shift) * through + 255) / 510;
    out |= (Channel(premultiplied, shift) + mixed) << shift;
  }
  return out;
}

}  // namespace

// The blending loops, the art kept between draws and the clip, with each
// set of pixel loops the processor runs.
class CanvasBlend : public TEachSimd {};
class CanvasCache : public TEachSimd {};
class CanvasClip : public TEachSimd {};
INSTANTIATE_TEST_SUITE_P(EachSimd, CanvasBlend, ::testing::ValuesIn(SimdAvailable()), SimdTestName);
INSTANTIATE_TEST_SUITE_P(EachSimd, CanvasCache, ::testing::ValuesIn(SimdAvailable()), SimdTestName);
INSTANTIATE_TEST_SUITE_P(EachSimd, CanvasClip, ::testing::ValuesIn(SimdAvailable()), SimdTestName);

TEST_P(CanvasBlend, EveryRunLengthAndPlaceBlendsExactly) {
  // Widths around the loops' strides, drawn inside the canvas and against
  // its right edge, where no loop may run past the row.
  for (int width = 1; width <= 41; ++width) {
    for (const bool atEdge : {false, true}) {
      const TRamp ramp(width, 3);
      TCanvas canvas(64, 6, GetParam());
      PaintBackground(canvas);
      const std::vector<uint32_t> before = Pixels(canvas);
      const int left = atEdge ? 64 - width : 5;
      canvas.DrawArt(ramp.art, static_cast<float>(left), 2, static_cast<float>(width), 3,
                     Paint(255, 255, 255));
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 64; ++x) {
          const bool inside = x >= left && x < left + width && y >= 2 && y < 5;
          const uint32_t below = before[y * 64 + x];
          const uint32_t expected =
              inside ? Over(ramp.pixels[(y - 2) * width + (x - left)], below) : below;
          ASSERT_EQ(canvas.PixelAt(x, y), expected)
              << "width " << width << (atEdge ? " at the edge" : "") << ", pixel " << x << ", "
              << y;
        }
      }
    }
  }
}

TEST_P(CanvasCache, ArtDrawnAgainAndAgainLooksTheSame) {
  // The first draw of art at a size and place is resampled for the draw, the
  // second is kept, later ones reuse what was kept; paints likewise.
  const TRamp ramp(64, 64);
  for (const TPaint& paint : {Paint(200, 150, 90), Paint(255, 255, 255, 0.6f),
                              Paint(120, 90, 40, 1.0f, TCanvas::MaskBlend)}) {
    TCanvas canvas(120, 100, GetParam());
    std::vector<std::vector<uint32_t>> drawn;
    for (int time = 0; time < 4; ++time) {
      PaintBackground(canvas);
      canvas.DrawArt(ramp.art, 10.3f, 7.6f, 54.0f, 54.0f, paint);
      drawn.push_back(Pixels(canvas));
    }
    for (int time = 1; time < 4; ++time) EXPECT_EQ(drawn[time], drawn[0]) << "draw " << time;
  }
}

TEST_P(CanvasClip, DrawsOnlyInsideItsRectanglesAndThereAsWithoutAClip) {
  const TRamp ramp(64, 64);
  TCanvas whole(120, 100, GetParam()), clipped(120, 100, GetParam());
  for (TCanvas* canvas : {&whole, &clipped}) PaintBackground(*canvas);
  const std::vector<uint32_t> before = Pixels(clipped);
  const std::vector<TCanvas::TRect> clip{{0, 0, 32, 16}, {48, 16, 16, 48}, {96, 80, 40, 40}};
  clipped.SetClip(clip);
  for (TCanvas* canvas : {&whole, &clipped}) {
    canvas->DrawArt(ramp.art, 20.5f, 3.25f, 70.0f, 80.0f, Paint(255, 255, 255, 0.8f));
    canvas->FillRect(-5, 60, 130, 30, Paint(0, 200, 0, 0.5f));
    canvas->Clear(0x123456);
    canvas->FillRect(10, 10, 100, 10, Paint(90, 0, 0));
  }
  const auto inClip = [&](int x, int y) {
    for (const TCanvas::TRect& r : clip) {
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
  };
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 120; ++x) {
      const uint32_t expected = inClip(x, y) ? whole.PixelAt(x, y) : before[y * 120 + x];
      ASSERT_EQ(clipped.PixelAt(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(CanvasSimd, EverySetOfLoopsDrawsThePixelsOfThePlainOnes) {
  // Art shrunk and stretched, sampled bilinearly and at the nearest texel,
  // tinted, faded and masked, wholly on the canvas and cut by its edges, and
  // drawn a second time from the art kept.
  const std::vector<TSimd> sets = SimdAvailable();
  if (sets.size() < 2) GTEST_SKIP() << "this processor runs the plain loops only";
  const TRamp tile(64, 64), glyph(12, 16);
  TRamp blocky(9, 7);
  blocky.art.filtered = false;
  const auto scene = [&](TCanvas& canvas) {
    PaintBackground(canvas);
    for (int pass = 0; pass < 2; ++pass) {
      canvas.DrawArt(tile.art, 10.3f, 7.6f, 54, 54, Paint(200, 150, 90));
      canvas.DrawArt(tile.art, 70.5f, 3.25f, 93.7f, 71.2f, Paint(255, 255, 255, 0.6f));
      canvas.DrawArt(glyph.art, -5.4f, 60.2f, 37.3f, 41.7f,
                     Paint(120, 90, 40, 0.8f, TCanvas::MaskBlend));
      canvas.DrawArt(glyph.art, 150.6f, 80.1f, 30, 40, Paint(255, 255, 255, 1, TCanvas::MaskBlend));
      canvas.DrawArt(blocky.art, 40.2f, 70.7f, 50.5f, 27.3f, Paint(64, 200, 50, 0.3f));
    }
  };
  TCanvas plain(170, 110, TSimd::Plain);
  scene(plain);
  for (size_t k = 1; k < sets.size(); ++k) {
    TCanvas drawn(170, 110, sets[k]);
    scene(drawn);
    EXPECT_EQ(Pixels(drawn), Pixels(plain)) << SimdName(sets[k]);
  }
}

TEST(CanvasChanges, NoteTheTilesWrittenAsFewRectangles) {
  TCanvas canvas(100, 40);  // 7 by 3 tiles, the last ones cut short
  EXPECT_EQ(canvas.ChangedRects(), (std::vector<TCanvas::TRect>{{0, 0, 100, 40}}))
      << "a new canvas is all to be shown";
  canvas.ForgetChanges();
  EXPECT_FALSE(canvas.HasChanges());
  EXPECT_TRUE(canvas.ChangedRects().empty());

  canvas.FillRect(20, 2, 20, 20, Paint(255, 0, 0));   // tiles 1, 2 of rows 0, 1
  canvas.FillRect(90, 35, 50, 5, Paint(255, 0, 0));   // the corner tile, clipped
  canvas.FillRect(5, 5, 2, 2, Paint(0, 0, 0, 0.0f));  // draws nothing
  EXPECT_EQ(canvas.ChangedRects(), (std::vector<TCanvas::TRect>{{16, 0, 32, 32}, {80, 32, 20, 8}}));
}

TEST(CanvasChanges, TileRectanglesMergeRunsThatLineUp) {
  struct Case {
    std::vector<uint8_t> tiles;  // 4 by 3
    std::vector<TCanvas::TRect> rects;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, "nothing"},
      {{1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}, {{0, 0, 32, 40}}, "a column of equal runs"},
      {{1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1},
       {{0, 0, 32, 16}, {0, 16, 16, 16}, {0, 32, 32, 8}, {48, 32, 8, 8}},
       "runs of other widths start new rectangles"},
      {{1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0},
       {{0, 0, 16, 32}, {32, 0, 16, 32}},
       "two columns side by side"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCanvas::TileRects(c.tiles, 4, 3, 56, 40), c.rects) << c.what;
  }
}

namespace {

// One frame of a small scene that changes a little from frame to frame,
// drawn through the recorder or straight onto a canvas.
template <class TTarget>
void DrawScene(TTarget& target, int frame, const TArt& tile, const TArt& glyph) {
  target.Clear(frame < 6 ? 0x193264 : 0x102030);
  target.FillRect(32, 32, 432, 200, Paint(0, 32, 64));
  for (int k = 0; k < 6; ++k) {
    target.DrawArt(tile, 32.0f + 54 * k, 40, 54, 54, Paint(120, 90, 40, 1, TCanvas::MaskBlend));
  }
  // A piece sliding, one fading and one still.
  target.DrawArt(tile, 40.0f + 3.6f * frame, 120, 54, 54, Paint(140, 110, 60));
  target.DrawArt(tile, 200, 120, 54, 54, Paint(255, 255, 255, 1.0f - 0.1f * frame));
  target.DrawArt(tile, 300, 120, 54, 54, Paint(64, 64, 50));
  for (int k = 0; k < 4; ++k) {
    target.DrawArt(glyph, 100.0f + 11 * k, 210.0f - (frame % 3), 12, 16, Paint(0, 0, 0));
  }
  // A bar that grows and a rectangle that changes colour now and then.
  target.FillRect(10, 250, 40.0f + 0.3f * frame, 16, Paint(0, 192, 0));
  target.FillRect(400, 250, 30, 30, Paint(frame / 4 * 60, 20, 20, 0.7f));
}

}  // namespace

TEST(FrameRecorder, FramesDrawnWhereTheyChangedEndAsWholeRedrawsWould) {
  const TRamp tile(64, 64), glyph(12, 16);
  TFrameRecorder recorder(480, 300);
  for (int frame = 0; frame < 10; ++frame) {
    TCanvas whole(480, 300);
    DrawScene(whole, frame, tile.art, glyph.art);
    DrawScene(recorder, frame, tile.art, glyph.art);
    ASSERT_EQ(Pixels(recorder.Canvas()), Pixels(whole)) << "frame " << frame;
    recorder.Canvas().ForgetChanges();
    recorder.FrameShown();
  }
}

TEST(FrameRecorder, AFrameLikeTheOneBeforeWritesNothingAndAChangeOnlyItsTiles) {
  const TRamp tile(64, 64), glyph(12, 16);
  TFrameRecorder recorder(480, 300);
  DrawScene(recorder, 3, tile.art, glyph.art);
  recorder.Canvas().ForgetChanges();
  recorder.FrameShown();

  DrawScene(recorder, 3, tile.art, glyph.art);
  EXPECT_GT(recorder.Pending(), 0u) << "the frame is held back";
  EXPECT_TRUE(recorder.Canvas().ChangedRects().empty());
  recorder.FrameShown();

  // Only the sliding piece and the glyphs that rise move from frame 3 to 4;
  // the bar grows within its tiles.
  DrawScene(recorder, 4, tile.art, glyph.art);
  const std::vector<TCanvas::TRect> changed = recorder.Canvas().ChangedRects();
  int changedPixels = 0;
  for (const TCanvas::TRect& r : changed) changedPixels += r.w * r.h;
  EXPECT_FALSE(changed.empty());
  EXPECT_LT(changedPixels, 480 * 300 / 4);
}

TEST(FrameRecorder, HoldsDrawingBackOnlyFromAClearAfterAShownFrame) {
  const TRamp tile(8, 8);
  TFrameRecorder recorder(64, 64);
  recorder.Clear(0x000000);
  recorder.DrawArt(tile.art, 0, 0, 8, 8, Paint(255, 255, 255));
  EXPECT_EQ(recorder.Pending(), 0u) << "before any frame was shown, drawing goes straight on";

  recorder.FrameShown();
  recorder.FillRect(0, 0, 4, 4, Paint(255, 0, 0));
  EXPECT_EQ(recorder.Pending(), 0u) << "a frame that does not start with a clear";
  EXPECT_EQ(recorder.Canvas().PixelAt(1, 1), Rgb(255, 0, 0));

  recorder.FrameShown();
  recorder.Clear(0x000000);
  recorder.FillRect(0, 0, 4, 4, Paint(0, 255, 0));
  EXPECT_EQ(recorder.Pending(), 2u);
  EXPECT_EQ(recorder.Canvas().PixelAt(1, 1), Rgb(0, 255, 0)) << "asking for the canvas draws it";
  EXPECT_EQ(recorder.Pending(), 0u);
  recorder.FillRect(0, 0, 4, 4, Paint(0, 0, 255));
  EXPECT_EQ(recorder.Pending(), 0u) << "and drawing goes straight on until the next shown frame";
}

TEST(FrameRecorder, APictureLetGoOfBeforeItsFrameIsDrawnIsDrawnAllTheSame) {
  // A picture made for one frame, its last owner gone as soon as it is
  // drawn: the held-back draw still has its pixels when the frame is drawn.
  const TRamp tile(64, 64);
  TFrameRecorder recorder(120, 100);
  TCanvas whole(120, 100);
  for (int frame = 0; frame < 3; ++frame) {
    auto scene = [&](auto& target, const TArt& once) {
      target.Clear(0x193264);
      target.DrawArt(tile.art, 4, 4, 54, 54, Paint(255, 255, 255));
      target.DrawArt(once, 30.5f + frame, 20, 70, 60, Paint(200, 150, 90, 0.8f));
      target.DrawArt(once, 10, 60, 24, 24, Paint(120, 90, 40, 1, TCanvas::MaskBlend));
    };
    {
      const TRamp once(40, 30);
      scene(whole, once.art);
      scene(recorder, once.art);
    }
    if (frame > 0) {
      ASSERT_GT(recorder.Pending(), 0u) << "frame " << frame << " is held back";
    }
    ASSERT_EQ(Pixels(recorder.Canvas()), Pixels(whole)) << "frame " << frame;
    recorder.Canvas().ForgetChanges();
    recorder.FrameShown();
  }
}

TEST(FrameRecorder, EveryPictureOfABusyFrameIsDrawnAsItself) {
  // More pictures than the recorder tells apart at a glance, each drawn
  // twice, far apart in a frame that is held back.
  std::vector<TTestArt> pictures;
  for (uint32_t k = 0; k < 150; ++k) {
    pictures.emplace_back(4, 4, std::vector<uint32_t>(16, (k * 0x010305u) << 8 | 0xFF), k % 2 == 0);
  }
  auto scene = [&](auto& target) {
    target.Clear(0x000000);
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = 0; k < pictures.size(); ++k) {
        target.DrawArt(pictures[k].art, float(k % 40) * 4, float(k / 40) * 4 + 32 * pass, 4, 4,
                       Paint(255, 255, 255));
      }
    }
  };
  TCanvas whole(160, 64);
  scene(whole);
  TFrameRecorder recorder(160, 64);
  recorder.FrameShown();
  scene(recorder);
  ASSERT_GT(recorder.Pending(), 0u) << "the frame is held back";
  EXPECT_EQ(Pixels(recorder.Canvas()), Pixels(whole));
}

TEST(FrameRecorder, ArtWithoutAnIdIsRedrawnEveryFrame) {
  // Pixels that cannot be told apart by their id may have changed in place.
  const auto pixels = std::make_shared<uint32_t[]>(16 * 16, Premultiply(255, 0, 0, 255));
  const TArt art{0, 16, 16, pixels, false};
  TFrameRecorder recorder(32, 32);
  recorder.FrameShown();
  for (const uint32_t colour : {Premultiply(255, 0, 0, 255), Premultiply(0, 0, 255, 255)}) {
    std::fill(pixels.get(), pixels.get() + 16 * 16, colour);
    recorder.Clear(0x000000);
    recorder.DrawArt(art, 8, 8, 16, 16, Paint(255, 255, 255));
    EXPECT_EQ(recorder.Canvas().PixelAt(10, 10), colour & 0xFFFFFFu);
    recorder.FrameShown();
  }
}

TEST(FrameRecorder, ArtWithoutAnIdNeverPassesForNamedArtDrawnThereBefore) {
  // The recorder numbers the draws of art without an id: the first of them
  // must not sum up like named art of id 1 drawn in the same place.
  for (const bool sameColumns : {false, true}) {
    const auto red = std::make_shared<uint32_t[]>(16 * 16, Premultiply(255, 0, 0, 255));
    const auto blue = std::make_shared<uint32_t[]>(16 * 16, Premultiply(0, 0, 255, 255));
    const TArt named{1, 16, 16, red, false, sameColumns};
    const TArt unnamed{0, 16, 16, blue, false, sameColumns};
    TFrameRecorder recorder(32, 32);
    recorder.FrameShown();
    for (const TArt& art : {named, unnamed}) {
      recorder.Clear(0x000000);
      recorder.DrawArt(art, 8, 8, 16, 16, Paint(255, 255, 255));
      EXPECT_EQ(recorder.Canvas().PixelAt(10, 10), art.pixels[0] & 0xFFFFFFu)
          << "id " << art.id << ", same columns " << sameColumns;
      recorder.FrameShown();
    }
  }
}

namespace {

// A bar's picture: a vertical gradient, every column alike, its top and
// bottom rows partly transparent.
struct TBar {
  std::vector<uint32_t> pixels;
  TArt art;
  TBar(int width, int height, bool filtered) : art{NewArtId(), width, height, nullptr, filtered} {
    for (int y = 0; y < height; ++y) {
      const auto a = static_cast<uint8_t>(y == 0 || y == height - 1 ? 120 : 255);
      const auto grey = static_cast<uint8_t>(90 + 150 * y / height);
      pixels.insert(pixels.end(), size_t(width), Premultiply(grey, grey, grey, a));
    }
    art.pixels = SharedPixels(pixels);
    art.sameColumns = ColumnsAllSame(pixels.data(), width, height);
  }
};

}  // namespace

TEST(FrameRecorder, ABarOfEqualColumnsIsRedrawnOnlyAtItsEnds) {
  for (const bool filtered : {true, false}) {
    const TBar bar(256, 16, filtered);
    ASSERT_TRUE(bar.art.sameColumns);
    TFrameRecorder recorder(480, 64);
    for (int frame = 0; frame < 24; ++frame) {
      // Draining, then filling again, by fractions of a pixel; its left edge
      // off the pixel grid, its height a little more than the picture's.
      const float width = frame < 12 ? 400.0f - 2.7f * frame : 370.0f + 5.3f * (frame - 12);
      const TPaint paint = frame % 8 < 4 ? Paint(0, 192, 0) : Paint(192, 192, 0, 0.6f);
      auto scene = [&](auto& target) {
        target.Clear(0x193264);
        target.FillRect(19, 19, 402, 18, Paint(32, 32, 32));
        target.DrawArt(bar.art, 20.4f, 20, width, 16.5f, paint);
        target.DrawArt(bar.art, 20, 44, width * 0.5f, 8,
                       Paint(255, 255, 255, 1, TCanvas::MaskBlend));
      };
      TCanvas whole(480, 64);
      scene(whole);
      scene(recorder);
      TCanvas& drawn = recorder.Canvas();
      ASSERT_EQ(Pixels(drawn), Pixels(whole)) << "filtered " << filtered << ", frame " << frame;
      if (frame > 0 && frame % 4 != 0) {
        // The colour stayed: only the tiles around the two bars' ends change.
        int changedPixels = 0;
        for (const TCanvas::TRect& r : drawn.ChangedRects()) changedPixels += r.w * r.h;
        EXPECT_LE(changedPixels, 4 * 2 * TCanvas::TileSize * TCanvas::TileSize)
            << "filtered " << filtered << ", frame " << frame;
      }
      drawn.ForgetChanges();
      recorder.FrameShown();
    }
  }
}

TEST(ColumnsAllSame, TellsABarFromOtherArt) {
  const uint32_t a = Premultiply(10, 20, 30, 255), b = Premultiply(10, 20, 31, 255);
  struct Case {
    std::vector<uint32_t> pixels;
    int width, height;
    bool same;
  };
  const Case cases[] = {
      {{a, a, a, b, b, b}, 3, 2, true},
      {{a, a, a, b, b, a}, 3, 2, false},
      {{a, b}, 1, 2, true},
      {{a, b}, 2, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnsAllSame(c.pixels.data(), c.width, c.height), c.same)
        << c.width << "x" << c.height;
  }
}

TEST(FrameRecorder, WhatMovesUnderAnOpaquePanelRedrawsOnlyTheTilesThePanelLeavesOpen) {
  const TRamp tile(54, 54);
  TFrameRecorder recorder(240, 240);
  for (int frame = 0; frame < 12; ++frame) {
    // A column of pieces rising behind a panel, as the well does.
    auto scene = [&](auto& target) {
      target.Clear(0x193264);
      for (int k = 0; k < 3; ++k) {
        target.DrawArt(tile.art, 40, 20.0f + 70 * k - 3.375f * frame, 54, 54, Paint(255, 255, 255));
      }
      target.FillRect(30.5f, 150, 91.125f, 80.3f, Paint(5, 30, 80));
      target.FillRect(30, 200, 40, 10, Paint(200, 200, 200, 0.5f));
    };
    TCanvas whole(240, 240);
    scene(whole);
    scene(recorder);
    TCanvas& drawn = recorder.Canvas();
    ASSERT_EQ(Pixels(drawn), Pixels(whole)) << "frame " << frame;
    if (frame > 0) {
      // The panel covers the tiles x 32 to 112 by y 160 to 224 whole.
      int underPanel = 0;
      for (const TCanvas::TRect& r : drawn.ChangedRects()) {
        for (int ty = r.y / 16; ty * 16 < r.y + r.h; ++ty) {
          for (int tx = r.x / 16; tx * 16 < r.x + r.w; ++tx) {
            underPanel += tx >= 2 && tx < 7 && ty >= 10 && ty < 14;
          }
        }
      }
      EXPECT_EQ(underPanel, 0) << "frame " << frame;
      EXPECT_FALSE(drawn.ChangedRects().empty());
    }
    drawn.ForgetChanges();
    recorder.FrameShown();
  }
}
