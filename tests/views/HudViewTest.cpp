/*
 * Tests THudView, and the TNumberFormatter used for its score. Update moves _scoreToShow toward
 * the player's _score and gives the health and progress TLifeMeters their targets, toward which
 * they ease. Draw only reads that state, so frames drawn while paused change nothing. Draw writes
 * the grouped score, the removed-piece count, one square per life, the two bars below the board
 * and, beside the pointer, the block countdown.
 */
#include <climits>

#include "TGrid.h"
#include "THudView.h"
#include "TNumberFormatter.h"
#include "TPlayer.h"
#include "ViewFixture.h"

TEST(TNumberFormatter, CommaBetweenGroupsOfThreeDigits) {
  const struct {
    int n;
    const char* text;
  } table[] = {{0, "0"},
               {7, "7"},
               {42, "42"},
               {999, "999"},
               {1000, "1,000"},
               {1234, "1,234"},
               {12345, "12,345"},
               {100000, "100,000"},
               {123456, "123,456"},
               {1234567, "1,234,567"},
               {12345678, "12,345,678"},
               {999999999, "999,999,999"},
               {INT_MAX, "2,147,483,647"},
               // Never shown by the game; the sign stays outside the groups.
               {-5, "-5"},
               {-123456, "-123,456"},
               {INT_MIN, "-2,147,483,648"}};
  const TNumberFormatter formatter;
  for (const auto& row : table) EXPECT_EQ(formatter.FormatNumber(row.n), row.text) << row.n;
}

namespace {
class HudViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    BuildDominoPairs();
    player = std::make_unique<TPlayer>();
    grid = std::make_unique<TGrid>();
    hud = std::make_unique<THudView>();
    hud->_player = player.get();
    hud->_grid = grid.get();
  }

  // Reaches a HUD bar's _value and _newValue as a TLifeMeter. The reference dynamic_cast throws
  // std::bad_cast if the bar is another IMeter.
  TLifeMeter& Meter(const std::unique_ptr<IMeter>& meter) {
    return dynamic_cast<TLifeMeter&>(*meter);
  }

  // The texts in the current colour, without their black outline copies.
  std::vector<TDrawCall> Texts() const {
    std::vector<TDrawCall> texts;
    for (const TDrawCall& call : Calls(TDrawCall::Kind::Text)) {
      if (ColorOf(call) != TRgb{0, 0, 0}) texts.push_back(call);
    }
    return texts;
  }

  std::unique_ptr<TPlayer> player;
  std::unique_ptr<TGrid> grid;
  std::unique_ptr<THudView> hud;
};
}  // namespace

TEST_F(HudViewTest, ShownScoreCountsUpAFifthOfTheGapPlusOne) {
  const struct {
    int from, to;
    std::vector<int> shown;
  } table[] = {
      {0, 5, {2, 3, 4, 5, 5}},
      {0, 20, {5, 9, 12, 14, 16, 17, 18, 19, 20, 20}},
      {100, 125, {106, 110, 114, 117, 119, 121, 122, 123, 124, 125}},
      {300, 200, {300, 300}},  // never counts down
  };
  // Each update adds (gap + 5) / 5 in integers and never passes the target. From 0 toward 20 it
  // adds 5, then (15 + 5) / 5 = 4, then 3, and reaches 20 on the ninth update.
  for (const auto& row : table) {
    hud->_scoreToShow = row.from;
    player->_score = row.to;
    for (int expected : row.shown) {
      hud->Update();
      EXPECT_EQ(hud->_scoreToShow, expected) << row.from << " toward " << row.to;
    }
  }
  // A gain of 5000 takes 33 updates to show in full.
  hud->_scoreToShow = 0;
  player->_score = 5000;
  int updates = 0;
  // From 0 the first step is 1001, and later steps shrink toward 1 near the target. That is why
  // 5000 needs 33 updates.
  while (hud->_scoreToShow < 5000) {
    hud->Update();
    ++updates;
  }
  EXPECT_EQ(updates, 33);
}

