/*
 * Builds, prints and swaps integer pairs, and picks between two floats; Create fills a pair
 * through Set, so x goes to float and back.
 */
#include "TIntPair.h"

#include <utility>

TIntPair TIntPair::Create(int x, int y) {
  TIntPair pair;
  pair.Set(static_cast<float>(x), y);
  return pair;
}

TIntPair& TIntPair::Set(float newX, int newY) {
  x = static_cast<int>(newX);
  y = newY;
  return *this;
}

std::string TIntPair::ToString() const {
  // Written as "(x, y)", for example (3, -1).
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int TIntPair::Swap(TIntPair& other) {
  std::swap(x, other.x);
  std::swap(y, other.y);
  return 0;
}

float IfThen(int cond, float a, float b) { return cond != 0 ? a : b; }
