/*
 * Checks TDominoView and TOutlineTextRenderer against the ViewTest fixture's log of draw calls,
 * comparing each call's kind, image, frame, position, tint and draw state with expected values.
 * One test checks screen pixels instead. Piece builds a shared TDomino from two numbers, an angle
 * and two colour kinds, which default to 0 and 1. Two tests clear the global PipImage, and one
 * also changes the working directory, so that constructing a view has to load the pip strip
 * itself.
 */
#include <filesystem>

#include "TDomino.h"
#include "TOutlineTextRenderer.h"
#include "ViewFixture.h"

namespace {
// One expected image draw from the pip strip: the frame used and the tint it was drawn with.
struct TFrameDrawn {
  int frame;
  TRgb tint;
};

std::shared_ptr<TDomino> Piece(int first, int second, int angle, int colorFirst = 0,
                               int colorSecond = 1) {
  auto piece = std::make_shared<TDomino>();
  piece->numbers = {first, second};
  piece->colors = {colorFirst, colorSecond};
  piece->angle = angle;
  return piece;
}
}  // namespace

using DominoViewTest = ViewTest;

// DrawPart first draws a background whose frame follows the angle (6 for -1, 7 to 10 for angles 0
// to 3), tinted by the colour kind. It then draws frame value-1 as the face. For example, value 2,
// angle 1, kind 1 gives frame 8, then frame 1.
TEST_F(DominoViewTest, PartIsBackgroundByAngleTintedByKindThenTintedPipFace) {
  struct Case {
    int value, angle, color;
    std::vector<TFrameDrawn> drawn;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, {{7, {120, 90, 40}}, {0, {255, 255, 255}}}},
      {2, 1, 1, {{8, {140, 110, 60}}, {1, {255, 255, 200}}}},
      {3, 2, 2, {{9, {64, 64, 50}}, {2, {255, 200, 200}}}},
      {4, 3, 3, {{10, {192, 192, 192}}, {3, {200, 255, 200}}}},
      {5, -1, 4, {{6, {128, 64, 0}}, {4, {200, 255, 255}}}},
      {6, -1, 5, {{6, {128, 0, 0}}, {5, {200, 200, 255}}}},
      {1, 2, 6, {{9, {0, 128, 0}}, {0, {255, 255, 255}}}},
      // The joker shows its background alone.
      {7, 1, 6, {{8, {0, 128, 0}}}},
  };
  for (const Case& c : cases) {
    log.clear();
    TDominoView::DrawPart(30, 40, c.value, c.angle, c.color);
    ASSERT_EQ(log.size(), c.drawn.size()) << "value " << c.value;
    for (size_t i = 0; i < c.drawn.size(); ++i) {
      const TDrawCall& call = log[i];
      EXPECT_EQ(call.kind, TDrawCall::Kind::Image);
      EXPECT_EQ(call.image, PipImage.get());
      EXPECT_EQ(call.frame, c.drawn[i].frame) << "value " << c.value << " call " << i;
      EXPECT_EQ(ColorOf(call), c.drawn[i].tint) << "value " << c.value << " call " << i;
      EXPECT_EQ(call.x, 30);
      EXPECT_EQ(call.y, 40);
    }
    // DrawPart leaves the current colour at the last tint it drew with.
    EXPECT_EQ(CurrentColor(), c.drawn.back().tint) << "the colour is left at the last tint";
  }
}

// Kind 9 matches none of kinds 0 to 6, so the tint set beforehand is used; value 7 keeps it to a
// single draw.
TEST_F(DominoViewTest, PartWithAnUnknownKindKeepsTheColourItFinds) {
  SetColor(10, 20, 30);
  TDominoView::DrawPart(0, 0, 7, -1, 9);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(ColorOf(log[0]), (TRgb{10, 20, 30}));
}

// Alpha, blend and scale set before the call must come through DrawPart unchanged.
TEST_F(DominoViewTest, PartChangesOnlyTheColour) {
  SetAlpha(0.5f);
  SetBlend(1);
  SetScale(2, 3);
  TDominoView::DrawPart(0, 0, 3, 0, 0);
  const TDrawState state = CurrentDrawState();
  EXPECT_EQ(state.alpha, 0.5f);
  EXPECT_EQ(state.blend, 1);
  EXPECT_EQ(state.scaleX, 2.0f);
  EXPECT_EQ(state.scaleY, 3.0f);
}

// The second half sits 54 pixels toward the angle: right for 1, up for 0, down for 2, left for 3.
// Its background uses the opposite angle, so angle 1 gives frame 10, which is angle 3's
// background.
TEST_F(DominoViewTest, PieceDrawsItsSecondHalfOneCellTowardItsAngle) {
  struct Case {
    int angle;
    float x, y;
    float secondX, secondY;
    int firstFrame, secondFrame;
  };
  const Case cases[] = {
      {1, 100, 50, 154, 50, 8, 10},
      {0, 100, 50, 100, -4, 7, 9},
      {2, 0, 0, 0, 54, 9, 7},
      {3, 200.5f, 10, 146.5f, 10, 10, 8},
  };
  const TDominoView view;
  for (const Case& c : cases) {
    log.clear();
    // Piece's default kinds 0 and 1 give the two background tints checked below.
    view.DrawDomino(*Piece(2, 5, c.angle), c.x, c.y);
    const auto images = Calls(TDrawCall::Kind::Image);
    // Background and face of each half, first half first.
    ASSERT_EQ(images.size(), 4u) << "angle " << c.angle;
    EXPECT_EQ(images[0].frame, c.firstFrame);
    EXPECT_EQ(images[0].x, c.x);
    EXPECT_EQ(images[0].y, c.y);
    EXPECT_EQ(ColorOf(images[0]), (TRgb{120, 90, 40}));
    EXPECT_EQ(images[1].frame, 1) << "the first half's number is 2";
    EXPECT_EQ(images[2].frame, c.secondFrame) << "angle " << c.angle;
    EXPECT_EQ(images[2].x, c.secondX) << "angle " << c.angle;
    EXPECT_EQ(images[2].y, c.secondY) << "angle " << c.angle;
    EXPECT_EQ(ColorOf(images[2]), (TRgb{140, 110, 60}));
    EXPECT_EQ(images[3].frame, 4) << "the second half's number is 5";
  }
}

