#pragma once

// The well of the game: three pieces from its own factory, kept in a ring so
// that each piece handed out is replaced at once by a new one at the back. It
// never empties.

#include <memory>

#include "IPieceWell.h"
#include "TCircularBuffer.h"
#include "TDominoFactory.h"

class RandomPieceWell : public IPieceWell {
 public:
  static constexpr int DEFAULT_PREVIEW_LENGTH = 3;

  int _length = DEFAULT_PREVIEW_LENGTH;
  std::unique_ptr<TCircularBuffer<TDomino>> _next;
  std::unique_ptr<IDominoFactory> _dominoFactory;
  int _wasAdvanced = 0;

  // Makes the factory (with its two draws), then the first three pieces.
  RandomPieceWell();

  int PreviewLength() const override;
  std::shared_ptr<TDomino> PreviewPiece(int i) const override;
  std::shared_ptr<TDomino> GetNext() override;
  int IsEmpty() const override;
  int Count() const override;
  int WasAdvanced() override;
  virtual int InitPopulate();
};
