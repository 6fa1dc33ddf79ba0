// The platform's rule against keys and buttons held down elsewhere, on a real
// X server (Xvfb): xdotool holds them as another program would have them, and
// SDL's event queue gets what SDL sends as the window gains activation. Runs
// on an Xvfb display of its own (under_xvfb.sh).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SdlEvents.h"
#include "SdlPlatform.h"

namespace {

class X11HeldInputTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    _platform = TSdlPlatform::Prepare(nullptr, error);
    ASSERT_NE(_platform, nullptr) << error;
    // Never shown: the server sends it no input of its own.
    ASSERT_TRUE(_platform->OpenWindow(800, 600, "Varnotel", error)) << error;
  }
  void TearDown() override {
    Xdotool("keyup Escape Shift_L x");
    Xdotool("mouseup 1");
    _platform.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_VIDEODRIVER");
  }

  // xdotool has the server's answer before it ends.
  static void Xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  }

  TInputState& Pumped() {
    _platform->PumpEvents();
    return _platform->Input();
  }

  std::unique_ptr<TSdlPlatform> _platform;
};

}  // namespace

// Escape that closed another program's dialog, a Shift and an X held there:
// SDL replays them as presses once the window has the focus. None of them
// reads held or counts until released and pressed again; P, pressed in the
// window, counts at once.
TEST_F(X11HeldInputTest, KeysHeldAsTheWindowGainsActivationWaitForTheirRelease) {
  Xdotool("keydown Escape Shift_L x");
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_x);
  PushKey(SDL_KEYDOWN, SDLK_p);
  TInputState& input = Pumped();
  EXPECT_FALSE(input.IsKeyDown(27));
  EXPECT_EQ(input.TakeKeyHits(27), 0);
  EXPECT_FALSE(input.IsKeyDown(160));
  EXPECT_EQ(input.TakeKeyHits('X'), 0);
  EXPECT_EQ(input.TakeKeyHits('P'), 1);

  // Released and pressed again in the window: Escape quits as ever.
  Xdotool("keyup Escape");
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  EXPECT_TRUE(Pumped().IsKeyDown(27));
  EXPECT_EQ(input.TakeKeyHits(27), 1);
  EXPECT_FALSE(input.IsKeyDown(160)) << "Shift has not been released yet";

  // The window shown again starts afresh the same way: Escape was up then.
  PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_FALSE(Pumped().IsKeyDown(160));
  EXPECT_TRUE(input.IsKeyDown(27));
  EXPECT_EQ(input.TakeKeyHits(27), 1);
}

TEST_F(X11HeldInputTest, ButtonsHeldAsTheWindowGainsActivationWaitForTheirRelease) {
  Xdotool("mousedown 1");
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushButton(SDL_MOUSEBUTTONDOWN);
  TInputState& input = Pumped();
  EXPECT_FALSE(input.IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 0);

  Xdotool("mouseup 1");
  PushButton(SDL_MOUSEBUTTONUP);
  PushButton(SDL_MOUSEBUTTONDOWN);
  EXPECT_TRUE(Pumped().IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 1);
}

// Nothing held: a focus gain leaves every key free.
TEST_F(X11HeldInputTest, NothingHeldLeavesEveryKeyFree) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushButton(SDL_MOUSEBUTTONDOWN);
  TInputState& input = Pumped();
  EXPECT_TRUE(input.IsKeyDown(27));
  EXPECT_TRUE(input.IsButtonDown(1));
}
