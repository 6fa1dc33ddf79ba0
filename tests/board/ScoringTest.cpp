/*
 * Pins the scoring formulas and the level and colour rules with plain tables. It covers
 * ScoreForMove by cells removed and combo, the older rule and Triangulate, how TNormalLevel turns
 * credited cells into progress and a win, and which colours TileTraits treats as transitive,
 * matchable or infectable.
 */
#include <gtest/gtest.h>

#include "Scoring.h"
#include "TNormalLevel.h"
#include "TileTraits.h"

TEST(Scoring, ScoreForMoveTable) {
  // Rows: removed 1 to 6; columns: combo 1 to 4.
  const int table[6][4] = {{20, 160, 360, 640},    {40, 240, 540, 960},    {80, 320, 720, 1280},
                           {120, 480, 1080, 1920}, {160, 640, 1440, 2560}, {200, 800, 1800, 3200}};
  for (int removed = 1; removed <= 6; ++removed) {
    for (int combo = 1; combo <= 4; ++combo) {
      EXPECT_EQ(Scoring::ScoreForMove(removed, combo), table[removed - 1][combo - 1])
          << removed << " removed at combo " << combo;
    }
  }
}

TEST(Scoring, OldRuleAndTriangulate) {
  // The old rule agrees at combos 1 and 2 but gives 480 at combo 3, where ScoreForMove gives 540,
  // and it is the larger one at combo 5.
  EXPECT_EQ(Scoring::ScoreForMoveOld(2, 1), 40);
  EXPECT_EQ(Scoring::ScoreForMoveOld(2, 2), 240);
  EXPECT_EQ(Scoring::ScoreForMoveOld(2, 3), 480);
  EXPECT_EQ(Scoring::ScoreForMoveOld(3, 4), 1280);
  EXPECT_GT(Scoring::ScoreForMoveOld(2, 5), Scoring::ScoreForMove(2, 5));
  // 4 gives 1 + 2 + 3 + 4 = 10, while 0 and -3 give 0 and 3.
  EXPECT_EQ(Scoring::Triangulate(4), 10);
  EXPECT_EQ(Scoring::Triangulate(0), 0);
  EXPECT_EQ(Scoring::Triangulate(-3), 3);
}

TEST(TNormalLevel, ProgressCountsTowardTheGoalAndStopsAtOne) {
  TNormalLevel level;
  level._needed = 20;
  EXPECT_EQ(level.Progress(), 0.0);
  EXPECT_EQ(level.IsWon(), 0);
  // Score and combo notices leave the cell count alone.
  level.CreditDominos(7);
  level.CreditScore(5000);
  level.NotifyCombo(9);
  EXPECT_EQ(level._dominos, 7) << "only cells count toward the goal";
  level.CreditDominos(13);
  // 20 of 20 cells gives progress 1 and a win, and 25 cells still read 1.
  EXPECT_EQ(level.Progress(), 1.0);
  EXPECT_EQ(level.IsWon(), 1);
  level.CreditDominos(5);
  EXPECT_EQ(level._dominos, 25);
  EXPECT_EQ(level.Progress(), 1.0);
}

TEST(TNormalLevel, PercentageIsExactForEveryCount) {
  // The display truncates progress x 100; a float quotient would give one less
  // for 7, 9, 13, 14, 18 and 19 cells.
  for (int cells = 0; cells <= 20; ++cells) {
    TNormalLevel level;
    level._needed = 20;
    level.CreditDominos(cells);
    // Exact multiples of 5, so 7 cells must read 35.
    EXPECT_EQ(static_cast<int>(level.Progress() * 100), cells * 5) << cells << " cells";
  }
}

TEST(TileTraits, PredicatesOverEveryColour) {
  struct Case {
    int color, transitive, matchable, initialInfectable, infectable;
  };
  // Of colours 0 to 6, only 3 is not matchable, only 5 can't be infected, and only 5 and 6 are
  // transitive.
  const Case cases[] = {
      {0, 0, 1, 1, 1}, {1, 0, 1, 1, 1}, {2, 0, 1, 1, 1}, {3, 0, 0, 1, 1},
      {4, 0, 1, 1, 1}, {5, 1, 1, 0, 0}, {6, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileTraits::IsTransitiveColor(c.color), c.transitive) << c.color;
    EXPECT_EQ(TileTraits::IsMatchableColor(c.color), c.matchable) << c.color;
    EXPECT_EQ(TileTraits::IsInitialInfectableColor(c.color), c.initialInfectable) << c.color;
    EXPECT_EQ(TileTraits::IsInfectableColor(c.color), c.infectable) << c.color;
  }
  // Value 0 is empty; value 7, the joker, is not.
  EXPECT_EQ(TileTraits::IsEmptyValue(0), 1);
  EXPECT_EQ(TileTraits::IsEmptyValue(7), 0);
}
