#include <gtest/gtest.h>

#include "HeadlessPlatform.h"
#include "Input.h"
#include "InputState.h"

namespace {
constexpr int KeyEscape = 27;
constexpr int KeyP = 80;
constexpr int KeyLeftShift = 160;
constexpr int KeyRightShift = 161;
}  // namespace

TEST(InputState, PressesCountOnlyChangesFromUpToDown) {
  TInputState input;
  input.KeyDown(KeyP);
  input.KeyDown(KeyP);  // key repeat: still held, no new press
  input.KeyDown(KeyP);
  EXPECT_TRUE(input.IsKeyDown(KeyP));
  input.KeyUp(KeyP);
  EXPECT_FALSE(input.IsKeyDown(KeyP));
  input.KeyDown(KeyP);
  EXPECT_EQ(input.TakeKeyHits(KeyP), 2);
  EXPECT_EQ(input.TakeKeyHits(KeyP), 0) << "the take resets the count";
  EXPECT_TRUE(input.IsKeyDown(KeyP)) << "taking the count leaves the held state";

  input.KeyUp(KeyP);
  input.KeyDown(KeyP);
  EXPECT_EQ(input.TakeKeyHits(KeyP), 1);
}

TEST(InputState, KeysAndButtonsAreCountedApart) {
  TInputState input;
  input.KeyDown(KeyLeftShift);
  input.ButtonDown(1);
  input.ButtonDown(1);
  input.ButtonUp(1);
  input.ButtonDown(1);
  input.ButtonDown(2);
  EXPECT_TRUE(input.IsKeyDown(KeyLeftShift));
  EXPECT_FALSE(input.IsKeyDown(KeyRightShift));
  EXPECT_EQ(input.TakeKeyHits(KeyRightShift), 0);
  EXPECT_EQ(input.TakeKeyHits(KeyLeftShift), 1);
  EXPECT_EQ(input.TakeButtonHits(1), 2);
  EXPECT_EQ(input.TakeButtonHits(2), 1);
  EXPECT_EQ(input.TakeButtonHits(3), 0);
  EXPECT_TRUE(input.IsButtonDown(1));
  EXPECT_FALSE(input.IsButtonDown(3));
}

TEST(InputState, ButtonPressedReadsHeldUntilTheClickIsForgotten) {
  TInputState input;
  EXPECT_FALSE(input.IsButtonDown(1));
  input.ButtonDown(1);
  input.ButtonUp(1);
  EXPECT_TRUE(input.IsButtonDown(1)) << "a click between two reads is seen held";
  EXPECT_TRUE(input.IsButtonDown(1)) << "reading changes nothing";
  EXPECT_FALSE(input.IsButtonDown(2)) << "each button is kept on its own";
  input.ForgetClick(1);
  EXPECT_FALSE(input.IsButtonDown(1)) << "and up once forgotten";

  // A held button reads held whatever is forgotten, and up once released.
  input.ButtonDown(1);
  input.ForgetClick(1);
  EXPECT_TRUE(input.IsButtonDown(1));
  input.ButtonUp(1);
  EXPECT_FALSE(input.IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 2) << "forgetting leaves the press counts alone";

  // Keys read as they are: a tap between two reads is not seen held.
  input.KeyDown(KeyEscape);
  input.KeyUp(KeyEscape);
  EXPECT_FALSE(input.IsKeyDown(KeyEscape));
}

TEST(InputState, ActivationChangeForgetsHeldStatesAndCountsOnly) {
  TInputState input;
  input.MouseMoved(120, 45);
  input.KeyDown(KeyEscape);
  input.KeyDown('X');
  input.KeyUp('X');
  input.ButtonDown(2);
  input.ButtonDown(1);
  input.ButtonUp(1);
  input.TerminateRequested();

  input.ResetKeysAndButtons();

  EXPECT_FALSE(input.IsKeyDown(KeyEscape));
  EXPECT_FALSE(input.IsButtonDown(2));
  EXPECT_FALSE(input.IsButtonDown(1)) << "a click before the change is forgotten too";
  EXPECT_EQ(input.TakeKeyHits('X'), 0);
  EXPECT_EQ(input.TakeKeyHits(KeyEscape), 0);
  EXPECT_EQ(input.TakeButtonHits(2), 0);
  EXPECT_EQ(input.MouseX(), 120) << "the pointer has not moved";
  EXPECT_EQ(input.MouseY(), 45);
  EXPECT_TRUE(input.TakeTerminate()) << "a close request survives a change of activation";

  // A key held across the change counts as a new press when it comes down again.
  input.KeyDown(KeyEscape);
  EXPECT_EQ(input.TakeKeyHits(KeyEscape), 1);
}

