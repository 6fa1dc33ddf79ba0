#include "Scoring.h"

#include <algorithm>
#include <cmath>

namespace {
// Every step after the first counts at least one unit more than its cells
// would give on their own.
int BaseForMove(int removed, int combo) {
  const int bonus = combo > 1 ? 1 : 0;
  return removed + std::max(bonus, removed - 2);
}
}  // namespace

int Scoring::Triangulate(int n) { return n * (n + 1) / 2; }

int Scoring::ScoreForMove(int removed, int combo) {
  return BaseForMove(removed, combo) * 10 * (2 * combo) * combo;
}

int Scoring::ScoreForMoveOld(int removed, int combo) {
  const int exponent = combo + (combo > 1 ? 1 : 0);
  const double points =
      static_cast<double>(BaseForMove(removed, combo) * 10) * std::pow(2.0, exponent);
  return static_cast<int>(points);
}
