#pragma once

// A pair of Ints: a cell position in the board's check queues, an entry of the
// table of number pairs, or the least and greatest countdown of a piece-factory
// interval action.

#include <string>

class TIntPair {
 public:
  int x = 0;
  int y = 0;

  static TIntPair Create(int x, int y);
  // x arrives as a Float and is truncated toward zero.
  TIntPair& Set(float x, int y);
  std::string ToString() const;
  int Swap(TIntPair& other);

  bool operator==(const TIntPair&) const = default;
};

// a when cond is not 0, else b.
float IfThen(int cond, float a, float b);
