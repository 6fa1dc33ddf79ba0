// The main loop on the headless platform: a game whose updates and frames
// only record what the loop did, and a script of keys, close requests and
// blocking notices on the virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "System.h"
#include "TGame.h"
#include "VirtualKeys.h"

namespace {

constexpr int64_t Ms = 1000;
constexpr int64_t Second = 1'000'000;

class TRecordingGame : public TGame {
 public:
  struct TUpdate {
    int64_t at;
    int paused;
  };
  struct TFrame {
    int64_t at;
    std::size_t updatesBefore;
    int paused;
    int presentsBefore;
    float originX, originY;
  };

  explicit TRecordingGame(THeadlessPlatform& platform) : _platform(platform) {}

  int UpdateGame() override {
    _updates.push_back({_platform.NowMicros(), _isPaused});
    if (_onUpdate) _onUpdate(_updates.size());
    return 0;
  }

  int DrawGame() override {
    float x = 0, y = 0;
    GetOrigin(x, y);
    _frames.push_back(
        {_platform.NowMicros(), _updates.size(), _isPaused, _platform.Presents(), x, y});
    // A loop that never ends would hang the test; fail it instead.
    if (_frames.size() > 100'000) throw std::runtime_error("the loop did not end");
    return 0;
  }

  // Updates run by each pass, one entry per frame.
  std::vector<std::size_t> UpdatesPerPass() const {
    std::vector<std::size_t> counts;
    std::size_t before = 0;
    for (const TFrame& f : _frames) {
      counts.push_back(f.updatesBefore - before);
      before = f.updatesBefore;
    }
    return counts;
  }

  THeadlessPlatform& _platform;
  std::vector<TUpdate> _updates;
  std::vector<TFrame> _frames;
  std::function<void(std::size_t)> _onUpdate;
};

class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    ApplicationTitle = "Varnotel";
    ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, 0)) << GraphicsError();
    _start = _platform->NowMicros();
  }

  // Runs the loop to its end; the script must end it.
  void Run() { EXPECT_EQ(_game.MainLoop(), 0); }

  static void ExpectEndedByRequestAt(int64_t request, THeadlessPlatform& platform,
                                     const TRecordingGame& game) {
    const int64_t end = platform.NowMicros();
    const auto& last = game._frames.back();
    EXPECT_GE(end, request);
    EXPECT_LT(end - request, 17 * Ms) << "the first check after the request ends the loop";
    EXPECT_GT(last.at, end - 17 * Ms) << "the pass that saw the request was drawn";
    EXPECT_EQ(last.updatesBefore, game._updates.size()) << "no update after the last frame";
    EXPECT_EQ(platform.Presents(), static_cast<int>(game._frames.size()))
        << "the last frame was shown";
  }
  void ExpectEndedByRequestAt(int64_t request) {
    ExpectEndedByRequestAt(request, *_platform, _game);
  }

  THeadlessScope _platform;
  TRecordingGame _game{*_platform};
  int64_t _start = 0;
};

}  // namespace

TEST_F(MainLoopTest, RunsSixtyTwoAndAHalfUpdatesASecondAndOneFramePerPass) {
  _platform->At(_start + 10 * Second, [&] { _platform->RequestTerminate(); });
  Run();

  const int64_t ran = _game._frames.back().at - _start;
  EXPECT_NEAR(ran, 10 * Second, 20 * Ms);
  // Every tick that arrived ran exactly once.
  EXPECT_EQ(static_cast<int64_t>(_game._updates.size()), ran / (16 * Ms));
  EXPECT_NEAR(static_cast<double>(_game._updates.size()), 625.0, 2.0);

  // Frames follow the 60 Hz flip, updates the 16 ms timer: one update in most
  // passes, two in the one pass of every 25 where the timer gains a tick.
  EXPECT_NEAR(static_cast<double>(_game._frames.size()), 600.0, 2.0);
  const auto perPass = _game.UpdatesPerPass();
  const auto doubles = std::count(perPass.begin(), perPass.end(), 2u);
  EXPECT_EQ(std::count(perPass.begin(), perPass.end(), 1u) + doubles,
            static_cast<long>(perPass.size()))
      << "every pass runs one or two updates";
  EXPECT_NEAR(static_cast<double>(doubles), 25.0, 2.0);

  // Each frame is drawn after the clear and the origin, and shown before the next.
  for (std::size_t i = 0; i < _game._frames.size(); ++i) {
    EXPECT_EQ(_game._frames[i].presentsBefore, static_cast<int>(i)) << "frame " << i;
    EXPECT_EQ(_game._frames[i].originX, 32.0f);
    EXPECT_EQ(_game._frames[i].originY, 32.0f);
  }
  EXPECT_EQ(_platform->Presents(), static_cast<int>(_game._frames.size()));
}

TEST_F(MainLoopTest, FirstUpdateWaitsForTheFirstTickAndComesBeforeTheFirstFrame) {
  _platform->At(_start + 100 * Ms, [&] { _platform->RequestTerminate(); });
  Run();
  ASSERT_FALSE(_game._updates.empty());
  EXPECT_EQ(_game._updates.front().at - _start, 16 * Ms);
  EXPECT_EQ(_game._frames.front().updatesBefore, 1u);
}

