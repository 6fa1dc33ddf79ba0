#pragma once

// The pieces lost on time-out: each jumps up a little from where it was held
// and then falls away ever faster, straight down. Positions are in cells of 54
// pixels. Entries are never removed: every lost piece goes on falling, further
// and further below the window, for the rest of the run.

#include <memory>

#include "List.h"

class TDomino;
class TDominoView;

class TLostDomino {
 public:
  // Top-left corner of the piece's first half, in cells.
  float x = 0.0f;
  float y = 0.0f;
  // Horizontal speed; nothing moves a lost piece sideways.
  float mx = 0.0f;
  // Vertical speed in cells per tick, negative upward: the piece starts rising.
  float my = -0.1f;
  std::shared_ptr<TDomino> domino;
  // The entry's own link in its list.
  TLink<TLostDomino>* link = nullptr;

  TLostDomino& Set(std::shared_ptr<TDomino> piece, float startX, float startY);
  // Gravity first, then the move at the new speed.
  void Update();
};

class TLostDominos {
 public:
  // Oldest first.
  TList<TLostDomino> _list;
  const TDominoView* _dominoView = nullptr;

  void Add(std::shared_ptr<TDomino> piece, float x, float y);
  void Update();
  // Draws every piece under the caller's colour, alpha and scale.
  void Draw() const;
};
