#pragma once

// Draws the board's animations over its tiles: poofs fading in place, slides
// moving one cell, both as single tiles, and the floating scores with their
// "x Combo" line over the points. It only reads the animation lists and keeps
// nothing between frames.

#include <memory>

#include "ITextRenderer.h"

class TDominoView;
class TGridAnimations;

class TGridAnimationsView {
 public:
  std::unique_ptr<ITextRenderer> _textRenderer;
  // The board's lists, handed over by TGridView::SetGrid.
  const TGridAnimations* _gridAnims = nullptr;
  const TDominoView* _dominoView = nullptr;

  // A view drawing with `dominoView` and an outline text renderer.
  static std::unique_ptr<TGridAnimationsView> Create(const TDominoView* dominoView);
  // Needs _gridAnims. Leaves alpha 1, scale 1 and colour white.
  void Draw() const;

 private:
  void DrawPoofs() const;
  void DrawSlides() const;
  void DrawFloatingScores() const;
};
