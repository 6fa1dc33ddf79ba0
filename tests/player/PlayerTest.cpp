/*
 * Checks TPlayer's per-tick rules: life draining once its pause runs out and refilled by large
 * scores, the block timer that loses the held piece when it expires, pieces handed on from the
 * well, and busy ticks that move only the cursor. The fixture builds the domino pair table before
 * the player exists and clears the shared WasDown record. HandOver moves the waiting piece into
 * the empty hand, the way the game does. The tests set fields directly to reach each state.
 */
#include <gtest/gtest.h>

#include "HeadlessPlatform.h"
#include "TCursor.h"
#include "TDomino.h"
#include "TPlayer.h"

namespace {

// The pair table must be built before the player's well makes its pieces.
struct TPairTable {
  TPairTable() { BuildDominoPairs(); }
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { WasDown = {}; }

  // The game's hand-over: the waiting piece comes into the hand.
  void HandOver() { player.active = player.nextActive; }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) player.Update();
  }

  // Declared before player, so it is built first and the pair table exists when the player's well
  // makes its pieces.
  TPairTable pairs;
  THeadlessScope platform;
  TPlayer player;
};

TEST_F(PlayerTest, NewPlayerWaitsWithTheFirstPieceAndAFullWell) {
  EXPECT_EQ(player.active, nullptr);
  ASSERT_NE(player.nextActive, nullptr);
  ASSERT_NE(player.Well, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(player.Well->PreviewPiece(i), nullptr) << i;
    // The three previewed pieces are still in the well; none of them is the piece already waiting
    // in nextActive.
    EXPECT_NE(player.Well->PreviewPiece(i), player.nextActive) << i;
  }
  // A mouse cursor with no board offset, so its X and Y equal the window position, as the
  // busy-tick test relies on.
  auto* cursor = dynamic_cast<TMouseCursor*>(player.Cursor.get());
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->_offset_x, 0);
  EXPECT_EQ(cursor->_offset_y, 0);

  EXPECT_EQ(player.life, TPlayer::DefaultLife);
  EXPECT_EQ(player._lifePause, 120);
  EXPECT_EQ(player._lifeLoss, 15);
  EXPECT_EQ(player.lives, 5);
  EXPECT_EQ(player._blockTimer, 300);
  EXPECT_EQ(player.BlockTime(), 300);
  EXPECT_EQ(player.Score(), 0);
  EXPECT_EQ(player.Dominos(), 0);
  EXPECT_EQ(player.HasPlacedDomino(), 0);
  EXPECT_EQ(player._isBusy, 0);
  EXPECT_EQ(player._isValidPlay, 0);
  EXPECT_EQ(player._lostBlock, nullptr);
}

TEST_F(PlayerTest, IncreaseScoreSetsThePauseFromWhatWasLeftAndRefillsLifeAbove35) {
  struct Case {
    int pauseBefore, points, pauseAfter, lifeAdded;
  };
  // The new pause follows what was left of the old one: 120 gives 61, 30 gives 16, and 0 or less
  // gives 1. Larger scores add ticks, so 35 points from 0 gives 2. The result stays within 120
  // unless more was left; 180 stays 180. Only points above 35 refill life, by (points − 35) × 10:
  // 40 points refills 50, capped at DefaultLife.
  for (Case c :
       {Case{120, 5, 61, 0}, Case{30, 5, 16, 0}, Case{3, 5, 2, 0}, Case{2, 5, 2, 0},
        Case{1, 5, 1, 0}, Case{0, 5, 1, 0}, Case{-7, 5, 1, 0}, Case{-1, 5, 1, 0}, Case{0, 35, 2, 0},
        Case{0, 36, 3, 10}, Case{0, 40, 3, 50}, Case{30, 80, 19, 450}, Case{100, 240, 57, 2050},
        Case{170, 5000, 120, (5000 - 35) * 10}, Case{180, 40000, 180, (40000 - 35) * 10}}) {
    player._score = 100;
    player._lifePause = c.pauseBefore;
    player.life = 0;
    player.IncreaseScore(c.points);
    EXPECT_EQ(player._lifePause, c.pauseAfter) << c.pauseBefore << " + " << c.points;
    EXPECT_EQ(player.life, std::min(c.lifeAdded, TPlayer::DefaultLife))
        << c.pauseBefore << " + " << c.points;
    EXPECT_EQ(player.Score(), 100 + c.points);
  }
}

TEST_F(PlayerTest, ScoreAndLifeStopAtTheirCaps) {
  // Nine short of the cap, 40 points would overshoot by 31; the score stops at MaxScore and stays
  // there.
  player._score = TPlayer::MaxScore - 9;
  player.IncreaseScore(40);
  EXPECT_EQ(player.Score(), TPlayer::MaxScore);
  player.IncreaseScore(5);
  EXPECT_EQ(player.Score(), TPlayer::MaxScore);

  player.life = TPlayer::DefaultLife - 5;
  player.IncreaseScore(36);
  EXPECT_EQ(player.life, TPlayer::DefaultLife);
}

