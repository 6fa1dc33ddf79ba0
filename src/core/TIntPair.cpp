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
  // Appended piece by piece: GCC 12 at -O3 takes the chain of + for overlapping copies.
  std::string text = "(";
  text += std::to_string(x);
  text += ", ";
  text += std::to_string(y);
  text += ")";
  return text;
}

int TIntPair::Swap(TIntPair& other) {
  std::swap(x, other.x);
  std::swap(y, other.y);
  return 0;
}

float IfThen(int cond, float a, float b) { return cond != 0 ? a : b; }