// Down before the window gained activation: the key or button reads up and
// counts nothing, whatever the backend replays of it, until released; pressed
// again after that, it counts as any other.
TEST(InputState, KeysAndButtonsHeldBeforeActivationWaitForTheirRelease) {
  TInputState input;
  input.KeyDown(KeyEscape);
  input.ButtonDown(1);
  input.ResetKeysAndButtons();
  input.IgnoreKeyUntilReleased(KeyEscape);
  input.IgnoreButtonUntilReleased(1);
  input.IgnoreKeyUntilReleased(KeyP);

  input.KeyDown(KeyEscape);  // replayed by the backend as it gains activation
  input.KeyDown(KeyEscape);
  input.ButtonDown(1);
  input.KeyDown('X');  // pressed in the window: not held elsewhere
  EXPECT_FALSE(input.IsKeyDown(KeyEscape));
  EXPECT_EQ(input.TakeKeyHits(KeyEscape), 0);
  EXPECT_FALSE(input.IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 0);
  EXPECT_TRUE(input.IsKeyDown('X'));
  EXPECT_EQ(input.TakeKeyHits('X'), 1);

  input.KeyUp(KeyEscape);
  input.ButtonUp(1);
  input.KeyDown(KeyEscape);
  input.ButtonDown(1);
  EXPECT_TRUE(input.IsKeyDown(KeyEscape));
  EXPECT_EQ(input.TakeKeyHits(KeyEscape), 1);
  EXPECT_TRUE(input.IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 1);
  input.KeyDown(KeyP);
  EXPECT_EQ(input.TakeKeyHits(KeyP), 0) << "P is still waiting for its release";

  // The next change of activation starts afresh.
  input.ResetKeysAndButtons();
  input.KeyDown(KeyP);
  EXPECT_EQ(input.TakeKeyHits(KeyP), 1);
}

TEST(InputState, CodesOutsideTheTablesAreIgnored) {
  TInputState input;
  for (int code : {-1, TInputState::KeyCount, 1000}) {
    input.KeyDown(code);
    input.KeyUp(code);
    EXPECT_FALSE(input.IsKeyDown(code)) << code;
    EXPECT_EQ(input.TakeKeyHits(code), 0) << code;
  }
  for (int button : {-1, TInputState::ButtonCount, 99}) {
    input.ButtonDown(button);
    EXPECT_FALSE(input.IsButtonDown(button)) << button;
    EXPECT_EQ(input.TakeButtonHits(button), 0) << button;
  }
}

TEST(InputState, TerminateIsTakenOnce) {
  TInputState input;
  EXPECT_FALSE(input.TakeTerminate());
  input.TerminateRequested();
  input.TerminateRequested();
  EXPECT_TRUE(input.TakeTerminate());
  EXPECT_FALSE(input.TakeTerminate());
}

TEST(InputQueries, TakeThePendingEventsFirst) {
  THeadlessScope platform;
  const int64_t now = platform->NowMicros();
  platform->At(now, [&] {
    platform->MoveMouse(300, 200);
    platform->PressKey('Z');
    platform->PressButton(1);
    platform->RequestTerminate();
  });
  // Nothing has pumped yet; each query must take the scheduled input itself.
  EXPECT_EQ(MousePosX(), 300);
  EXPECT_EQ(MousePosY(), 200);
  EXPECT_EQ(IsKeyDown('Z'), 1);
  EXPECT_EQ(TakeKeyHits('Z'), 1);
  EXPECT_EQ(TakeKeyHits('Z'), 0);
  EXPECT_EQ(IsMouseButtonDown(1), 1);
  EXPECT_EQ(TakeMouseHits(1), 1);
  platform->ReleaseButton(1);
  EXPECT_EQ(IsMouseButtonDown(1), 1) << "the click is kept until it is forgotten";
  ForgetMouseClick(1);
  EXPECT_EQ(IsMouseButtonDown(1), 0);
  EXPECT_EQ(TakeTerminateRequest(), 1);
  EXPECT_EQ(TakeTerminateRequest(), 0);
}

TEST(InputQueries, PointerIsAtTheOriginBeforeItMoves) {
  THeadlessScope platform;
  EXPECT_EQ(MousePosX(), 0);
  EXPECT_EQ(MousePosY(), 0);
}
