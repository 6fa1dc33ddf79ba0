/*
 * Steps TGridAnimations through Update and checks slides, poofs and floating scores. The tests
 * cover slide speed and rest on all four angles, poofs that fade in place, the score lifetime and
 * rise, the removal of several expiring scores in one update, and what Reset drops and keeps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TGridAnimations.h"

namespace {
// Float accuracy after a few dozen float steps.
constexpr float Near = 1e-5f;

// Checks that there is exactly one score and returns it, for tests that follow a single score.
TFloatScore& OnlyScore(TGridAnimations& anims) {
  EXPECT_EQ(anims._scores.Count(), 1u);
  return anims._scores.First();
}
}  // namespace

TEST(TGridAnimations, SlideMovesOneCellInFifteenUpdatesThenRests) {
  struct Case {
    int angle;
    float endX, endY;
  };
  // From (2, 3), angle 0 ends one cell up, 1 one cell right, 2 one cell down and 3 one cell left.
  for (Case c : {Case{0, 2, 2}, Case{1, 3, 3}, Case{2, 2, 4}, Case{3, 1, 3}}) {
    TGridAnimations anims;
    anims.AddSlider(2, 5, 2.0f, 3.0f, c.angle);
    TSlideTile& tile = anims._sliders.First();
    EXPECT_EQ(tile.color, 2);
    EXPECT_EQ(tile.number, 5);
    EXPECT_EQ(tile.life, 15.0f);
    // 2/30 is 1/15 of a cell per update, along one axis only, so fifteen updates cover exactly one
    // cell.
    EXPECT_EQ(std::abs(tile.xm) + std::abs(tile.ym), 2.0f / 30.0f) << c.angle;

    for (int k = 1; k <= 15; ++k) {
      anims.Update();
      const float travelled = std::abs(tile.x - 2.0f) + std::abs(tile.y - 3.0f);
      EXPECT_NEAR(travelled, k / 15.0f, Near) << "angle " << c.angle << " update " << k;
    }
    EXPECT_NEAR(tile.x, c.endX, Near) << c.angle;
    EXPECT_NEAR(tile.y, c.endY, Near) << c.angle;

    // After the fifteenth update life is 0. The next update makes it -1 without moving the tile,
    // and forty more lower it to -41 while the position stays put.
    const float restX = tile.x, restY = tile.y;
    anims.Update();
    EXPECT_EQ(tile.life, -1.0f);
    for (int k = 0; k < 40; ++k) anims.Update();
    EXPECT_EQ(tile.x, restX) << "a slide rests on its destination";
    EXPECT_EQ(tile.y, restY);
    EXPECT_EQ(tile.life, -41.0f) << "life goes on falling";
  }
}

TEST(TGridAnimations, PoofFadesInPlaceAndStaysListedUntilReset) {
  TGridAnimations anims;
  anims.AddPoof(6, 7, 4.0f, 1.0f);
  TSlideTile& poof = anims._clears.First();
  // Fifteen updates bring the poof's life to 0. Fourteen more take it to -14, yet it neither moves
  // nor leaves the list.
  for (int k = 0; k < 15; ++k) anims.Update();
  EXPECT_EQ(poof.life, 0.0f);
  for (int k = 0; k < 14; ++k) anims.Update();
  EXPECT_EQ(poof.life, -14.0f);
  EXPECT_EQ(poof.x, 4.0f);
  EXPECT_EQ(poof.y, 1.0f);
  EXPECT_EQ(anims._clears.Count(), 1u);
}

TEST(TGridAnimations, FloatingScoreRisesForSixtyOneUpdatesAndLeavesInTheSixtySecond) {
  TGridAnimations anims;
  anims.AddScore(2, 100, 3.0f, 5.0f);
  TFloatScore& s = OnlyScore(anims);
  EXPECT_EQ(s.combo, 2);
  EXPECT_EQ(s.score, 100);
  EXPECT_EQ(s.x, 3.0f);
  EXPECT_EQ(s.life, TFloatScore::DefaultLife);
  ASSERT_NE(s.link, nullptr);
  EXPECT_EQ(&s.link->Value(), &s) << "the score knows its own link";

  // Sixty-one updates take life from DefaultLife to -1, so DefaultLife is 60. The score rises 0.04
  // a cell per update, 2.44 in all, and is still listed; the sixty-second update removes it.
  for (int k = 0; k < 61; ++k) anims.Update();
  ASSERT_EQ(anims._scores.Count(), 1u);
  EXPECT_EQ(s.life, -1.0f);
  EXPECT_NEAR(s.y, 5.0f - 2.44f, 1e-4f);
  EXPECT_EQ(s.x, 3.0f);
  anims.Update();
  EXPECT_TRUE(anims._scores.IsEmpty());
}

TEST(TGridAnimations, ExpiringScoresDoNotMakeTheUpdateSkipTheNext) {
  TGridAnimations anims;
  anims.AddScore(1, 40, 0.0f, 7.0f);
  anims.AddScore(2, 240, 1.0f, 7.0f);
  anims.Update();
  anims.AddScore(3, 720, 2.0f, 7.0f);
  for (int k = 0; k < 60; ++k) anims.Update();
  // The first two scores have had 61 updates (life -1) and the third only 60 (life 0), so all
  // three are still listed.
  ASSERT_EQ(anims._scores.Count(), 3u);

  // The first two are both below 0 now; the third, one update younger, is not.
  anims.Update();
  ASSERT_EQ(anims._scores.Count(), 1u);
  TFloatScore& last = anims._scores.First();
  EXPECT_EQ(last.combo, 3);
  EXPECT_EQ(last.life, -1.0f) << "the score after two removed ones was still updated";
  anims.Update();
  EXPECT_TRUE(anims._scores.IsEmpty());
}

TEST(TGridAnimations, ResetDropsPoofsAndSlidesButKeepsFloatingScores) {
  TGridAnimations anims;
  anims.AddPoof(0, 3, 1.0f, 1.0f);
  anims.AddSlider(2, 4, 1.0f, 2.0f, 0);
  anims.AddScore(1, 40, 1.0f, 1.0f);
  for (int k = 0; k < 10; ++k) anims.Update();
  // This copy, taken after ten updates, shows that Reset leaves the score's life and height as
  // they were.
  const TFloatScore before = anims._scores.First();

  anims.Reset();
  EXPECT_TRUE(anims._clears.IsEmpty());
  EXPECT_TRUE(anims._sliders.IsEmpty());
  ASSERT_EQ(anims._scores.Count(), 1u);
  EXPECT_EQ(anims._scores.First().life, before.life);
  EXPECT_EQ(anims._scores.First().y, before.y);
}
