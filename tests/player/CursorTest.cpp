/*
 * Checks how TMouseCursor turns the headless platform's pointer, button and key states into board
 * coordinates, a one-shot drop flag and a signed turn count. The fixture clears the shared WasDown
 * button record and puts the board corner at (32, 32). UpdateAndTakeTurn reads Rotate after each
 * Update and then clears it, as the piece control does. The turn tests need that clearing, because
 * a turn still pending in Rotate makes Update drop any new presses.
 */
#include <gtest/gtest.h>

#include "HeadlessPlatform.h"
#include "TCursor.h"
#include "VirtualKeys.h"

namespace {

// The game's cursor: the board's corner at window (32, 32).
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buttons' last seen states are shared by every cursor, so each case
    // starts from "nothing held".
    WasDown = {};
    // Every expected position below is the window position minus this corner; a cursor that is
    // never given an offset uses (0, 0).
    cursor.SetOffset(32, 32);
  }

  int UpdateAndTakeTurn() {
    cursor.Update();
    const int turn = cursor.Rotate;
    cursor.Rotate = 0;  // as the piece control does once it has turned the piece
    return turn;
  }

  THeadlessScope platform;
  TMouseCursor cursor;
};

TEST_F(CursorTest, PointerIsMeasuredFromTheBoardCornerAndCellsTruncateTowardZero) {
  struct Case {
    int windowX, windowY, x, y, tileX, tileY;
  };
  // The cells in these cases are 54 pixels wide. For example 86 − 32 = 54 is the first x of cell
  // 1, while 53 is still cell 0, and −22 truncates to cell 0 rather than −1.
  for (Case c :
       {Case{32, 32, 0, 0, 0, 0}, Case{85, 139, 53, 107, 0, 1}, Case{86, 32, 54, 0, 1, 0},
        Case{10, 32, -22, 0, 0, 0}, Case{0, 0, -32, -32, 0, 0}, Case{464, 518, 432, 486, 8, 9}}) {
    platform->MoveMouse(c.windowX, c.windowY);
    cursor.Update();
    EXPECT_EQ(cursor.X, c.x) << c.windowX << "," << c.windowY;
    EXPECT_EQ(cursor.Y, c.y) << c.windowX << "," << c.windowY;
    EXPECT_EQ(cursor.TileX, c.tileX) << c.windowX << "," << c.windowY;
    EXPECT_EQ(cursor.TileY, c.tileY) << c.windowX << "," << c.windowY;
  }
}

TEST_F(CursorTest, BeforeThePointerMovesItSitsAboveAndLeftOfTheBoardOverCellZero) {
  // The headless pointer has not moved from window (0, 0), so the offset alone gives −32, and that
  // negative position still lands in cell 0.
  cursor.Update();
  EXPECT_EQ(cursor.X, -32);
  EXPECT_EQ(cursor.Y, -32);
  EXPECT_EQ(cursor.TileX, 0);
  EXPECT_EQ(cursor.TileY, 0);
}

TEST_F(CursorTest, NewCursorHasNoOffsetAndNothingPending) {
  TMouseCursor fresh;
  EXPECT_EQ(fresh._offset_x, 0);
  EXPECT_EQ(fresh._offset_y, 0);
  // SetOffset returns the cursor itself, so calls can be chained; window (100, 70) less (5, 6)
  // then gives (95, 64).
  EXPECT_EQ(&fresh.SetOffset(5, 6), &fresh);
  platform->MoveMouse(100, 70);
  fresh.Update();
  EXPECT_EQ(fresh.X, 95);
  EXPECT_EQ(fresh.Y, 64);
  EXPECT_EQ(fresh.WouldPlace, 0);
  EXPECT_EQ(fresh.Rotate, 0);
}

TEST_F(CursorTest, DropComesOnTheFirstUpdateThatFindsTheHeldButtonReleased) {
  platform->PressButton(LeftButton);
  // A held button never drops, however many updates see it; the drop waits for the release.
  for (int i = 0; i < 3; ++i) {
    cursor.Update();
    EXPECT_EQ(cursor.WouldPlace, 0) << "held, update " << i;
  }
  platform->ReleaseButton(LeftButton);
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 1);
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 0) << "one drop per release";
}

// A click whose press and release both come between two updates reads as
// held at the first and released at the second: one drop, an update late.
TEST_F(CursorTest, ClickBetweenTwoUpdatesDropsOnceAtTheUpdateAfter) {
  cursor.Update();
  platform->PressButton(LeftButton);
  platform->ReleaseButton(LeftButton);
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 0) << "the click is seen as a hold first";
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 1);
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 0) << "one drop per click";
}

