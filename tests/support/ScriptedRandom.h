#pragma once

// A random source for tests: hands out the given values in order and records
// the bounds of every draw, so a test can state a draw sequence exactly. A draw
// beyond the script, or a scripted value outside the draw's bounds, fails the test.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "Random.h"

class TScriptedRandom : public IRandomSource {
 public:
  struct TDraw {
    int low, high;
    bool operator==(const TDraw&) const = default;
  };

  TScriptedRandom() = default;
  TScriptedRandom(std::initializer_list<int> values) : _values(values) {}

  void Push(int value) { _values.push_back(value); }
  void Push(std::initializer_list<int> values) { _values.insert(_values.end(), values); }

  void Seed(int) override {}
  int Next(int low, int high) override {
    _draws.push_back({low, high});
    if (_values.empty()) {
      ADD_FAILURE() << "unscripted draw RandomInt(" << low << ", " << high << ")";
      return low;
    }
    int v = _values.front();
    _values.pop_front();
    EXPECT_TRUE(v >= low && v <= high)
        << "scripted " << v << " outside RandomInt(" << low << ", " << high << ")";
    return v;
  }

  const std::vector<TDraw>& Draws() const { return _draws; }
  void ClearDraws() { _draws.clear(); }
  std::size_t Left() const { return _values.size(); }

 private:
  std::deque<int> _values;
  std::vector<TDraw> _draws;
};

inline std::ostream& operator<<(std::ostream& os, const TScriptedRandom::TDraw& d) {
  return os << "RandomInt(" << d.low << ", " << d.high << ")";
}