TEST_F(PlayerTest, LifeDrainsFromThePausesLastTickAndStopsAtZero) {
  // The pause of 120 spares 119 unbusy ticks; the 120th takes 15.
  Ticks(119);
  EXPECT_EQ(player.life, TPlayer::DefaultLife);
  Ticks(1);
  EXPECT_EQ(player.life, TPlayer::DefaultLife - 15);
  Ticks(1);
  EXPECT_EQ(player.life, TPlayer::DefaultLife - 30);

  // A drain of 15 from 10 stops at 0 instead of going negative, and later drains leave it there.
  player.life = 10;
  Ticks(1);
  EXPECT_EQ(player.life, 0);
  Ticks(2);
  EXPECT_EQ(player.life, 0);
}

TEST_F(PlayerTest, DropAfterThePauseRanOutDrainsAgainOnTheNextTick) {
  // A pause far below zero still comes back to 1 after a score. A pause of 1 means the very next
  // tick drains, just as 120 meant the 120th.
  player._lifePause = -20;
  player.IncreaseScore(5);
  EXPECT_EQ(player._lifePause, 1);
  const int life = player.life;
  Ticks(1);
  EXPECT_EQ(player.life, life - 15);
}

TEST_F(PlayerTest, PieceIsLostOnThe301stUnbusyTick) {
  HandOver();
  auto held = player.active;
  auto comingNext = player.Well->PreviewPiece(0);

  // The timer starts at 300 and loses one per unbusy tick; reaching 0 is not yet a loss.
  Ticks(300);
  EXPECT_EQ(player._blockTimer, 0);
  EXPECT_EQ(player.active, held);
  EXPECT_EQ(player.lives, 5);

  // On the 301st tick the held piece goes to _lostBlock and the hand empties. The well's next
  // piece then waits, the timer restarts, one life goes, and the placed flag rises as for a drop.
  Ticks(1);
  EXPECT_EQ(player._lostBlock, held);
  EXPECT_EQ(player.active, nullptr);
  EXPECT_EQ(player.nextActive, comingNext);
  EXPECT_EQ(player._blockTimer, 300);
  EXPECT_EQ(player.lives, 4);
  EXPECT_EQ(player.HasPlacedDomino(), 1);

  Ticks(1);
  EXPECT_EQ(player._lostBlock, nullptr) << "reported for one unbusy tick";
  EXPECT_EQ(player.HasPlacedDomino(), 0);
  EXPECT_EQ(player._blockTimer, 299);
}

TEST_F(PlayerTest, TimeOutWithNoLivesLeftGoesBelowZero) {
  player.lives = 0;
  HandOver();
  Ticks(301);
  // Lives have no floor at zero; a time-out with none left gives −1.
  EXPECT_EQ(player.lives, -1);
  EXPECT_EQ(player._blockTimer, 300);
}

TEST_F(PlayerTest, BusyTickMovesOnlyTheCursorAndClearsThePlacedFlag) {
  HandOver();
  Ticks(300);
  player._isBusy = 1;
  player._lifePause = 0;
  // SetPlacedDomino also restarts the timer, which had run to 0. The 300 seen after the busy ticks
  // therefore shows that they did not count it down.
  player.SetPlacedDomino();
  player._lostBlock = player.nextActive;  // as if a piece had just been lost
  const int life = player.life;

  platform->MoveMouse(100, 70);
  Ticks(5);

  EXPECT_EQ(player.Cursor->X, 100);
  EXPECT_EQ(player.Cursor->Y, 70);
  EXPECT_EQ(player.HasPlacedDomino(), 0);
  EXPECT_EQ(player._blockTimer, 300);
  EXPECT_EQ(player._lifePause, 0);
  EXPECT_EQ(player.life, life);
  EXPECT_NE(player._lostBlock, nullptr);

  player._isBusy = 0;
  Ticks(1);
  EXPECT_EQ(player._blockTimer, 299);
  // The pause was set to 0, so the first unbusy tick drains 15 at once.
  EXPECT_EQ(player.life, life - 15);
  EXPECT_EQ(player._lostBlock, nullptr);
}

TEST_F(PlayerTest, PlacedPieceLeavesTheHandAndTheNextComesFromTheWell) {
  HandOver();
  // Forty ticks bring the timer to 260, so the 300 seen after placing is a restart.
  Ticks(40);
  auto comingNext = player.Well->PreviewPiece(0);
  auto afterThat = player.Well->PreviewPiece(1);
  player.angle = 3;

  player.SetPlacedDomino();
  EXPECT_EQ(player.active, nullptr);
  EXPECT_EQ(player.nextActive, comingNext);
  EXPECT_EQ(player.Well->PreviewPiece(0), afterThat);
  EXPECT_EQ(player._blockTimer, 300);
  EXPECT_EQ(player.angle, 0);
  EXPECT_EQ(player.HasPlacedDomino(), 1);
  EXPECT_EQ(player.lives, 5) << "a drop costs no life";
}

TEST_F(PlayerTest, CreditedCellsAdd) {
  player.CreditDominos(3);
  player.CreditDominos(4);
  EXPECT_EQ(player.Dominos(), 7);
}

}  // namespace
