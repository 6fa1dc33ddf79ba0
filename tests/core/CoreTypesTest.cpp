/*
 * Unit tests for the core value types and the shared domino pair table. They check how TIntPair is
 * built, shown as text, set from floats and swapped, and how IfThen chooses between its values.
 * They check Rotation's offsets, opposites and orientation results, including angles outside 0 to
 * 3. They also check TDomino's defaults, its rotation wrapping, and the global table that
 * BuildDominoPairs fills.
 */
#include <gtest/gtest.h>

#include "Rotation.h"
#include "TDomino.h"
#include "TIntPair.h"

TEST(TIntPair, CreateSetAndText) {
  EXPECT_EQ(TIntPair().ToString(), "(0, 0)");
  EXPECT_EQ(TIntPair::Create(3, -1).ToString(), "(3, -1)");
  EXPECT_EQ(TIntPair::Create(5, 7), (TIntPair{5, 7}));

  TIntPair p;
  p.Set(2.9f, 1);
  EXPECT_EQ(p, (TIntPair{2, 1}));
  // A negative float shows the rounding rule: -2.9 becomes -2.
  p.Set(-2.9f, 1);
  EXPECT_EQ(p.x, -2) << "truncates toward zero, not down";
}

TEST(TIntPair, SwapExchangesBoth) {
  TIntPair a{1, 2}, b{3, 4};
  a.Swap(b);
  EXPECT_EQ(a, (TIntPair{3, 4}));
  EXPECT_EQ(b, (TIntPair{1, 2}));
}

TEST(IfThen, AnyNonZeroConditionPicksA) {
  EXPECT_EQ(IfThen(0, 1.0f, 0.5f), 0.5f);
  EXPECT_EQ(IfThen(-3, 1.0f, 0.5f), 1.0f);
}

TEST(Rotation, OffsetsAndOpposites) {
  struct Case {
    int angle, x, y;
  };
  // The angles -1 and 7 fall outside 0 to 3 and give the offset (0, 0) rather than a wrapped
  // direction.
  for (Case c : {Case{0, 0, -1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, -1, 0}, Case{-1, 0, 0},
                 Case{7, 0, 0}}) {
    EXPECT_EQ(Rotation::XOffset(c.angle), c.x) << c.angle;
    EXPECT_EQ(Rotation::YOffset(c.angle), c.y) << c.angle;
  }
  EXPECT_EQ(Rotation::OppositeOf(0), 2);
  EXPECT_EQ(Rotation::OppositeOf(1), 3);
  EXPECT_EQ(Rotation::OppositeOf(2), 0);
  EXPECT_EQ(Rotation::OppositeOf(3), 1);
  EXPECT_EQ(Rotation::OppositeOf(-1), 1);
  EXPECT_EQ(Rotation::IsOrientationHorizontal(-1), -1);
  EXPECT_EQ(Rotation::IsOrientationHorizontal(3), 1);
  EXPECT_EQ(Rotation::IsOrientationVertical(-2), 1);
  EXPECT_EQ(Rotation::IsOrientationVertical(1), 0);
}

TEST(TDomino, NewPieceDefaults) {
  TDomino d;
  EXPECT_EQ(d.numbers, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(d.colors, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(d.length, 2);
  EXPECT_EQ(d.angle, 0);
}

TEST(TDomino, RotateWrapsIntoZeroToThree) {
  struct Case {
    int from, dir, to;
  };
  // Any sum wraps into 0 to 3, negatives included: 0 turned by -5 gives 3, and 2 turned by 6 gives
  // 0.
  for (Case c : {Case{3, 1, 0}, Case{0, -1, 3}, Case{1, 2, 3}, Case{0, -5, 3}, Case{2, 6, 0},
                 Case{2, 0, 2}}) {
    TDomino d;
    d.angle = c.from;
    d.Rotate(c.dir);
    EXPECT_EQ(d.angle, c.to) << c.from << " turned by " << c.dir;
  }
  TDomino d;
  for (int i = 0; i < 4; ++i) d.Rotate(1);
  EXPECT_EQ(d.angle, 0);
}

TEST(DominoPairs, TableOfTwentySevenPairs) {
  BuildDominoPairs();
  // The pairs x <= y drawn from 1 to 7 number 28, and leaving out (7, 7) gives 27, six of them
  // doubles.
  ASSERT_EQ(DominoPairCount, 27);
  EXPECT_EQ(*DominoPairs[0], (TIntPair{1, 1}));
  EXPECT_EQ(*DominoPairs[6], (TIntPair{1, 7}));
  EXPECT_EQ(*DominoPairs[7], (TIntPair{2, 2}));
  EXPECT_EQ(*DominoPairs[26], (TIntPair{6, 7}));
  // The slot just past the last pair stays empty.
  EXPECT_FALSE(DominoPairs[27].has_value());
  int doubles = 0;
  for (int i = 0; i < DominoPairCount; ++i) {
    const TIntPair& p = *DominoPairs[i];
    EXPECT_LE(p.x, p.y);
    EXPECT_FALSE(p.x == 7 && p.y == 7);
    doubles += p.x == p.y;
  }
  EXPECT_EQ(doubles, 6);
  BuildDominoPairs();
  EXPECT_EQ(DominoPairCount, 27) << "building twice adds nothing";
}
