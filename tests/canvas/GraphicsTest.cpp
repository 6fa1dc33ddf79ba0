/*
 * Checks the drawing layer that OpenGraphics opens on a headless platform: the default state, its
 * getters and clamps, how origin and scale place rectangles and images, the draw log, and frame
 * pacing in FlipWithSync. Each GraphicsTest opens an 800 by 600 window in SetUp while a
 * THeadlessScope is in place. Pictures are written as PNG files to a temporary folder and loaded
 * through TImage::Load, and results are read from CurrentCanvas(). The headless clock moves only
 * when the test advances it or a flip sleeps, so pacing is checked to the microsecond.
 */
#include "Graphics.h"

#include <gtest/gtest.h>

#include "Canvas.h"
#include "CanvasHelpers.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "PngFixtures.h"

namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so tests may dereference graphics freely.
  void SetUp() override {
    graphics = OpenGraphics(800, 600, 0, 60, 0);
    ASSERT_TRUE(graphics);
  }

  // A picture of one colour, loaded the way the game loads its pictures.
  std::shared_ptr<TImage> Solid(int width, int height, uint32_t rgba) {
    const std::string path =
        files.Write("solid.png",
                    EncodeRgba(width, height, std::vector<uint32_t>(size_t(width) * height, rgba)));
    // Flags -1 give a filtered image, as FlagsChooseFiltering in the image tests shows.
    auto image = TImage::Load(path, -1);
    EXPECT_TRUE(image);
    return image;
  }

  // The inclusive span of pixels of `colour` along a row, or {-1, -1}.
  std::pair<int, int> Span(int y, uint32_t colour) {
    // Scans the full 800-pixel row and reports the first and last match; pixels in between need
    // not all match.
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < 800; ++x)
      if (CurrentCanvas().PixelAt(x, y) == colour) {
        if (span.first < 0) span.first = x;
        span.second = x;
      }
    return span;
  }
  std::pair<int, int> ColumnSpan(int x, uint32_t colour) {
    std::pair<int, int> span{-1, -1};
    for (int y = 0; y < 600; ++y)
      if (CurrentCanvas().PixelAt(x, y) == colour) {
        if (span.first < 0) span.first = y;
        span.second = y;
      }
    return span;
  }

  // Declared before graphics, so it is built before SetUp opens the window and destroyed after
  // graphics is released.
  THeadlessScope platform;
  TTempDir files;
  std::shared_ptr<TGraphics> graphics;
};

using TSpan = std::pair<int, int>;

}  // namespace

// When the window is told to fail, OpenGraphics returns null, GraphicsError holds the window's
// message, and no window is left open.
TEST(OpenGraphics, FailsWithTheReasonTheWindowGave) {
  THeadlessScope platform;
  platform->FailWindow("no display");
  EXPECT_FALSE(OpenGraphics(800, 600, 0, 60, 0));
  EXPECT_EQ(GraphicsError(), "no display");
  EXPECT_FALSE(platform->WindowOpen());
}

// The default colour is white (the channels sum to 765), with alpha 1, blend 3, unit scale, zero
// origin and a black clear colour. The pitch of 800·4 bytes means rows carry no padding.
TEST_F(GraphicsTest, OpensTheWindowWithABlackCanvasAndTheDefaultState) {
  EXPECT_TRUE(platform->WindowOpen());
  EXPECT_EQ(graphics->Width(), 800);
  EXPECT_EQ(graphics->Height(), 600);
  ASSERT_TRUE(HasCanvas());
  EXPECT_EQ(CurrentCanvas().Width(), 800);
  EXPECT_EQ(CurrentCanvas().Height(), 600);
  EXPECT_EQ(CurrentCanvas().Pitch(), 800 * 4);
  EXPECT_EQ(CurrentCanvas().PixelAt(400, 300), 0u);

  const TDrawState state = CurrentDrawState();
  EXPECT_EQ(state.r + state.g + state.b, 3 * 255);
  EXPECT_EQ(state.alpha, 1.0f);
  EXPECT_EQ(state.blend, 3);
  EXPECT_EQ(state.scaleX, 1.0f);
  EXPECT_EQ(state.scaleY, 1.0f);
  EXPECT_EQ(state.originX, 0.0f);
  EXPECT_EQ(state.originY, 0.0f);
  int r = -1, g = -1, b = -1;
  GetClsColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(GraphicsTest, ReadsBackTheStateAndClampsAlpha) {
  SetColor(120, 90, 40);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(r, 120);
  EXPECT_EQ(g, 90);
  EXPECT_EQ(b, 40);
  SetClsColor(25, 50, 100);
  GetClsColor(r, g, b);
  EXPECT_EQ(r, 25);
  EXPECT_EQ(g, 50);
  EXPECT_EQ(b, 100);
  // Alpha is clamped into [0, 1]: -0.5 reads back 0 and 1.7 reads back 1, while values in range
  // come back unchanged.
  for (auto [set, got] : {std::pair{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}}) {
    SetAlpha(set);
    EXPECT_EQ(GetAlpha(), got) << set;
  }
  SetBlend(1);
  EXPECT_EQ(GetBlend(), 1);
  SetScale(0.84375f, 2);
  float sx, sy;
  GetScale(sx, sy);
  EXPECT_EQ(sx, 0.84375f);
  EXPECT_EQ(sy, 2.0f);
  SetOrigin(32, 32);
  GetOrigin(sx, sy);
  EXPECT_EQ(sx, 32.0f);
  EXPECT_EQ(sy, 32.0f);
}

// Cls ignores origin, scale, alpha and blend and covers the corners and the middle alike.
TEST_F(GraphicsTest, ClsFillsTheWholeCanvasWithTheClearColourWhateverTheState) {
  SetClsColor(25, 50, 100);
  SetOrigin(32, 32);
  SetScale(0.5f, 0.5f);
  SetAlpha(0.2f);
  SetBlend(1);
  Cls();
  for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {10, 590}, {400, 300}})
    EXPECT_EQ(CurrentCanvas().PixelAt(x, y), Rgb(25, 50, 100)) << x << ", " << y;
}

