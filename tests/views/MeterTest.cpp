/*
 * Tests TLifeMeter and its two colour policies. A policy sets the current colour for a value and a
 * maximum. The meter keeps a shown _value that each Update moves a tenth of the way toward the
 * target given by SetValue. Draw paints a dark frame, then the MeterImage picture stretched to
 * _value / maximum of 400 units and tinted by the policy. Without MeterImage the fill is a plain
 * rectangle; meters made while MeterImage is null load it, and later meters share it.
 */
#include "TLifeMeter.h"
#include "ViewFixture.h"

using MeterTest = ViewTest;

TEST_F(MeterTest, HealthColoursByBandWithTheBoundsFallingLow) {
  const struct {
    float value;
    TRgb color;
  } table[] = {{50000, {0, 192, 0}},   {30001, {0, 192, 0}}, {30000, {192, 192, 0}},
               {15001, {192, 192, 0}}, {15000, {192, 0, 0}}, {0, {192, 0, 0}}};
  // Above 0.6 of the maximum is green, above 0.3 yellow, otherwise red. 30000 of 50000 is exactly
  // 0.6 and so yellow.
  const HealthMeterColorPolicy policy;
  for (const auto& row : table) {
    policy.SetColorForValue(row.value, 50000);
    EXPECT_EQ(CurrentColor(), row.color) << row.value;
  }
  // Exactly at a bound (0.6f and 0.3f times 2^24 are whole numbers): the lower band.
  policy.SetColorForValue(10066330, 16777216);
  EXPECT_EQ(CurrentColor(), (TRgb{192, 192, 0}));
  policy.SetColorForValue(5033165, 16777216);
  EXPECT_EQ(CurrentColor(), (TRgb{192, 0, 0}));
}

TEST_F(MeterTest, ConstantPolicyGivesItsColourForEveryValue) {
  ConstantColorPolicy policy;
  SetColor(1, 2, 3);
  // SetColor returns the policy itself so calls can chain, and it only stores the colour.
  EXPECT_EQ(&policy.SetColor(192, 192, 192), &policy);
  EXPECT_EQ(CurrentColor(), (TRgb{1, 2, 3})) << "storing a colour does not draw with it";
  for (float value : {0.0f, 37.0f, 100.0f}) {
    SetColor(1, 2, 3);
    policy.SetColorForValue(value, 100);
    EXPECT_EQ(CurrentColor(), (TRgb{192, 192, 192})) << value;
  }
}

TEST_F(MeterTest, ShownValueEasesATenthOfTheWayNeverPast) {
  const struct {
    float shown, target;
    std::vector<float> after;
  } table[] = {
      {0, 50000, {5000, 9500, 13550}},
      {50000, 49985, {49998.5f, 49997.15f}},
      {100, 100, {100, 100}},
      {40, 0, {36, 32.4f}},
  };
  // Each Update adds a tenth of the remaining gap. 0 toward 50000 gives 5000, then 5000 + 4500,
  // then 9500 + 4050 = 13550; going down, 40 toward 0 gives 36.
  for (const auto& row : table) {
    TLifeMeter meter;
    meter._value = row.shown;
    meter.SetValue(static_cast<int>(row.target));
    EXPECT_EQ(meter._value, row.shown) << "SetValue only sets the target";
    for (float expected : row.after) {
      meter.Update();
      EXPECT_FLOAT_EQ(meter._value, expected) << row.shown << " toward " << row.target;
    }
  }
  // A target close by is met exactly rather than overshot.
  TLifeMeter meter;
  meter.SetValue(3);
  for (int i = 0; i < 500; ++i) {
    meter.Update();
    ASSERT_LE(meter._value, 3.0f);
  }
  // Within 1 % of the distance after 44 updates.
  TLifeMeter far;
  far.SetValue(50000);
  // 0.9 to the 44th is about 0.0097, so under 1 % of the 50000 remains; after 43 updates about
  // 0.0108 would remain.
  for (int i = 0; i < 44; ++i) far.Update();
  EXPECT_GT(far._value, 49500);
  EXPECT_LT(far._value, 50000);
}

TEST_F(MeterTest, SetMaximumRescalesTheFillOnly) {
  TLifeMeter meter;
  meter.SetMaximum(100);
  meter.SetValue(50);
  meter.Update();
  // Shrinking the maximum to 20 leaves both the shown 5 and the target 50. Only the drawn share
  // changes, from 5 / 100 to 5 / 20.
  meter.SetMaximum(20);
  EXPECT_EQ(meter._value, 5.0f);
  EXPECT_EQ(meter._newValue, 50.0f);
  // SetValues takes the target first and the maximum second.
  meter.SetValues(10, 40);
  EXPECT_EQ(meter._newValue, 10.0f);
  EXPECT_EQ(meter._maximum, 40.0f);
}

