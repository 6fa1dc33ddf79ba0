/*
 * Counts the cells credited to this level toward its goal; score and combo reports change nothing.
 */
#include "TNormalLevel.h"

#include <algorithm>

int TNormalLevel::CreditDominos(int n) {
  _dominos += n;
  return 0;
}

int TNormalLevel::CreditScore(int) { return 0; }

int TNormalLevel::NotifyCombo(int) { return 0; }

double TNormalLevel::Progress() {
  if (_needed <= 0) return 0.0;
  return std::min(1.0, static_cast<double>(_dominos) / static_cast<double>(_needed));
}