TEST_F(GraphicsTest, RectanglesScaleAboutTheirPointAndTheOriginIsAddedAfter) {
  SetOrigin(32, 32);
  SetScale(2, 3);
  SetColor(120, 90, 40);
  DrawRect(10, 20, 5, 4);
  // (32 + 10, 32 + 20), 10 by 12 pixels.
  EXPECT_EQ(Span(60, Rgb(120, 90, 40)), TSpan(42, 51));
  // The scale multiplies only the size: 4·3 = 12 rows, from 52 to 63.
  EXPECT_EQ(ColumnSpan(45, Rgb(120, 90, 40)), TSpan(52, 63));
}

// 64·0.84375 = 54, so images placed 54 apart at this scale abut exactly. The first covers columns
// 32 to 85; the second starts at 32 + 54 = 86 and ends at 139, because the point itself is not
// scaled. Columns 31 and 140 stay black, and column 100 runs down both stacked images, rows 32 to
// 139.
TEST_F(GraphicsTest, TilesAtTheTileScaleFillTheirCellsWithoutGapOrOverlap) {
  const auto white = Solid(64, 64, 0xFFFFFFFF);
  SetOrigin(32, 32);
  SetScale(0.84375f, 0.84375f);
  SetBlend(1);
  SetColor(120, 90, 40);
  DrawImage(white.get(), 0, 0);
  SetColor(140, 110, 60);
  DrawImage(white.get(), 54, 0);
  DrawImage(white.get(), 54, 54);
  EXPECT_EQ(Span(40, Rgb(120, 90, 40)), TSpan(32, 85));
  EXPECT_EQ(Span(40, Rgb(140, 110, 60)), TSpan(86, 139));
  EXPECT_EQ(ColumnSpan(100, Rgb(140, 110, 60)), TSpan(32, 139));
  EXPECT_EQ(CurrentCanvas().PixelAt(31, 40), 0u);
  EXPECT_EQ(CurrentCanvas().PixelAt(140, 40), 0u);
}

// The frame is stretched to the given width and height, and the scale then multiplies that size
// while leaving the point alone: 100·0.5 = 50 columns from 300 to 349, and 16·0.5 = 8 rows from
// 100 to 107.
TEST_F(GraphicsTest, DrawImageRectStretchesTheFrameUnderTheScale) {
  const auto white = Solid(4, 2, 0xFFFFFFFF);
  SetColor(0, 200, 0);
  DrawImageRect(white.get(), 10, 20, 100, 16);
  EXPECT_EQ(Span(25, Rgb(0, 200, 0)), TSpan(10, 109));
  EXPECT_EQ(ColumnSpan(50, Rgb(0, 200, 0)), TSpan(20, 35));

  SetScale(0.5f, 0.5f);
  SetColor(200, 0, 0);
  DrawImageRect(white.get(), 300, 100, 100, 16);
  EXPECT_EQ(Span(102, Rgb(200, 0, 0)), TSpan(300, 349));
  EXPECT_EQ(ColumnSpan(320, Rgb(200, 0, 0)), TSpan(100, 107));
}

TEST_F(GraphicsTest, AnImageLetGoOfBeforeTheFrameIsDrawnIsDrawnAllTheSame) {
  // After a flip, drawing waits until the canvas is asked for; the image may
  // be gone by then.
  FlipWithSync(0);
  Cls();
  SetColor(255, 255, 255);
  {
    const auto once = Solid(10, 8, 0xC86432FF);
    // once is released as this block ends; the pixels are read only afterwards, through
    // CurrentCanvas(). White tinted by white leaves the picture's own 200, 100, 50.
    DrawImage(once.get(), 20, 30);
  }
  EXPECT_EQ(Span(33, Rgb(200, 100, 50)), TSpan(20, 29));
  EXPECT_EQ(ColumnSpan(25, Rgb(200, 100, 50)), TSpan(30, 37));
}

