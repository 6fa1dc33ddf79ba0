/*
 * Keeps a preview of pieces made by its own factory: construction fills it, GetNext hands out the
 * front piece and adds a new one, and WasAdvanced reports a handout once.
 */
#include "RandomPieceWell.h"

RandomPieceWell::RandomPieceWell() {
  _wasAdvanced = 0;
  _length = DEFAULT_PREVIEW_LENGTH;
  _next = TCircularBuffer<TDomino>::Create(_length);
  _dominoFactory = std::make_unique<TDominoFactory>();
  // Runs after the factory is made, since every slot is filled from it.
  InitPopulate();
}

int RandomPieceWell::InitPopulate() {
  for (int i = 0; i < _length; ++i) _next->Add(_dominoFactory->CreateDomino());
  return 0;
}

int RandomPieceWell::PreviewLength() const { return _length; }

std::shared_ptr<TDomino> RandomPieceWell::PreviewPiece(int i) const { return _next->At(i); }

// The new piece takes the slot of the one handed out, so the well stays full.
std::shared_ptr<TDomino> RandomPieceWell::GetNext() {
  std::shared_ptr<TDomino> oldest = _next->At(0);
  _next->Add(_dominoFactory->CreateDomino());
  _wasAdvanced = 1;
  return oldest;
}

int RandomPieceWell::IsEmpty() const { return 0; }

int RandomPieceWell::Count() const { return _length; }

int RandomPieceWell::WasAdvanced() {
  // Read and cleared, so a second call with no handout in between returns 0.
  const int was = _wasAdvanced;
  _wasAdvanced = 0;
  return was;
}
