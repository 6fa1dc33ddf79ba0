/*
 * Checks what TGridView::Draw sends to the fixture's recording canvas and, through Pixel, what
 * reaches the screen. Each test fills cells of a TGrid or queues poofs, slides and floating scores
 * in its TGridAnimations, draws once and inspects the logged calls. The board rectangle comes
 * first, then the cells column by column in mask mode (blend 1), then the animations with blend 3.
 * Cell (x, y) is drawn at (54x, 54y). The tests also fix the drawing state the view leaves for the
 * views drawn after it.
 */
#include "TGrid.h"
#include "TGridView.h"
#include "ViewFixture.h"

namespace {
constexpr TRgb BoardBlue{0, 32, 64};
// The colour Pixel reads outside the board, where the view draws nothing.
constexpr TRgb Window{25, 50, 100};

class GridViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The view is bound to this fixture's grid and tile renderer before each test, so tests only
    // change cells or animations.
    view.Create(&grid, &dominoView);
  }

  // Writes one cell straight into the grid's arrays. An angle of -1 is a half with no partner,
  // which is drawn with background frame 6.
  void Fill(int x, int y, int value, int angle, int color) {
    grid._values[x][y] = value;
    grid._angles[x][y] = angle;
    grid._colors[x][y] = color;
  }

  TGridAnimations& Anims() { return *grid._gridAnims; }

  // The text drawn in the current colour: the last of an outlined string's five calls.
  std::vector<TDrawCall> Texts() const {
    std::vector<TDrawCall> texts;
    for (const TDrawCall& call : Calls(TDrawCall::Kind::Text)) {
      if (ColorOf(call) != TRgb{0, 0, 0}) texts.push_back(call);
    }
    return texts;
  }

  TGrid grid;
  TDominoView dominoView;
  TGridView view;
};
}  // namespace

TEST_F(GridViewTest, EmptyBoardIsOneDarkSquare) {
  view.Draw();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, TDrawCall::Kind::Rect);
  EXPECT_EQ(log[0].x, 0);
  EXPECT_EQ(log[0].y, 0);
  // 432 is 8 cells of 54. The board is drawn at scale 1, although the tiles later use 0.84375.
  EXPECT_EQ(log[0].width, 432);
  EXPECT_EQ(log[0].height, 432);
  EXPECT_EQ(ColorOf(log[0]), BoardBlue);
  EXPECT_EQ(log[0].state.scaleX, 1.0f);
  EXPECT_EQ(log[0].state.alpha, 1.0f);
}

TEST_F(GridViewTest, BackgroundCoversExactlyTheBoard) {
  view.Draw();
  EXPECT_EQ(Pixel(32, 32), BoardBlue);
  EXPECT_EQ(Pixel(32 + 431, 32 + 431), BoardBlue);
  EXPECT_EQ(Pixel(32 + 432, 32 + 200), Window);
  EXPECT_EQ(Pixel(32 + 200, 32 + 432), Window);
  EXPECT_EQ(Pixel(31, 31), Window);
}

TEST_F(GridViewTest, TilesInBoardOrderInMaskModeThenAnimationsBlended) {
  Fill(1, 0, 4, 2, 0);
  Fill(1, 1, 5, 0, 1);
  Fill(0, 6, 7, -1, 3);
  Fill(2, 5, 3, -1, 2);
  Anims().AddPoof(0, 2, 4, 4);
  Anims().AddSlider(2, 6, 6, 6, 1);
  view.Draw();

  struct Expected {
    float x, y;
    int frame;
    int blend;
  };
  // The background frame is 7 plus the angle, or 6 for angle -1, and the face frame is the value
  // minus 1. Cell (1, 0), with value 4 and angle 2, gives frames 9 and 3; value 7 gets no face.
  const Expected expected[] = {
      {0, 324, 6, 1},                    // column 0 first: the joker at (0, 6), no face
      {54, 0, 9, 1},    {54, 0, 3, 1},   // (1, 0) before (1, 1)
      {54, 54, 7, 1},   {54, 54, 4, 1},  //
      {108, 270, 6, 1}, {108, 270, 2, 1},
      {216, 216, 6, 3}, {216, 216, 1, 3},  // the poof, a single tile whatever the cell was
      {324, 324, 6, 3}, {324, 324, 5, 3},  // the slide
  };
  const auto images = Calls(TDrawCall::Kind::Image);
  ASSERT_EQ(images.size(), std::size(expected));
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].x, expected[i].x) << "image " << i;
    EXPECT_EQ(images[i].y, expected[i].y) << "image " << i;
    EXPECT_EQ(images[i].frame, expected[i].frame) << "image " << i;
    EXPECT_EQ(images[i].state.blend, expected[i].blend) << "image " << i;
    EXPECT_EQ(images[i].state.scaleX, 0.84375f) << "image " << i;
  }
  EXPECT_EQ(log.front().kind, TDrawCall::Kind::Rect) << "the background lies under everything";
}

