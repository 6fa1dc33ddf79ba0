#include "TDomino.h"

std::array<std::optional<TIntPair>, DominoPairCapacity> DominoPairs;
int DominoPairCount = 0;

int TDomino::Rotate(int dir) {
  angle = ((angle + dir) % 4 + 4) % 4;
  return 0;
}

void BuildDominoPairs() {
  if (DominoPairCount != 0) return;
  DominoPairs = {};
  for (int i = 1; i <= 7; ++i) {
    // The double joker (7, 7) is not a piece.
    const int last = i == 7 ? 6 : 7;
    for (int j = i; j <= last; ++j) {
      DominoPairs[DominoPairCount] = TIntPair::Create(i, j);
      DominoPairCount += 1;
    }
  }
}
