/*
 * Moves and draws the pieces lost on time-out. Add stores a piece with its start position in
 * cells, Update steps every entry, and Draw scales each cell position by the cell size to get
 * pixels for the domino view.
 */
#include "TLostDominos.h"

#include "BoardGeometry.h"
#include "TDomino.h"
#include "TDominoView.h"

TLostDomino& TLostDomino::Set(std::shared_ptr<TDomino> piece, float startX, float startY) {
  domino = std::move(piece);
  x = startX;
  y = startY;
  return *this;
}

void TLostDomino::Update() {
  // Speed starts at -0.1 and gains 0.01 a tick, so the piece rises for about ten ticks before it
  // turns and falls.
  my += 0.01f;
  y += my;
}

void TLostDominos::Add(std::shared_ptr<TDomino> piece, float x, float y) {
  TLostDomino entry;
  entry.Set(std::move(piece), x, y);
  TLink<TLostDomino>* added = _list.AddLast(std::move(entry));
  // The link is known only after AddLast, so it is written into the stored entry afterwards.
  added->Value().link = added;
}

void TLostDominos::Update() {
  for (TLostDomino& lost : _list) lost.Update();
}

void TLostDominos::Draw() const {
  for (const TLostDomino& lost : _list) {
    // This relies on _dominoView being set; TPlayerView::Create sets it.
    _dominoView->DrawDomino(*lost.domino, lost.x * BoardGeometry::CellSize,
                            lost.y * BoardGeometry::CellSize);
  }
}