// With length 1, only the first half is drawn: the background for angle 1 (frame 8), then the face
// for 3 (frame 2).
TEST_F(DominoViewTest, PieceOfAnyOtherLengthDrawsItsFirstHalfOnly) {
  auto piece = Piece(3, 4, 1);
  piece->length = 1;
  TDominoView().DrawDomino(*piece, 10, 10);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].frame, 8);
  EXPECT_EQ(log[1].frame, 2);
}

// A 64-pixel-wide frame scaled by 0.84375 comes to 54, the same step DrawDomino uses between
// halves.
TEST_F(DominoViewTest, DominoScaleFitsTheArtToTheCellPitch) {
  TDominoView::SetDominoScale();
  TDominoView::DrawPart(0, 0, 7, -1, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].state.scaleX, 0.84375f);
  EXPECT_EQ(log[0].state.scaleY, 0.84375f);
  EXPECT_EQ(log[0].width * log[0].state.scaleX, 54.0f);
}

// Clearing PipImage makes the first constructor load the strip; the same pointer afterwards shows
// the second view did not reload it.
TEST_F(DominoViewTest, FirstViewLoadsTheStripAndLaterViewsKeepIt) {
  PipImage = nullptr;
  const TDominoView first;
  ASSERT_NE(PipImage, nullptr) << "Resources/Pips.png in the game's folder";
  EXPECT_EQ(PipImage->Frames(), 16);
  EXPECT_EQ(PipImage->Width(), 64);
  const TImage* loaded = PipImage.get();
  const TDominoView second;
  EXPECT_EQ(PipImage.get(), loaded);
}

TEST_F(DominoViewTest, StripThatCannotBeReadLeavesPipImageUnset) {
  // Started from a folder without Resources/, as a broken install would be.
  const auto gameFolder = std::filesystem::current_path();
  const auto empty = std::filesystem::path(::testing::TempDir()) / "views_no_resources";
  std::filesystem::create_directories(empty);
  std::filesystem::current_path(empty);
  PipImage = nullptr;
  const TDominoView view;
  // The directory is restored before checking, so the tests that follow find Resources again.
  std::filesystem::current_path(gameFolder);
  EXPECT_EQ(PipImage, nullptr);
}

using OutlineTextTest = ViewTest;

// The copies are offset by -1 and +2 pixels along x, then along y, and all drawn in black. The
// text comes last in the colour that was set, and that colour is left current afterwards.
TEST_F(OutlineTextTest, FourBlackCopiesOneLeftAndUpTwoRightAndDownThenTheText) {
  SetColor(10, 200, 30);
  SetScale(0.8f, 0.8f);
  SetAlpha(0.5f);
  TOutlineTextRenderer().DrawString("1500", 20, 432);
  struct Expected {
    float x, y;
    TRgb color;
  };
  const Expected expected[] = {{19, 432, {0, 0, 0}},
                               {22, 432, {0, 0, 0}},
                               {20, 431, {0, 0, 0}},
                               {20, 434, {0, 0, 0}},
                               {20, 432, {10, 200, 30}}};
  ASSERT_EQ(log.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(log[i].kind, TDrawCall::Kind::Text);
    EXPECT_EQ(log[i].text, "1500");
    EXPECT_EQ(log[i].x, expected[i].x) << "copy " << i;
    EXPECT_EQ(log[i].y, expected[i].y) << "copy " << i;
    EXPECT_EQ(ColorOf(log[i]), expected[i].color) << "copy " << i;
    // The offsets stay pixels under any scale; opacity applies to every copy.
    EXPECT_EQ(log[i].state.scaleX, 0.8f);
    EXPECT_EQ(log[i].state.alpha, 0.5f);
  }
  EXPECT_EQ(CurrentColor(), (TRgb{10, 200, 30}));
}

// Pixel reads the drawn screen; the scan counts white and black pixels in a 14 by 16 area, and
// either count being zero fails.
TEST_F(OutlineTextTest, OutlineSurroundsTheGlyphsOnScreen) {
  SetColor(255, 255, 255);
  SetImageFont(nullptr);  // the built-in 8 by 16 font
  TOutlineTextRenderer().DrawString("I", 100, 100);
  // Somewhere in the glyph the text is white; just beside a white pixel, the
  // outline has left black where the clear colour was.
  int white = 0, black = 0;
  for (int y = 132; y < 132 + 16; ++y) {
    for (int x = 128; x < 128 + 14; ++x) {
      if (Pixel(x, y) == (TRgb{255, 255, 255})) ++white;
      if (Pixel(x, y) == (TRgb{0, 0, 0})) ++black;
    }
  }
  EXPECT_GT(white, 0);
  EXPECT_GT(black, 0);
}
