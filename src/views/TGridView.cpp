/*
 * Draws the board in three steps: a background rectangle covering width by height cells, then each
 * settled filled cell through DrawPart, then the animation view. Create must run before SetGrid,
 * because SetGrid writes into the animation view that Create makes.
 */
#include "TGridView.h"

#include "BoardGeometry.h"
#include "Graphics.h"
#include "TDominoView.h"
#include "TGrid.h"

TGridView& TGridView::Create(const TGrid* grid, const TDominoView* dominoView) {
  _dominoView = dominoView;
  _animsView = TGridAnimationsView::Create(dominoView);
  SetGrid(grid);
  return *this;
}

void TGridView::SetGrid(const TGrid* grid) {
  _grid = grid;
  // Pointing the view at a grid also points the animations at that grid, so both read the same
  // board.
  _animsView->_gridAnims = grid->_gridAnims.get();
}

void TGridView::SetPosition(int newX, int newY) {
  x = newX;
  y = newY;
}

void TGridView::Draw() const {
  DrawBackground();
  // White is set first, so a cell whose colour code is outside the tint table draws untinted.
  SetColor(255, 255, 255);
  TDominoView::SetDominoScale();
  // Tiles in mask mode: the board never shows a half-blended tile edge.
  SetBlend(1);
  DrawTiles();
  SetBlend(3);
  SetScale(1.0f, 1.0f);
  _animsView->Draw();
}

void TGridView::DrawBackground() const {
  SetColor(0, 32, 64);
  DrawRect(0.0f, 0.0f, BoardGeometry::CellSize * _grid->_width,
           BoardGeometry::CellSize * _grid->_height);
}

void TGridView::DrawTiles() const {
  for (int column = 0; column < _grid->_width; ++column) {
    for (int row = 0; row < _grid->_height; ++row) {
      // The arrays are indexed column first, so cell (2, 3) is drawn at (108, 162).
      const int value = _grid->_values[column][row];
      // A cell whose half is still sliding in is drawn by its slide.
      if (value == 0 || _grid->_isNew[column][row] != 0) continue;
      TDominoView::DrawPart(BoardGeometry::CellSize * column, BoardGeometry::CellSize * row, value,
                            _grid->_angles[column][row], _grid->_colors[column][row]);
    }
  }
}
