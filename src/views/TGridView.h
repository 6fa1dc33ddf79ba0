#pragma once

// Draws the board once per frame, first of all the views: the dark background,
// the tile of every filled cell in mask mode (hard edges), then the animations
// over them. A cell whose slide is still running is left to its slide. The view
// only reads the board and keeps nothing between frames.
//
// Draw relies on the frame starting with alpha 1, blend 3 and scale 1, and
// leaves blend 3, scale 1, alpha 1 and colour white for the views after it.

#include <memory>

#include "TGridAnimationsView.h"

class TDominoView;
class TGrid;

class TGridView {
 public:
  // Stored by SetPosition and read by nothing: the board is always drawn at
  // the drawing origin.
  int x = 0;
  int y = 0;
  const TGrid* _grid = nullptr;
  // The tile drawer shared with the player view.
  const TDominoView* _dominoView = nullptr;
  std::unique_ptr<TGridAnimationsView> _animsView;

  // Sets up a new view for `grid`; returns the view itself.
  TGridView& Create(const TGrid* grid, const TDominoView* dominoView);
  // Needs the animations view that Create makes.
  void SetGrid(const TGrid* grid);
  void SetPosition(int x, int y);
  // Needs Create to have run.
  void Draw() const;

 private:
  void DrawBackground() const;
  void DrawTiles() const;
};