TEST_F(HudViewTest, ProgressBarTargetIsTheWholePerCentOfTheGoal) {
  const struct {
    int credited, percent;
  } table[] = {{0, 0},   {1, 5},   {7, 35},  {9, 45},   {13, 65},
               {14, 70}, {18, 90}, {19, 95}, {20, 100}, {27, 100}};
  // As the row for 20 cells shows, the goal here is 20 cells, so each credited cell is 5 per cent.
  // 27 cells would be 135 per cent and is held at 100.
  for (const auto& row : table) {
    grid->_level->_dominos = row.credited;
    hud->Update();
    EXPECT_EQ(Meter(hud->_progressMeter)._newValue, row.percent) << row.credited << " cells";
  }
}

TEST_F(HudViewTest, BarsEaseTowardLifeAndProgressEveryUpdate) {
  // Both bars start at 0, with health going toward 50000 and progress toward 100 per cent. Each
  // update closes a tenth of the gap, so health shows 5000 then 9500 and progress 10 then 19.
  grid->_level->_dominos = 20;
  hud->Update();
  EXPECT_FLOAT_EQ(Meter(hud->_healthMeter)._value, 5000);
  EXPECT_FLOAT_EQ(Meter(hud->_progressMeter)._value, 10);
  hud->Update();
  EXPECT_FLOAT_EQ(Meter(hud->_healthMeter)._value, 9500);
  EXPECT_FLOAT_EQ(Meter(hud->_progressMeter)._value, 19);
}

TEST_F(HudViewTest, CountdownShowsWholeSecondsPulsingFromFullToHalfSize) {
  const struct {
    int ticks;
    const char* digit;
    float scale;
  } table[] = {{300, "5", 0.5f},  {299, "4", 0.98347f}, {270, "4", 0.625f}, {241, "4", 0.50014f},
               {240, "4", 0.5f},  {239, "3", 0.98347f}, {60, "1", 0.5f},    {59, "0", 0.98347f},
               {30, "0", 0.625f}, {0, "0", 0.5f}};
  player->Cursor->X = 100;
  player->Cursor->Y = 100;
  // The digit is ticks / 60 in whole seconds, and the scale is 0.5 + 0.5 × (ticks % 60 / 60)². 270
  // ticks leaves 30, which gives 0.5 + 0.5 × 0.25 = 0.625, and a whole second such as 240 gives
  // 0.5.
  for (const auto& row : table) {
    log.clear();
    player->_blockTimer = row.ticks;
    hud->Draw();
    const TDrawCall countdown = Texts().back();
    EXPECT_EQ(countdown.text, row.digit) << row.ticks << " ticks";
    EXPECT_NEAR(countdown.state.scaleX, row.scale, 1e-5) << row.ticks << " ticks";
    EXPECT_EQ(countdown.state.scaleY, countdown.state.scaleX);
    // Its top-left 74 pixels right of and below the pointer; it grows from there.
    EXPECT_EQ(countdown.x, 174);
    EXPECT_EQ(countdown.y, 174);
    EXPECT_EQ(ColorOf(countdown), (TRgb{255, 255, 255}));
  }
  EXPECT_EQ(CurrentDrawState().scaleX, 1.0f) << "whatever the countdown's scale was";
  EXPECT_EQ(CurrentDrawState().scaleY, 1.0f);
}

