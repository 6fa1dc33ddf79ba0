// The whole game as its main loop runs it on the headless platform, with a
// script of moves, turns, drops (and the matches and cascades they set off),
// a pause and a piece left to time out. Frames
// are drawn only where they changed and the window is sent only the changed
// parts: after every frame the picture the window got must be the canvas,
// and every frame must be the one a whole redraw gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Canvas.h"
#include "GameDriver.h"

namespace {

constexpr int64_t Ms = 1000;

struct TPlayed {
  std::vector<uint64_t> frames;  // a hash of each frame shown
  int framesPresentedWrong = 0;
  int64_t pixelsPresented = 0;
  int stillPausedFrames = 0;
  int64_t pixelsPresentedWhilePaused = 0;
};

uint64_t HashOf(const TCanvas& canvas) {
  uint64_t hash = 1469598103934665603ull;
  const uint32_t* pixels = canvas.Pixels();
  for (int i = 0; i < canvas.Width() * canvas.Height(); ++i) {
    hash = (hash ^ pixels[i]) * 1099511628211ull;
  }
  return hash;
}

// Drops filling the board row pair by row pair, every 650 ms (a move takes about half a second),
// each piece turned and turned back now and then; a pause from 8 to 9 seconds; no drop from 10 to
// 16 seconds, so that the piece in hand times out and falls away.
void Script(TGameDriver& d, int64_t start) {
  THeadlessPlatform& platform = *d.platform;
  int64_t at = start + 300 * Ms;
  for (int step = 0; step < 28; ++step, at += 650 * Ms) {
    if (at > start + 10'000 * Ms && at < start + 16'000 * Ms) continue;
    // The first half under the pointer, the second above it.
    const int x = step % 8, y = 7 - 2 * ((step / 8) % 4);
    platform.At(at, [&d, x, y] { d.PointAt(x, y); });
    if (step % 4 == 1) {
      platform.At(at + 60 * Ms, [&platform] { platform.TapKey(KeyX); });
      platform.At(at + 150 * Ms, [&platform] { platform.TapKey(KeyZ); });
    }
    if (step % 6 == 3) {
      platform.At(at + 60 * Ms, [&platform] { platform.PressButton(RightButton); });
      platform.At(at + 100 * Ms, [&platform] { platform.ReleaseButton(RightButton); });
      platform.At(at + 150 * Ms, [&platform] { platform.TapKey(KeyZ); });
    }
    platform.At(at + 250 * Ms, [&platform] { platform.PressButton(LeftButton); });
    platform.At(at + 300 * Ms, [&platform] { platform.ReleaseButton(LeftButton); });
  }
  platform.At(start + 8'000 * Ms, [&platform] { platform.TapKey(KeyP); });
  platform.At(start + 9'000 * Ms, [&platform] { platform.TapKey(KeyP); });
  platform.At(start + 19'000 * Ms, [&platform] { platform.RequestTerminate(); });
}

TPlayed Play(bool wholeFrames) {
  TPlayed played;
  TGameDriver d(20261216);
  EXPECT_EQ(d.startUp, TStartUp::Ready) << "run from the game's folder";
  auto& platform = d.platform;
  TGame& game = d.game;
  Script(d, platform->NowMicros());

  // The first pump after a flip sees the frame just shown.
  int presents = 0;
  bool pausedBefore = false;
  platform->OnPump([&] {
    if (platform->Presents() == presents) return;
    presents = platform->Presents();
    const TCanvas& canvas = CurrentCanvas();
    const std::vector<uint32_t>& presented = platform->Presented();
    const size_t count = size_t(canvas.Width()) * canvas.Height();
    if (presented.size() != count ||
        std::memcmp(presented.data(), canvas.Pixels(), count * sizeof(uint32_t)) != 0) {
      played.framesPresentedWrong += 1;
    }
    played.frames.push_back(HashOf(canvas));
    if (presents > 1) played.pixelsPresented += platform->LastPresentedPixels();
    // The first paused frame still shows the last update; the ones after it
    // show nothing new.
    const bool paused = game._isPaused != 0;
    if (paused && pausedBefore) {
      played.stillPausedFrames += 1;
      played.pixelsPresentedWhilePaused += platform->LastPresentedPixels();
    }
    pausedBefore = paused;
    if (wholeFrames) RedrawWholeNextFrame();
  });
  EXPECT_EQ(game.MainLoop(), 0);
  return played;
}

}  // namespace

TEST(PresentedFrames, TheWindowGetsEveryFrameAsAWholeRedrawDrawsIt) {
  const TPlayed changedParts = Play(false);
  const TPlayed whole = Play(true);

  ASSERT_GT(changedParts.frames.size(), 1000u) << "about 19 seconds at 60 frames a second";
  EXPECT_EQ(changedParts.framesPresentedWrong, 0)
      << "frames whose presented picture is not the canvas";
  EXPECT_EQ(whole.framesPresentedWrong, 0);

  ASSERT_EQ(changedParts.frames.size(), whole.frames.size());
  int differing = 0, first = -1;
  for (size_t i = 0; i < whole.frames.size(); ++i) {
    if (changedParts.frames[i] == whole.frames[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    ++differing;
  }
  EXPECT_EQ(differing, 0) << "frames drawn where they changed differ from whole redraws, first "
                          << first;

  // Only what changed goes to the window: a small share of every frame, and
  // nothing at all while the picture stands still.
  const double share =
      double(changedParts.pixelsPresented) / (double(changedParts.frames.size() - 1) * 800 * 600);
  EXPECT_LT(share, 0.25);
  EXPECT_GT(changedParts.stillPausedFrames, 50);
  EXPECT_EQ(changedParts.pixelsPresentedWhilePaused, 0);
}
