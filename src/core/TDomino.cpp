/*
 * Fills the shared table of number pairs and turns pieces, keeping each angle within 0 to 3.
 */
#include "TDomino.h"

#include "TileTraits.h"

std::array<std::optional<TIntPair>, DominoPairCapacity> DominoPairs;
int DominoPairCount = 0;

int TDomino::Rotate(int dir) {
  // The inner remainder can be negative, so 4 is added before reducing again: angle 0, dir -1
  // gives -1 % 4 = -1, then 3.
  angle = ((angle + dir) % 4 + 4) % 4;
  return 0;
}

void BuildDominoPairs() {
  if (DominoPairCount != 0) return;
  DominoPairs = {};
  for (int i = 1; i <= TileTraits::Joker; ++i) {
    for (int j = i; j <= TileTraits::Joker; ++j) {
      // The double joker is not a piece.
      if (i == TileTraits::Joker && j == TileTraits::Joker) continue;
      DominoPairs[DominoPairCount] = TIntPair::Create(i, j);
      DominoPairCount += 1;
    }
  }
}