TEST_F(MeterTest, DrawsADarkFrameAndThePictureStretchedToTheShownShare) {
  const struct {
    float shown;
    float fill;
    TRgb color;
  } table[] = {{0, 0, {192, 0, 0}}, {25000, 200, {192, 192, 0}}, {50000, 400, {0, 192, 0}}};
  // The fill width is _value / 50000 × 400, so 25000 gives 200. Exactly half the maximum falls in
  // the yellow band.
  for (const auto& row : table) {
    log.clear();
    TLifeMeter meter;
    meter.SetMaximum(50000);
    meter.x = 10;
    meter.y = 506;
    meter._value = row.shown;
    meter.Draw();
    ASSERT_EQ(log.size(), 2u);
    // The frame is one unit outside the fill on every side: at (x - 1, y - 1) and 402 by 18,
    // around the 400 by 16 fill.
    const TDrawCall& frame = log[0];
    EXPECT_EQ(frame.kind, TDrawCall::Kind::Rect);
    EXPECT_EQ(frame.x, 9);
    EXPECT_EQ(frame.y, 505);
    EXPECT_EQ(frame.width, 402);
    EXPECT_EQ(frame.height, 18);
    EXPECT_EQ(ColorOf(frame), (TRgb{32, 32, 32}));
    const TDrawCall& fill = log[1];
    EXPECT_EQ(fill.kind, TDrawCall::Kind::ImageRect);
    EXPECT_EQ(fill.image, MeterImage.get());
    EXPECT_EQ(fill.x, 10);
    EXPECT_EQ(fill.y, 506);
    EXPECT_FLOAT_EQ(fill.width, row.fill) << row.shown;
    EXPECT_EQ(fill.height, 16);
    EXPECT_EQ(ColorOf(fill), row.color) << row.shown;
    EXPECT_EQ(CurrentColor(), row.color) << "the colour is left at the policy's, not the frame's";
  }
}

TEST_F(MeterTest, FillIsTintedOnScreenUnderTheCallersScaleAndAlpha) {
  TLifeMeter meter;
  meter.SetMaximum(100);
  meter._value = 50;
  meter.x = 10;
  meter.y = 100;
  // The fill is drawn under the caller's scale and alpha, which the meter does not reset.
  SetScale(0.5f, 0.5f);
  SetAlpha(0.25f);
  meter.Draw();
  EXPECT_EQ(log[1].state.scaleX, 0.5f);
  EXPECT_EQ(log[1].state.alpha, 0.25f);
  SetScale(1, 1);
  SetAlpha(1);
  meter.Draw();
  // (32 + 10, 32 + 100) is the fill's top-left corner on screen; half of 400 is filled.
  EXPECT_EQ(Pixel(42 + 5, 132 + 8), (TRgb{192, 192, 0}));
  EXPECT_EQ(Pixel(42 + 199, 132 + 8), (TRgb{192, 192, 0}));
  // Beyond the 200 filled units the frame's dark grey shows, because the frame spans the full
  // width.
  EXPECT_EQ(Pixel(42 + 201, 132 + 8), (TRgb{32, 32, 32}));
  EXPECT_EQ(Pixel(41, 131), (TRgb{32, 32, 32}));
}

TEST_F(MeterTest, WithoutThePictureTheFillIsAPlainRectangle) {
  MeterImage = nullptr;
  TLifeMeter meter;
  MeterImage = nullptr;  // as after a failed load
  auto policy = std::make_shared<ConstantColorPolicy>();
  policy->SetColor(9, 99, 199);
  // SetColorPolicy returns the meter so SetMaximum can follow. 75 of 100 gives a 300-wide
  // rectangle in the policy's colour.
  meter.SetColorPolicy(policy).SetMaximum(100);
  meter._value = 75;
  meter.x = 10;
  meter.y = 100;
  meter.Draw();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].kind, TDrawCall::Kind::Rect);
  EXPECT_EQ(log[1].width, 300);
  EXPECT_EQ(log[1].height, 16);
  EXPECT_EQ(Pixel(42 + 150, 132 + 8), (TRgb{9, 99, 199}));
}

TEST_F(MeterTest, PictureIsLoadedOnceAndShared) {
  MeterImage = nullptr;
  TLifeMeter first;
  ASSERT_NE(MeterImage, nullptr) << "Resources/Meter.png in the game's folder";
  const TImage* loaded = MeterImage.get();
  TLifeMeter second;
  EXPECT_EQ(MeterImage.get(), loaded);
  first.SetMaximum(10);
  second.SetMaximum(10);
  first.Draw();
  second.Draw();
  // Each Draw logs its frame and then its fill, so entries 1 and 3 are the two meters' fills.
  EXPECT_EQ(log[1].image, loaded);
  EXPECT_EQ(log[3].image, loaded);
}