TEST_F(MainLoopTest, PressesOfPBetweenTwoPassesToggleThePauseOnce) {
  // Two presses in one gap pause; three in a later gap resume.
  _platform->At(_start + 500 * Ms, [&] {
    _platform->TapKey(KeyP);
    _platform->TapKey(KeyP);
  });
  _platform->At(_start + 1500 * Ms, [&] {
    _platform->TapKey(KeyP);
    _platform->TapKey(KeyP);
    _platform->TapKey(KeyP);
  });
  _platform->At(_start + 2500 * Ms, [&] { _platform->RequestTerminate(); });
  Run();

  auto pausedAt = [&](int64_t t) {
    for (const auto& f : _game._frames) {
      if (f.at >= _start + t) return f.paused;
    }
    return -1;
  };
  EXPECT_EQ(pausedAt(100 * Ms), 0);
  EXPECT_EQ(pausedAt(1000 * Ms), 1);
  EXPECT_EQ(pausedAt(2000 * Ms), 0);

  // The toggle comes after the pass's updates: no update of the pass that
  // read P saw the new state, and every update of the next pass did.
  std::size_t firstPausedFrame = 0;
  while (_game._frames[firstPausedFrame].paused == 0) ++firstPausedFrame;
  const std::size_t before =
      firstPausedFrame > 0 ? _game._frames[firstPausedFrame - 1].updatesBefore : 0;
  for (std::size_t u = before; u < _game._frames[firstPausedFrame].updatesBefore; ++u) {
    EXPECT_EQ(_game._updates[u].paused, 0) << "update " << u;
  }
  EXPECT_EQ(_game._updates[_game._frames[firstPausedFrame].updatesBefore].paused, 1);
}

TEST_F(MainLoopTest, PausedPassesUseTheirTicksAndStillDraw) {
  _platform->At(_start + 200 * Ms, [&] { _platform->TapKey(KeyP); });
  _platform->At(_start + 1200 * Ms, [&] { _platform->TapKey(KeyP); });
  _platform->At(_start + 2000 * Ms, [&] { _platform->RequestTerminate(); });
  Run();

  std::size_t pausedFrames = 0, pausedUpdates = 0;
  for (const auto& f : _game._frames) pausedFrames += f.paused;
  for (const auto& u : _game._updates) pausedUpdates += static_cast<std::size_t>(u.paused);
  // About a second paused: its 60 frames were still drawn and shown, and its
  // 62 or so ticks went to updates that the game ignores while paused.
  EXPECT_NEAR(static_cast<double>(pausedFrames), 60.0, 2.0);
  EXPECT_NEAR(static_cast<double>(pausedUpdates), 62.5, 2.0);
  // Nothing is made up after resuming: one update per tick, paused or not.
  const int64_t ran = _game._frames.back().at - _start;
  EXPECT_EQ(static_cast<int64_t>(_game._updates.size()), ran / (16 * Ms));
  EXPECT_EQ(_platform->Presents(), static_cast<int>(_game._frames.size()));
}

// The pass in progress when the loop is asked to end runs to its end: its
// updates, its frame, the flip. The loop then ends at the first check after
// the request, less than one frame's pacing later.
TEST_F(MainLoopTest, HeldEscapeEndsTheLoopAfterThePassIsDrawnAndShown) {
  const int64_t press = _start + 300 * Ms + 5 * Ms;
  _platform->At(press, [&] { _platform->PressKey(KeyEscape); });
  Run();
  ExpectEndedByRequestAt(press);
}

TEST_F(MainLoopTest, CloseRequestEndsTheLoopAfterThePassIsDrawnAndShown) {
  for (int64_t offset : {int64_t{3}, int64_t{10}, int64_t{15}}) {
    THeadlessScope platform;
    ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, 0));
    TRecordingGame game(*platform);
    const int64_t close = platform->NowMicros() + 700 * Ms + offset * Ms;
    platform->At(close, [&] { platform->RequestTerminate(); });
    EXPECT_EQ(game.MainLoop(), 0);
    ExpectEndedByRequestAt(close, *platform, game);
  }
}

TEST_F(MainLoopTest, EscapeTappedBetweenPassesDoesNotEndTheLoop) {
  // Only a key held when the pass ends counts.
  _platform->At(_start + 300 * Ms, [&] { _platform->TapKey(KeyEscape); });
  _platform->At(_start + 1000 * Ms, [&] { _platform->RequestTerminate(); });
  Run();
  EXPECT_GE(_platform->NowMicros(), _start + 1000 * Ms);
}

TEST_F(MainLoopTest, TenSecondsBlockedInAnUpdateRunAsOnePassBeforeTheNextFrame) {
  _platform->SetNoticeDuration(10 * Second);
  _game._onUpdate = [&](std::size_t n) {
    if (n == 50) TSystemDriver::Notify("You failed it", 0);
  };
  _platform->At(_start + 12 * Second, [&] { _platform->RequestTerminate(); });
  Run();

  ASSERT_EQ(_platform->Notices().size(), 1u);
  EXPECT_EQ(_platform->Notices()[0].caption, "Varnotel");
  // The pass holding update 50 ends after the box; the next one catches up.
  std::size_t blocked = 0;
  while (_game._frames[blocked].updatesBefore < 50) ++blocked;
  const auto perPass = _game.UpdatesPerPass();
  ASSERT_LT(blocked + 1, perPass.size());
  EXPECT_GE(perPass[blocked + 1], 625u);
  EXPECT_LE(perPass[blocked + 1], 626u);
  // Those updates run back to back: no frame between them.
  EXPECT_EQ(_game._frames[blocked + 1].presentsBefore, static_cast<int>(blocked + 1));
}