// A null image and frames 1 and -1 of a one-frame image each still add a log entry, yet no pixel
// changes.
TEST_F(GraphicsTest, AMissingImageOrFrameDrawsNothingButIsLogged) {
  const auto white = Solid(8, 8, 0xFFFFFFFF);
  std::vector<TDrawCall> log;
  SetDrawLog(&log);
  DrawImage(nullptr, 10, 10, 0);
  DrawImageRect(nullptr, 10, 10, 50, 50, 0);
  DrawImage(white.get(), 10, 10, 1);
  DrawImage(white.get(), 10, 10, -1);
  SetDrawLog(nullptr);
  EXPECT_EQ(log.size(), 4u);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(CurrentCanvas().PixelAt(x, y), 0u);
}

// Each draw call appends its arguments together with the TDrawState in force at that moment. State
// setters add nothing, and the final DrawRect comes after SetDrawLog(nullptr) and is not logged,
// so there are five entries. The rectangle's blend 3 is the default, since it is drawn before
// SetBlend(1).
TEST_F(GraphicsTest, TheDrawLogRecordsEachCallWithTheStateInForce) {
  const auto white = Solid(64, 64, 0xFFFFFFFF);
  std::vector<TDrawCall> log;
  SetDrawLog(&log);
  Cls();
  SetOrigin(32, 32);
  SetColor(0, 32, 64);
  DrawRect(0, 0, 432, 432);
  SetBlend(1);
  SetScale(0.84375f, 0.84375f);
  SetColor(120, 90, 40);
  DrawImage(white.get(), 54, 108, 0);
  SetAlpha(0.5f);
  DrawImageRect(white.get(), 1, 2, 30, 40);
  SetBlend(3);
  DrawText("12", 20, 432);
  SetDrawLog(nullptr);
  DrawRect(0, 0, 1, 1);

  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].kind, TDrawCall::Kind::Cls);
  EXPECT_EQ(log[1].kind, TDrawCall::Kind::Rect);
  EXPECT_EQ(log[1].width, 432.0f);
  EXPECT_EQ(log[1].state.b, 64);
  EXPECT_EQ(log[1].state.originX, 32.0f);
  EXPECT_EQ(log[1].state.blend, 3);

  const TDrawCall& image = log[2];
  EXPECT_EQ(image.kind, TDrawCall::Kind::Image);
  EXPECT_EQ(image.image, white.get());
  EXPECT_EQ(image.x, 54.0f);
  EXPECT_EQ(image.y, 108.0f);
  EXPECT_EQ(image.state.blend, 1);
  EXPECT_EQ(image.state.scaleX, 0.84375f);
  EXPECT_EQ(image.state.r, 120);

  EXPECT_EQ(log[3].kind, TDrawCall::Kind::ImageRect);
  EXPECT_EQ(log[3].height, 40.0f);
  EXPECT_EQ(log[3].state.alpha, 0.5f);

  EXPECT_EQ(log[4].kind, TDrawCall::Kind::Text);
  EXPECT_EQ(log[4].text, "12");
  EXPECT_EQ(log[4].y, 432.0f);
  EXPECT_EQ(log[4].state.blend, 3);
}

// Sync -1 presents and then sleeps until one sixtieth of a second after the previous due time.
// After 10000 µs of drawing, the third flip sleeps only to 50000. After 40000 more, the due time
// of 66667 has passed at 90000, so the frame is shown at once and the next one is due 16667 after
// 90000, not earlier. Sync 0 presents without sleeping.
TEST_F(GraphicsTest, FlipPresentsThenSleepsToTheNextSixtiethWithoutCatchingUp) {
  const int64_t opened = platform->NowMicros();
  FlipWithSync(-1);
  EXPECT_EQ(platform->Presents(), 1);
  // A sixtieth of a second is not a whole number of microseconds, so a tolerance of 1 µs is
  // allowed.
  EXPECT_NEAR(double(platform->NowMicros() - opened), 16667, 1);
  FlipWithSync(-1);
  EXPECT_NEAR(double(platform->NowMicros() - opened), 33333, 1);

  // Part of a frame spent drawing is taken off the sleep.
  platform->Advance(10000);
  FlipWithSync(-1);
  EXPECT_NEAR(double(platform->NowMicros() - opened), 50000, 1);

  // A late frame is shown at once, and the next is due a whole period later.
  platform->Advance(40000);
  const int64_t late = platform->NowMicros();
  FlipWithSync(-1);
  EXPECT_EQ(platform->NowMicros(), late);
  FlipWithSync(-1);
  EXPECT_NEAR(double(platform->NowMicros() - late), 16667, 1);
  EXPECT_EQ(platform->Presents(), 5);

  const int64_t before = platform->NowMicros();
  FlipWithSync(0);
  EXPECT_EQ(platform->NowMicros(), before) << "sync 0 does not pace";
  EXPECT_EQ(platform->Presents(), 6);
}