TEST_F(GridViewTest, CellWhoseSlideIsRunningIsLeftToItsSlide) {
  Fill(2, 5, 3, -1, 2);
  grid._isNew[2][5] = 1;
  Anims().AddSlider(2, 3, 1, 5, 1);
  // With x at 1.5 the slide is drawn at 1.5 × 54 = 81. An image at 108 would therefore be the cell
  // flagged in _isNew, which must not appear.
  Anims()._sliders.First().x = 1.5f;
  view.Draw();
  const auto images = Calls(TDrawCall::Kind::Image);
  ASSERT_EQ(images.size(), 2u) << "only the slide, not the cell";
  EXPECT_EQ(images[0].x, 81);
  EXPECT_EQ(images[0].y, 270);
  EXPECT_EQ(images[0].state.alpha, 1.0f);
}

TEST_F(GridViewTest, PoofFadesWithItsLife) {
  // Opacity is the poof's life over 15, held at 0 for spent or negative lives, so 7.5 gives 0.5.
  // Each poof and slide draws a background and a face, so image 2 is the slide's background.
  const struct {
    float life, alpha;
  } cases[] = {{15, 1.0f}, {14, 14 / 15.0f}, {7.5f, 0.5f}, {0, 0.0f}, {-3, 0.0f}};
  for (const auto& c : cases) {
    Anims().Reset();
    log.clear();
    Anims().AddPoof(0, 1, 3, 3);
    Anims()._clears.First().life = c.life;
    Anims().AddSlider(0, 2, 5, 5, 0);
    view.Draw();
    const auto images = Calls(TDrawCall::Kind::Image);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_FLOAT_EQ(images[0].state.alpha, c.alpha) << "life " << c.life;
    EXPECT_EQ(images[2].state.alpha, 1.0f) << "slides are drawn at full opacity";
  }
}

TEST_F(GridViewTest, FloatingScoreShowsComboAboveItsPointsAtFourFifths) {
  // Combo 3 with 1500 points at cell (2, 4). The combo text sits at the cell corner (108, 216) and
  // the points 16 right and 32 down, at scale 0.8.
  Anims().AddScore(3, 1500, 2, 4);
  Anims().AddScore(0, 40, 5, 1);
  view.Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u) << "combo 0 shows its points alone";
  EXPECT_EQ(texts[0].text, "3x Combo");
  EXPECT_EQ(texts[0].x, 108);
  EXPECT_EQ(texts[0].y, 216);
  EXPECT_EQ(texts[0].state.scaleX, 1.0f);
  EXPECT_EQ(texts[1].text, "1500");
  EXPECT_EQ(texts[1].x, 124);
  EXPECT_EQ(texts[1].y, 248);
  EXPECT_EQ(texts[1].state.scaleX, 0.8f);
  EXPECT_EQ(texts[2].text, "40");
  EXPECT_EQ(texts[2].x, 270 + 16);
  EXPECT_EQ(texts[2].y, 54 + 32);
  for (const TDrawCall& text : texts) {
    EXPECT_EQ(ColorOf(text), (TRgb{255, 255, 255}));
    EXPECT_EQ(text.state.alpha, 1.0f);
    EXPECT_EQ(text.state.blend, 3);
  }
  // Three texts, each drawn five times with its black copies, give 15 calls.
  EXPECT_EQ(Calls(TDrawCall::Kind::Text).size(), 15u) << "every text has its outline";
}

