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

TEST(InputState, ButtonPressedSinceTheLastLookReadsHeldOnce) {
  TInputState input;
  EXPECT_FALSE(input.IsButtonDown(1));
  input.ButtonDown(1);
  input.ButtonUp(1);
  EXPECT_TRUE(input.IsButtonDown(1)) << "a click between two looks is seen held";
  EXPECT_FALSE(input.IsButtonDown(1)) << "and up from the look after";
  EXPECT_FALSE(input.IsButtonDown(2)) << "each button is looked at on its own";

  // A held button reads held at every look, and up once released.
  input.ButtonDown(1);
  EXPECT_TRUE(input.IsButtonDown(1));
  EXPECT_TRUE(input.IsButtonDown(1));
  input.ButtonUp(1);
  EXPECT_FALSE(input.IsButtonDown(1));
  EXPECT_EQ(input.TakeButtonHits(1), 2) << "looks leave the press counts alone";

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
  EXPECT_EQ(TakeTerminateRequest(), 1);
  EXPECT_EQ(TakeTerminateRequest(), 0);
}

TEST(InputQueries, PointerIsAtTheOriginBeforeItMoves) {
  THeadlessScope platform;
  EXPECT_EQ(MousePosX(), 0);
  EXPECT_EQ(MousePosY(), 0);
}
