#pragma once

// The queue of the pieces to come, oldest first. The player takes the oldest
// piece whenever one leaves the hand; the player view shows the previews.

#include <memory>

#include "TDomino.h"

class IPieceWell {
 public:
  virtual ~IPieceWell() = default;
  virtual int PreviewLength() const = 0;
  // The i-th piece held, oldest first, 0 <= i < PreviewLength(); the piece
  // stays in the well. The index is not checked.
  virtual std::shared_ptr<TDomino> PreviewPiece(int i) const = 0;
  // Hands out the oldest piece and puts a new one at the back.
  virtual std::shared_ptr<TDomino> GetNext() = 0;
  virtual int IsEmpty() const = 0;
  virtual int Count() const = 0;
  // 1 when a piece has been handed out since the previous call, else 0.
  virtual int WasAdvanced() = 0;
};