TEST_F(GridViewTest, TextPositionsAreTruncatedTowardZero) {
  // Risen just above row 0: -0.54 pixels is drawn at 0, not -1.
  Anims().AddScore(1, 40, 0.33f, -0.01f);
  view.Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, 17);  // 17.82
  EXPECT_EQ(texts[0].y, 0);
  EXPECT_EQ(texts[1].x, 33);  // 33.82
  EXPECT_EQ(texts[1].y, 31);  // 31.46
}

TEST_F(GridViewTest, LeavesTheStateTheNextViewsRelyOn) {
  Fill(0, 0, 1, -1, 0);
  Anims().AddPoof(0, 1, 3, 3);
  Anims()._clears.First().life = 3;
  Anims().AddScore(2, 240, 3, 3);
  view.Draw();
  // Although a fading poof and a scaled score were just drawn, blend 3, unit scale, full alpha and
  // white must be what remains.
  const TDrawState state = CurrentDrawState();
  EXPECT_EQ(state.blend, 3);
  EXPECT_EQ(state.scaleX, 1.0f);
  EXPECT_EQ(state.scaleY, 1.0f);
  EXPECT_EQ(state.alpha, 1.0f);
  EXPECT_EQ(CurrentColor(), (TRgb{255, 255, 255}));
}

TEST_F(GridViewTest, SetPositionChangesNothingOnScreen) {
  Fill(3, 3, 2, 1, 0);
  Fill(4, 3, 2, 3, 1);
  view.Draw();
  const auto before = log;
  log.clear();
  view.SetPosition(100, 100);
  view.Draw();
  // The redraw must match the first one call for call, so SetPosition feeds nothing into the
  // positions Draw uses.
  ASSERT_EQ(log.size(), before.size());
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].x, before[i].x);
    EXPECT_EQ(log[i].y, before[i].y);
  }
}

TEST_F(GridViewTest, BoardTilesHaveHardEdgesWhilePoofsBlend) {
  // A tile of the board at (2, 5) and a poof at half life at (5, 5), both the
  // first half of a piece, (120, 90, 40), over the board's blue.
  Fill(2, 5, 1, -1, 0);
  // At life 7.5 the poof is half opaque. Its tint over BoardBlue is (60, 61, 52), half of (120 +
  // 0, 90 + 32, 40 + 64).
  Anims().AddPoof(0, 1, 5, 5);
  Anims()._clears.First().life = 7.5f;
  view.Draw();

  // Near the top-left of the cell: the background part of the art, no face.
  EXPECT_EQ(Pixel(32 + 108 + 12, 32 + 270 + 12), (TRgb{120, 90, 40}));
  EXPECT_TRUE(Near(Pixel(32 + 270 + 12, 32 + 270 + 12), TRgb{60, 61, 52}, 2))
      << "half the tint over half the board";

  // Across the tile's soft art edge, mask mode leaves either the board or the
  // tint; alpha blending leaves the shades in between.
  int tileShades = 0, poofShades = 0;
  // Walks the tile's middle row and a row through the poof, counting colours other than the pure
  // ones they may show.
  for (int d = 0; d < 54; ++d) {
    const TRgb tile = Pixel(32 + 108 + d, 32 + 270 + 27);
    if (tile != BoardBlue && tile != TRgb{120, 90, 40} && tile != TRgb{255, 255, 255}) ++tileShades;
    const TRgb poof = Pixel(32 + 270 + d, 32 + 270 + 12);
    if (poof != BoardBlue && !Near(poof, TRgb{60, 61, 52}, 2)) ++poofShades;
  }
  EXPECT_EQ(tileShades, 0);
  EXPECT_GT(poofShades, 0);
}
