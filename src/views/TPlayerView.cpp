#include "TPlayerView.h"

#include <algorithm>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "Sounds.h"
#include "TDominoView.h"
#include "TIntPair.h"
#include "TPlayer.h"

namespace {
constexpr int GlideTicks = 3;
}  // namespace

std::unique_ptr<TPlayerView> TPlayerView::Create(const TPlayer* player,
                                                 const TDominoView* dominoView) {
  auto view = std::make_unique<TPlayerView>();
  view->_player = player;
  view->_dominoView = dominoView;
  view->_lostDominos = std::make_unique<TLostDominos>();
  view->_lostDominos->_dominoView = dominoView;
  return view;
}

float TPlayerView::HandX() const {
  return static_cast<float>(_player->Cursor->X - BoardGeometry::CellSize / 2);
}
float TPlayerView::HandY() const {
  return static_cast<float>(_player->Cursor->Y - BoardGeometry::CellSize / 2);
}
float TPlayerView::DropX() const {
  return static_cast<float>(_player->Cursor->TileX * BoardGeometry::CellSize);
}
float TPlayerView::DropY() const {
  return static_cast<float>(_player->Cursor->TileY * BoardGeometry::CellSize);
}

void TPlayerView::NoteHeldPiece() {
  // A running glide keeps the piece it shows.
  if (!(_placingTime > 0.0f)) _placingDomino = _player->active;
}

void TPlayerView::Update() {
  if (_player->active) {
    _dominoAlpha = std::min(1.0f, _dominoAlpha + 0.1f);
    // Noted here as well as in Draw, so that the glide shows the piece that
    // has just left the hand even when no frame was drawn while it was held.
    NoteHeldPiece();
  }
  if (_player->_lostBlock) {
    // In cells, starting exactly where the piece in hand is drawn.
    _lostDominos->Add(_player->_lostBlock, HandX() / BoardGeometry::CellSize,
                      HandY() / BoardGeometry::CellSize);
    PlaySound(SoundSpill);
  }
  if (_placingTime > 0.0f) {
    _placingTime -= 1.0f;
    _placingX += _placingXM;
    _placingY += _placingYM;
  }
  if (_player->HasPlacedDomino()) ResetAfterPlacingDomino();
  _lostDominos->Update();
  _wellTop = std::max(0.0f, _wellTop - 4.0f);
}

void TPlayerView::ResetAfterPlacingDomino() {
  _wellTop = static_cast<float>(DominoHeight);
  _dominoAlpha = 0.4f;
  const float px = HandX();
  const float py = HandY();
  _placingTime = static_cast<float>(GlideTicks);
  // Three steps from the hand to the cell under the pointer, where a dropped
  // piece now lies.
  _placingXM = (DropX() - px) / _placingTime;
  _placingYM = (DropY() - py) / _placingTime;
  _placingX = px;
  _placingY = py;
}

void TPlayerView::Draw() {
  TDominoView::SetDominoScale();
  SetAlpha(1.0f);
  _lostDominos->Draw();
  if (_player->active) {
    NoteHeldPiece();
    DrawHeldPiece();
  } else {
    DrawIncomingPiece();
  }
  SetAlpha(1.0f);
  if (_placingTime > 0.0f && _placingDomino) {
    _dominoView->DrawDomino(*_placingDomino, _placingX, _placingY);
  }
  DrawPreviews();
}

void TPlayerView::DrawHeldPiece() const {
  const TDomino& piece = *_player->active;
  // The ghost goes to exactly the cells a drop would fill, valid or not and
  // on the board or off it.
  SetAlpha(0.25f * _dominoAlpha);
  _dominoView->DrawDomino(piece, DropX(), DropY());
  SetAlpha(IfThen(_player->_isValidPlay, _dominoAlpha, _dominoAlpha * 0.5f));
  _dominoView->DrawDomino(piece, HandX(), HandY());
}

void TPlayerView::DrawIncomingPiece() const {
  // t runs from 1 at the first preview slot to 0 at the pointer. The piece
  // covers 1 - t of its way across but 1 - t * t of its way up or down, so it
  // reaches the pointer's height before its column: a curved path.
  const float t = _wellTop / static_cast<float>(DominoHeight);
  const float cx = HandX();
  const float cy = HandY();
  const float x = (1.0f - t) * cx + t * static_cast<float>(PreviewLeft);
  const float y1 = (1.0f - t) * cy + t * static_cast<float>(PreviewTop);
  const float y = t * y1 + (1.0f - t) * cy;
  SetAlpha(0.4f);
  _dominoView->DrawDomino(*_player->nextActive, x, y);
}

void TPlayerView::DrawPreviews() const {
  const IPieceWell& well = *_player->Well;
  const int n = std::min(well.Count(), well.PreviewLength());
  for (int i = 0; i < n; ++i) {
    _dominoView->DrawDomino(*well.PreviewPiece(i), static_cast<float>(PreviewLeft),
                            static_cast<float>(PreviewTop + DominoHeight * i) + _wellTop);
  }
  // The panel, a shade darker than the window, hides the slot below the last
  // preview, from which a new piece rises while the column slides up.
  int r = 0, g = 0, b = 0;
  GetClsColor(r, g, b);
  SetColor(r - 20, g - 20, b - 20);
  // A preview's second half stands above its first: slot n begins a cell
  // above where its first half would be.
  const int panelTop = PreviewTop + DominoHeight * n - BoardGeometry::CellSize;
  DrawRect(static_cast<float>(PanelLeft), static_cast<float>(panelTop),
           static_cast<float>(PanelWidth), static_cast<float>(PanelHeight));
}
