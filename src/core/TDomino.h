#pragma once

// A piece of two halves. Element 0 of numbers and colors is the first half,
// which lies where the piece is placed or drawn; the second half lies one cell
// toward the piece's angle, with the opposite angle. Numbers run 1 to 6, 7 the
// joker. A piece is shared by the well, the player and the views; only Rotate
// changes it once the factory has made it.

#include <array>
#include <optional>

#include "TIntPair.h"
#include "TileTraits.h"

class TDomino {
 public:
  std::array<int, 2> numbers{0, 0};
  std::array<int, 2> colors{TileTraits::FirstHalfColor, TileTraits::SecondHalfColor};
  int length = 2;
  int angle = 0;

  // angle := (angle + dir) brought into 0..3; dir counts quarter turns, positive clockwise.
  int Rotate(int dir);
};

// Every pair x <= y of the numbers 1 to 7 but the double joker, in order
// (1,1), (1,2) ... (6,7): 27 entries; entry 27 stays unset.
constexpr int DominoPairCapacity = 28;
extern std::array<std::optional<TIntPair>, DominoPairCapacity> DominoPairs;
extern int DominoPairCount;

// Builds the table once; a second call changes nothing.
void BuildDominoPairs();
