#include <optional>

#include "SoundLog.h"
#include "TDomino.h"
#include "TPlayer.h"
#include "TPlayerView.h"
#include "ViewFixture.h"

namespace {
struct TPoint {
  float x, y;
};

// The pointer at drawing position (300, 200): the piece in hand is drawn from
// (273, 173), and the cell under the pointer is (5, 3), at (270, 162).
constexpr int PointerX = 300;
constexpr int PointerY = 200;
constexpr TPoint Hand{273, 173};
constexpr TPoint Cell{270, 162};

void ExpectAt(const TDrawCall& call, TPoint at, const std::string& what) {
  EXPECT_NEAR(call.x, at.x, 1e-3) << what;
  EXPECT_NEAR(call.y, at.y, 1e-3) << what;
}

class PlayerViewTest : public ViewTest {
 protected:
  enum class TMove { None, HandOver, Drop, TimeOut };

  void SetUp() override {
    ViewTest::SetUp();
    BuildDominoPairs();
    player = std::make_unique<TPlayer>();
    auto cursor = std::make_unique<TMouseCursor>();
    cursor->SetOffset(32, 32);
    player->Cursor = std::move(cursor);
    view = TPlayerView::Create(player.get(), &dominoView);
    MovePointer(PointerX, PointerY);
  }

  void MovePointer(int x, int y) { platform->MoveMouse(32 + x, 32 + y); }