TEST_F(CursorTest, ButtonStatesAreSharedByEveryCursor) {
  TMouseCursor other;
  platform->PressButton(LeftButton);
  // Only the other cursor saw the hold, yet the release still drops for this one, because the last
  // seen state lives in WasDown and not in each cursor; that is why SetUp clears it.
  other.Update();
  platform->ReleaseButton(LeftButton);
  cursor.Update();
  EXPECT_EQ(cursor.WouldPlace, 1) << "the hold seen by another cursor counts";
}

TEST_F(CursorTest, EveryClockwiseControlTurnsByItsPressCount) {
  // Two taps of X between updates come out as one turn of 2, not as two turns of 1.
  platform->TapKey(KeyX);
  platform->TapKey(KeyX);
  EXPECT_EQ(UpdateAndTakeTurn(), 2);

  platform->PressButton(RightButton);
  EXPECT_EQ(UpdateAndTakeTurn(), 1);
  platform->ReleaseButton(RightButton);

  platform->TapKey(KeySpace);
  EXPECT_EQ(UpdateAndTakeTurn(), 1);

  for (int i = 0; i < 3; ++i) platform->TapKey(KeyZ);
  EXPECT_EQ(UpdateAndTakeTurn(), -3);

  EXPECT_EQ(UpdateAndTakeTurn(), 0) << "every press was used up";
}

TEST_F(CursorTest, FirstClockwiseControlWithPressesWinsAndTheOthersWait) {
  // All three clockwise controls have presses before the first update. Each update takes one
  // control's presses: the right button first, then X, then Space. The others keep theirs for
  // later updates.
  platform->PressButton(RightButton);
  platform->TapKey(KeyX);
  platform->TapKey(KeySpace);
  EXPECT_EQ(UpdateAndTakeTurn(), 1) << "right button";
  EXPECT_EQ(UpdateAndTakeTurn(), 1) << "X, kept from before";
  EXPECT_EQ(UpdateAndTakeTurn(), 1) << "Space, kept from before";
  EXPECT_EQ(UpdateAndTakeTurn(), 0);
}

TEST_F(CursorTest, TurnAskedWhileOneIsPendingIsLost) {
  platform->PressButton(RightButton);
  platform->TapKey(KeyX);
  cursor.Update();
  EXPECT_EQ(cursor.Rotate, 1);

  // Not cleared: X's press is taken now and dropped, and so is a Z press.
  platform->TapKey(KeyZ);
  cursor.Update();
  EXPECT_EQ(cursor.Rotate, 1);

  cursor.Rotate = 0;
  cursor.Update();
  EXPECT_EQ(cursor.Rotate, 0) << "the lost presses do not come back";
}

TEST_F(CursorTest, RightButtonAndZInTheSameTickCancel) {
  // The right button's +1 and Z's −1 sum to 0 within one update, and neither press is kept for the
  // next.
  platform->PressButton(RightButton);
  platform->TapKey(KeyZ);
  EXPECT_EQ(UpdateAndTakeTurn(), 0);
  EXPECT_EQ(UpdateAndTakeTurn(), 0) << "both presses were used up";
}

// Shift turns the clockwise controls around; Z means counter-clockwise either way.
TEST_F(CursorTest, ShiftReversesTheClockwiseControls) {
  struct Case {
    int shiftKey;
    int rightPresses, xPresses, zPresses;
    int turn;
  };
  // The X-and-Z case gives −2 because X, reversed to −1, adds to Z's −1; the last case checks that
  // Shift alone turns nothing.
  for (Case c : {Case{KeyLeftShift, 1, 0, 0, -1}, Case{KeyRightShift, 0, 2, 0, -2},
                 Case{KeyLeftShift, 0, 0, 1, -1}, Case{KeyLeftShift, 0, 1, 1, -2},
                 Case{KeyRightShift, 0, 0, 0, 0}}) {
    platform->PressKey(c.shiftKey);
    for (int i = 0; i < c.rightPresses; ++i) {
      platform->PressButton(RightButton);
      platform->ReleaseButton(RightButton);
    }
    for (int i = 0; i < c.xPresses; ++i) platform->TapKey(KeyX);
    for (int i = 0; i < c.zPresses; ++i) platform->TapKey(KeyZ);
    EXPECT_EQ(UpdateAndTakeTurn(), c.turn) << "shift " << c.shiftKey << " right " << c.rightPresses
                                           << " X " << c.xPresses << " Z " << c.zPresses;
    platform->ReleaseKey(c.shiftKey);
  }
  platform->TapKey(KeyX);
  EXPECT_EQ(UpdateAndTakeTurn(), 1) << "released Shift: clockwise again";
}

}  // namespace