TEST_F(HudViewTest, ScoreRemovedCountAndBarsStandBelowTheBoard) {
  hud->_scoreToShow = 1234567;
  player->_dominos = 1234;
  player->life = 25000;
  SetScale(0.84375f, 0.84375f);  // as the player view leaves it
  hud->Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "Score: 1,234,567");
  // The score text is at scale 1 even though 0.84375 was set before Draw.
  EXPECT_EQ(texts[0].x, 20);
  EXPECT_EQ(texts[0].y, 432);
  EXPECT_EQ(texts[0].state.scaleX, 1.0f);
  EXPECT_EQ(texts[1].text, "1234") << "no label, no grouping";
  EXPECT_EQ(texts[1].x, 400);
  EXPECT_EQ(texts[1].y, 432);
  for (const TDrawCall& text : texts) EXPECT_EQ(ColorOf(text), (TRgb{255, 255, 255}));

  const auto rects = Calls(TDrawCall::Kind::Rect);
  const auto fills = Calls(TDrawCall::Kind::ImageRect);
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_GE(rects.size(), 2u);
  // Each bar's dark frame lies one unit outside its fill: the frame is at (9, 505) and 402 wide,
  // the fill starts at y 506, and the second bar is 25 lower.
  EXPECT_EQ(rects[0].x, 9);
  EXPECT_EQ(rects[0].y, 505);
  EXPECT_EQ(rects[0].width, 402);
  EXPECT_EQ(rects[1].x, 9);
  EXPECT_EQ(rects[1].y, 530);
  EXPECT_EQ(fills[0].y, 506);
  EXPECT_EQ(fills[1].y, 531);
  EXPECT_EQ(fills[0].state.scaleX, 1.0f);
  // Nothing shown yet: the bars start empty and fill over their first updates.
  EXPECT_EQ(fills[0].width, 0);
  // The second fill is grey, whatever share it shows.
  EXPECT_EQ(ColorOf(fills[1]), (TRgb{192, 192, 192}));
}

TEST_F(HudViewTest, OneWhiteSquarePerLife) {
  const struct {
    int lives;
    std::vector<float> lefts;
  } table[] = {{5, {30, 40, 50, 60, 70}}, {1, {30}}, {0, {}}, {-2, {}}};
  for (const auto& row : table) {
    log.clear();
    player->lives = row.lives;
    hud->Draw();
    std::vector<TDrawCall> squares;
    for (const TDrawCall& rect : Calls(TDrawCall::Kind::Rect)) {
      // Life squares are told from the bars' frames by their width of 8.
      if (rect.width == 8) squares.push_back(rect);
    }
    ASSERT_EQ(squares.size(), row.lefts.size()) << row.lives << " lives";
    for (size_t i = 0; i < squares.size(); ++i) {
      EXPECT_EQ(squares[i].x, row.lefts[i]);
      EXPECT_EQ(squares[i].y, 486);
      EXPECT_EQ(squares[i].height, 8);
      EXPECT_EQ(ColorOf(squares[i]), (TRgb{255, 255, 255}));
    }
  }
  // On screen the squares lie 2 pixels apart.
  Cls();
  player->lives = 5;
  hud->Draw();
  // The squares are 8 wide and start every 10 units, so the first covers 30 to 37 and leaves 38
  // and 39 in the clear colour.
  EXPECT_EQ(Pixel(32 + 30, 32 + 486), (TRgb{255, 255, 255}));
  EXPECT_EQ(Pixel(32 + 37, 32 + 493), (TRgb{255, 255, 255}));
  EXPECT_EQ(Pixel(32 + 38, 32 + 490), (TRgb{25, 50, 100}));
}

TEST_F(HudViewTest, PausedDisplayResumesWhereItStopped) {
  player->_score = 5000;
  hud->Update();
  hud->Update();
  const int shown = hud->_scoreToShow;
  const float life = Meter(hud->_healthMeter)._value;
  for (int frame = 0; frame < 10; ++frame) hud->Draw();  // paused: frames but no updates
  EXPECT_EQ(hud->_scoreToShow, shown);
  hud->Update();
  // After the pause, the step is the same formula applied to the shown values the ten draws left
  // untouched.
  EXPECT_EQ(hud->_scoreToShow, shown + (5000 - shown + 5) / 5);
  EXPECT_FLOAT_EQ(Meter(hud->_healthMeter)._value, life + (50000 - life) / 10);
}