  // One tick as the game runs it: the player, then the piece control, then the view.
  void Tick(TMove move = TMove::None) {
    if (move == TMove::TimeOut) player->_blockTimer = 0;
    player->Update();
    if (move == TMove::HandOver) player->active = player->nextActive;
    if (move == TMove::Drop) player->SetPlacedDomino();
    view->Update();
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  // The halves drawn, in order: the background of each (a joker has no face,
  // so halves are told apart by their backgrounds, frames 6 to 10) with the
  // face drawn over it, if any. A piece is two halves, first half first.
  struct THalf {
    TDrawCall background;
    int face = -1;
  };

  std::vector<THalf> Halves() const {
    std::vector<THalf> halves;
    for (const TDrawCall& call : Calls(TDrawCall::Kind::Image)) {
      if (call.frame >= TDominoView::NoAngleFrame) {
        halves.push_back({call});
      } else if (!halves.empty()) {
        halves.back().face = call.frame;
      }
    }
    return halves;
  }

  std::vector<THalf> DrawFrame() {
    log.clear();
    view->Draw();
    return Halves();
  }

  // The glide: between pieces it is drawn after the lost pieces and the
  // incoming piece and before the three previews, at full opacity.
  std::optional<TPoint> GlideDrawn() {
    const auto halves = DrawFrame();
    const size_t glide = 2 * view->_lostDominos->_list.Count() + 2;
    if (halves.size() != glide + 2 + 6) return std::nullopt;
    EXPECT_EQ(halves[glide].background.state.alpha, 1.0f);
    return TPoint{halves[glide].background.x, halves[glide].background.y};
  }

  std::unique_ptr<TPlayer> player;
  TDominoView dominoView;
  std::unique_ptr<TPlayerView> view;
  TSoundLog sounds;
};

}  // namespace

TEST_F(PlayerViewTest, WellSlidesUpFourPixelsATickFromOneSlotBelowItsRest) {
  Tick(TMove::HandOver);
  Ticks(5);
  Tick(TMove::Drop);  // P
  const struct {
    int afterP;
    float wellTop;
  } table[] = {{0, 119}, {1, 115}, {2, 111}, {27, 11}, {28, 7}, {29, 3}, {30, 0}, {31, 0}, {45, 0}};
  int ticksAfterP = 0;
  for (const auto& row : table) {
    Ticks(row.afterP - ticksAfterP);
    ticksAfterP = row.afterP;
    log.clear();
    view->DrawPreviews();
    const auto halves = Halves();
    ASSERT_EQ(halves.size(), 6u);
    for (int i = 0; i < 3; ++i) {
      ExpectAt(halves[2 * i].background, {650, 74 + 123.0f * i + row.wellTop},
               "preview " + std::to_string(i) + " after P + " + std::to_string(row.afterP));
    }
  }
}

TEST_F(PlayerViewTest, GlideLeadsFromTheHandToTheCellInThreeTicks) {
  Tick(TMove::HandOver);
  Ticks(3);
  Tick(TMove::Drop);  // P
  const std::optional<TPoint> table[] = {
      TPoint{Hand.x, Hand.y},
      TPoint{Hand.x + (Cell.x - Hand.x) / 3, Hand.y + (Cell.y - Hand.y) / 3},
      TPoint{Hand.x + 2 * (Cell.x - Hand.x) / 3, Hand.y + 2 * (Cell.y - Hand.y) / 3},
      std::nullopt,  // never drawn on the cell, where the board now shows the piece
      std::nullopt,
  };
  for (size_t k = 0; k < std::size(table); ++k) {
    if (k > 0) Tick();
    const auto glide = GlideDrawn();
    ASSERT_EQ(glide.has_value(), table[k].has_value()) << "after P + " << k;
    if (glide) {
      EXPECT_NEAR(glide->x, table[k]->x, 1e-3) << "after P + " << k;
      EXPECT_NEAR(glide->y, table[k]->y, 1e-3) << "after P + " << k;
    }
  }
}

TEST_F(PlayerViewTest, PieceInHandFadesInAndRestartsAtHalfAfterEachDrop) {
  player->_isValidPlay = 1;
  // Tick 1 hands the first piece over; a drop on tick 20; the next piece
  // comes to hand 31 ticks later, on tick 51.
  const struct {
    int tick;
    std::optional<float> alpha;
  } table[] = {{1, 0.1f}, {2, 0.2f},  {9, 0.9f},  {10, 1.0f}, {11, 1.0f}, {19, 1.0f}, {20, {}},
               {50, {}},  {51, 0.5f}, {52, 0.6f}, {55, 0.9f}, {56, 1.0f}, {70, 1.0f}};
  int tick = 0;
  for (const auto& row : table) {
    while (tick < row.tick) {
      ++tick;
      Tick(tick == 1 || tick == 51 ? TMove::HandOver : tick == 20 ? TMove::Drop : TMove::None);
    }
    const auto halves = DrawFrame();
    ASSERT_GE(halves.size(), 4u);
    if (!row.alpha) {
      EXPECT_EQ(halves[0].background.state.alpha, 0.4f) << "tick " << tick << ": incoming piece";
      continue;
    }
    EXPECT_NEAR(halves[2].background.state.alpha, *row.alpha, 1e-5) << "tick " << tick;
    EXPECT_NEAR(halves[0].background.state.alpha, 0.25f * *row.alpha, 1e-5)
        << "tick " << tick << ": ghost";
  }
}

TEST_F(PlayerViewTest, LostPieceJumpsAndFallsFromWhereItWasHeld) {
  Tick(TMove::HandOver);
  Ticks(2);
  Tick(TMove::TimeOut);  // P
  // Cells above (negative) or below its start, after P + k.
  const struct {
    int afterP;
    float cells;
  } table[] = {{0, -0.09f}, {1, -0.17f}, {8, -0.45f}, {9, -0.45f},
               {18, 0.0f},  {29, 1.65f}, {49, 7.75f}};
  int ticksAfterP = 0;
  for (const auto& row : table) {
    Ticks(row.afterP - ticksAfterP);
    ticksAfterP = row.afterP;
    const TDrawCall lost = DrawFrame().at(0).background;
    EXPECT_EQ(lost.state.alpha, 1.0f);
    EXPECT_NEAR(lost.x, Hand.x, 1e-3) << "lost pieces fall straight down";
    EXPECT_NEAR(lost.y, Hand.y + 54 * row.cells, 1e-2) << "after P + " << row.afterP;
  }
}

TEST_F(PlayerViewTest, EveryTimeOutAddsAFallingPieceAndOneSpill) {
  for (int i = 0; i < 3; ++i) {
    Tick(TMove::HandOver);
    Ticks(4);
    Tick(TMove::TimeOut);
    Ticks(10);
  }
  EXPECT_EQ(sounds.Count("spill"), 3);
  ASSERT_EQ(view->_lostDominos->_list.Count(), 3u);
  const auto halves = DrawFrame();
  // Oldest first, each still falling: the older, the lower.
  ASSERT_GE(halves.size(), 6u);
  EXPECT_GT(halves[0].background.y, halves[2].background.y);
  EXPECT_GT(halves[2].background.y, halves[4].background.y);
  Tick();
  const auto later = DrawFrame();
  EXPECT_GT(later[0].background.y, halves[0].background.y);
  EXPECT_GT(later[4].background.y, halves[4].background.y);
}

TEST_F(PlayerViewTest, TimeOutStartsTheSameSlideGlideAndFadeAsADrop) {
  Tick(TMove::HandOver);
  Ticks(12);
  Tick(TMove::TimeOut);
  EXPECT_EQ(view->_wellTop, 119.0f);
  EXPECT_EQ(view->_dominoAlpha, 0.4f);
  const auto glide = GlideDrawn();
  ASSERT_TRUE(glide) << "the lost piece glides too, beside its falling copy";
  EXPECT_NEAR(glide->x, Hand.x, 1e-3);
}

TEST_F(PlayerViewTest, HeldPieceAtThePointerAndItsGhostInTheCellsADropWouldFill) {
  Tick(TMove::HandOver);
  const struct {
    int pointerX, pointerY, valid;
    float fade;
    TPoint ghost;
    float alpha, ghostAlpha;
  } table[] = {
      {PointerX, PointerY, 1, 1.0f, Cell, 1.0f, 0.25f},
      {PointerX, PointerY, 0, 1.0f, Cell, 0.5f, 0.25f},
      {PointerX, PointerY, 0, 0.6f, Cell, 0.3f, 0.15f},
      // Beside and below the board the ghost stays on the grid continued outside it.
      {700, 500, 1, 1.0f, {648, 486}, 1.0f, 0.25f},
      {-20, -40, 0, 1.0f, {0, 0}, 0.5f, 0.25f},
  };
  for (const auto& row : table) {
    MovePointer(row.pointerX, row.pointerY);
    player->Cursor->Update();
    player->_isValidPlay = row.valid;
    view->_dominoAlpha = row.fade;
    const auto halves = DrawFrame();
    ASSERT_EQ(halves.size(), 2u + 2u + 6u);
    const std::string what = "pointer " + std::to_string(row.pointerX) + ", valid " +
                             std::to_string(row.valid) + ", fade " + std::to_string(row.fade);
    ExpectAt(halves[0].background, row.ghost, what + ": ghost");
    EXPECT_FLOAT_EQ(halves[0].background.state.alpha, row.ghostAlpha) << what;
    ExpectAt(halves[2].background, {row.pointerX - 27.0f, row.pointerY - 27.0f}, what + ": hand");
    EXPECT_FLOAT_EQ(halves[2].background.state.alpha, row.alpha) << what;
  }
}

TEST_F(PlayerViewTest, IncomingPieceCurvesFromTheFirstSlotToThePointer) {
  Tick(TMove::HandOver);
  Ticks(2);
  Tick(TMove::Drop);  // P
  const auto next = player->nextActive;
  auto halves = DrawFrame();
  const float t = 119.0f / 123.0f;
  const float x = (1 - t) * Hand.x + t * 650;
  const float y = (1 - t * t) * Hand.y + t * t * 74;
  ExpectAt(halves[0].background, {x, y}, "after P, close to the first slot");
  EXPECT_EQ(halves[0].background.state.alpha, 0.4f);
  EXPECT_EQ(halves[0].face, next->numbers[0] <= 6 ? next->numbers[0] - 1 : -1)
      << "it is the piece that comes next";

  // Halfway through the slide it has come most of its way down but only half across.
  Ticks(15);  // _wellTop 59
  halves = DrawFrame();
  const float h = 59.0f / 123.0f;
  ExpectAt(halves[0].background, {(1 - h) * Hand.x + h * 650, (1 - h * h) * Hand.y + h * h * 74},
           "mid-slide");

  // Once the slide is over it waits at the pointer, following it.
  Ticks(15);
  MovePointer(100, 120);
  Tick();
  halves = DrawFrame();
  ExpectAt(halves[0].background, {73, 93}, "at the pointer");
  EXPECT_EQ(halves[0].background.state.alpha, 0.4f);
}

TEST_F(PlayerViewTest, PreviewsStandInTheirSlotsWithThePanelBelowThem) {
  const auto halves = DrawFrame();
  ASSERT_EQ(halves.size(), 2u + 6u);
  for (int i = 0; i < 3; ++i) {
    const TDrawCall& first = halves[2 + 2 * i].background;
    const TDrawCall& second = halves[2 + 2 * i + 1].background;
    ExpectAt(first, {650, 74 + 123.0f * i}, "preview " + std::to_string(i));
    ExpectAt(second, {650, 20 + 123.0f * i}, "its second half above it");
    EXPECT_EQ(first.state.alpha, 1.0f);
  }
  const auto rects = Calls(TDrawCall::Kind::Rect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].x, 630);
  EXPECT_EQ(rects[0].y, 389);
  EXPECT_EQ(rects[0].width, 108);
  EXPECT_EQ(rects[0].height, 177);
  EXPECT_EQ(rects[0].state.scaleX, 0.84375f);
  EXPECT_EQ(ColorOf(rects[0]), (TRgb{5, 30, 80}));
  EXPECT_EQ(log.back().kind, TDrawCall::Kind::Rect) << "the panel covers the slot below";

