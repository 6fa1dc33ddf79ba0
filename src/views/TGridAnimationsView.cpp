/*
 * Draws the board's three animation lists in a fixed order. Poofs come first, at tile scale with
 * an alpha for each poof, then slides at full alpha, then the score text at unit scale. Positions
 * are cell coordinates times 54 pixels.
 */
#include "TGridAnimationsView.h"

#include <string>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "Rotation.h"
#include "TDominoView.h"
#include "TGridAnimations.h"
#include "TOutlineTextRenderer.h"

namespace {
// A text position in whole pixels, truncated toward zero: a score that has
// risen just above row 0 is drawn at 0, not -1.
int Pixel(float position) { return static_cast<int>(position); }
}  // namespace

std::unique_ptr<TGridAnimationsView> TGridAnimationsView::Create(const TDominoView* dominoView) {
  // _gridAnims stays null here, and Draw must wait until a grid view hands over the board's lists.
  auto view = std::make_unique<TGridAnimationsView>();
  view->_dominoView = dominoView;
  view->_textRenderer = std::make_unique<TOutlineTextRenderer>();
  return view;
}

void TGridAnimationsView::Draw() const {
  TDominoView::SetDominoScale();
  DrawPoofs();
  // Without this reset the slides would take on the last poof's fade.
  SetAlpha(1.0f);
  DrawSlides();
  SetScale(1.0f, 1.0f);
  // DrawPart leaves its last pip tint behind, and the text needs white.
  SetColor(255, 255, 255);
  DrawFloatingScores();
}

void TGridAnimationsView::DrawPoofs() const {
  for (const TSlideTile& poof : _gridAnims->_clears) {
    // Fades from 1 to 0 over its 15 updates; below 0 the platform clamps to 0.
    SetAlpha(poof.life / 15.0f);
    TDominoView::DrawPart(BoardGeometry::CellSize * poof.x, BoardGeometry::CellSize * poof.y,
                          poof.number, Rotation::SingleTile, poof.color);
  }
}

void TGridAnimationsView::DrawSlides() const {
  for (const TSlideTile& slide : _gridAnims->_sliders) {
    TDominoView::DrawPart(BoardGeometry::CellSize * slide.x, BoardGeometry::CellSize * slide.y,
                          slide.number, Rotation::SingleTile, slide.color);
  }
}

void TGridAnimationsView::DrawFloatingScores() const {
  for (const TFloatScore& score : _gridAnims->_scores) {
    const float left = BoardGeometry::CellSize * score.x;
    const float top = BoardGeometry::CellSize * score.y;
    if (score.combo > 0) {
      _textRenderer->DrawString(std::to_string(score.combo) + "x Combo", Pixel(left), Pixel(top));
    }
    // The points line is drawn at 0.8 scale, 16 pixels right of and 32 below the combo line. The
    // scale goes back to 1 afterwards so that the next combo line is full size.
    SetScale(0.8f, 0.8f);
    _textRenderer->DrawString(std::to_string(score.score), Pixel(left + 16.0f), Pixel(top + 32.0f));
    SetScale(1.0f, 1.0f);
  }
}
