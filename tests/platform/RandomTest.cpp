#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <vector>

#include "Random.h"
#include "ScriptedRandom.h"

namespace {
std::vector<int> Draws(int seed, int count, int low, int high) {
  SeedRandom(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomInt(low, high));
  return values;
}
}  // namespace

TEST(RandomInt, StaysWithinBothInclusiveBounds) {
  struct Case {
    int low, high;
  };
  const Case cases[] = {{1, 6},
                        {-3, 3},
                        {0, 0},
                        {5, 5},
                        {0, 1},
                        {INT_MAX - 1, INT_MAX},
                        {INT_MIN, INT_MIN + 2},
                        {INT_MIN, INT_MAX}};
  SeedRandom(2024);
  for (const Case& c : cases) {
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = RandomInt(c.low, c.high);
      ASSERT_GE(v, c.low) << c.low << ".." << c.high;
      ASSERT_LE(v, c.high) << c.low << ".." << c.high;
      seen[v] += 1;
    }
    if (int64_t{c.high} - c.low < 16) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(int64_t{c.high} - c.low + 1))
          << "every value of " << c.low << ".." << c.high << " comes up";
    }
  }
}

TEST(RandomInt, SequenceForASeedIsFixed) {
  // Pinned (and checked against a separate implementation of the generator
  // and the mapping): a change here deals other pieces from the same seed.
  EXPECT_EQ(Draws(42, 12, 1, 6), (std::vector<int>{1, 6, 5, 5, 1, 6, 5, 3, 5, 6, 5, 5}));
  EXPECT_EQ(Draws(7, 6, 0, 99), (std::vector<int>{15, 92, 21, 86, 83, 47}));
  EXPECT_EQ(Draws(-5, 4, -10, 10), (std::vector<int>{-2, 2, 8, -5}));
  EXPECT_EQ(Draws(42, 12, 1, 6), Draws(42, 12, 1, 6)) << "seeding again replays the sequence";
  EXPECT_NE(Draws(42, 12, 1, 6), Draws(43, 12, 1, 6));
}

TEST(RandomInt, DrawsFromTheStandardMersenneTwister) {
  // The full range hands out the 32-bit output unchanged (offset by INT_MIN),
  // and the 10000th output of the standard generator seeded with 5489 is
  // 4123659995 on every conforming library.
  SeedRandom(5489);
  int last = 0;
  for (int i = 0; i < 10000; ++i) last = RandomInt(INT_MIN, INT_MAX);
  EXPECT_EQ(int64_t{last} - INT_MIN, 4123659995LL);
}

TEST(RandomInt, IsUniform) {
  // The seed is fixed, so this cannot fail by chance: the bound is loose for a
  // chi-square of 5 degrees of freedom (p below 1e-6) and still far below the
  // skew of any broken mapping.
  SeedRandom(99);
  constexpr int Draws = 600'000;
  std::array<int, 6> counts{};
  for (int i = 0; i < Draws; ++i) counts[RandomInt(1, 6) - 1] += 1;
  double chi = 0;
  for (int n : counts) chi += (n - Draws / 6.0) * (n - Draws / 6.0) / (Draws / 6.0);
  EXPECT_LT(chi, 35.9);

  // A span of 3 * 2^30 is where mapping by a plain modulo goes wrong: it
  // would give the lowest third half of all draws instead of a third.
  const int low = INT_MIN;
  const int high = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30) - 1);
  int lowest = 0;
  for (int i = 0; i < 100'000; ++i) {
    if (int64_t{RandomInt(low, high)} - low < (int64_t{1} << 30)) ++lowest;
  }
  EXPECT_NEAR(lowest / 100'000.0, 1.0 / 3.0, 0.01);
}

TEST(TScopedRandomSource, ReplacesTheGeneratorUntilItGoes) {
  SeedRandom(42);
  const int first = RandomInt(1, 1000);
  SeedRandom(42);
  {
    TScriptedRandom script{4, 2};
    TScopedRandomSource guard(script);
    EXPECT_EQ(RandomInt(1, 6), 4);
    EXPECT_EQ(RandomInt(0, 3), 2);
    EXPECT_EQ(script.Draws(), (std::vector<TScriptedRandom::TDraw>{{1, 6}, {0, 3}}));
  }
  EXPECT_EQ(RandomInt(1, 1000), first) << "the real generator was not drawn from meanwhile";
}