  // On screen, under the tile scale, from (662, 421) to (753.125, 570.34375).
  EXPECT_EQ(Pixel(662, 421), (TRgb{5, 30, 80}));
  EXPECT_EQ(Pixel(752, 569), (TRgb{5, 30, 80}));
  EXPECT_EQ(Pixel(754, 500), (TRgb{25, 50, 100}));
  EXPECT_EQ(Pixel(700, 571), (TRgb{25, 50, 100}));
}

TEST_F(PlayerViewTest, LeavesFullOpacityAndTheTileScale) {
  Tick(TMove::HandOver);
  Tick(TMove::TimeOut);
  SetBlend(3);
  view->Draw();
  const TDrawState state = CurrentDrawState();
  EXPECT_EQ(state.alpha, 1.0f);
  EXPECT_EQ(state.scaleX, 0.84375f);
  EXPECT_EQ(state.scaleY, 0.84375f);
  EXPECT_EQ(state.blend, 3);
  EXPECT_EQ(CurrentColor(), (TRgb{5, 30, 80}));
}

TEST_F(PlayerViewTest, GlideShowsThePieceThatLeftTheHandEvenWithoutAFrameBetween) {
  // The very first piece is dropped before any frame was drawn.
  Tick(TMove::HandOver);
  player->active->numbers = {3, 6};
  Tick();
  Tick(TMove::Drop);
  auto halves = DrawFrame();
  ASSERT_EQ(halves.size(), 10u);
  EXPECT_EQ(halves[2].face, 2);
  EXPECT_EQ(halves[3].face, 5);

  // A later piece handed over and dropped with no frame in between: the glide
  // shows it, not the piece a frame last saw in the hand.
  Ticks(31);
  Tick(TMove::HandOver);
  player->active->numbers = {2, 4};
  Tick();
  DrawFrame();  // notes the piece 2-4
  Ticks(3);
  Tick(TMove::Drop);
  Ticks(31);
  Tick(TMove::HandOver);
  player->active->numbers = {5, 1};
  Tick(TMove::Drop);
  halves = DrawFrame();
  ASSERT_EQ(halves.size(), 10u);
  EXPECT_EQ(halves[2].face, 4);
  EXPECT_EQ(halves[3].face, 0);
}
