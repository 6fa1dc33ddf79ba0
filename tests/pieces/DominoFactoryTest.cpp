#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Random.h"
#include "ScriptedRandom.h"
#include "TDominoFactory.h"

namespace {

using Draw = TScriptedRandom::TDraw;

// Draws of the factory's constructor: the bonus countdown, then the blocker's.
const Draw Countdown{8, 16};
const Draw PairDraw{1, 27};
const Draw KeepDouble{0, 2};
const Draw BreakStep{1, 5};
const Draw KeepJoker{0, 2};
const Draw JokerValue{1, 6};
const Draw BonusRearm{10, 16};
const Draw BlockerRearm{6, 12};

// Pair draws (1-based entries of the pair table) used below.
constexpr int Pair12 = 2;  // (1, 2): neither a double nor a joker
constexpr int Pair11 = 1;
constexpr int Pair33 = 14;
constexpr int Pair47 = 22;
constexpr int Pair66 = 26;
constexpr int Pair67 = 27;

class DominoFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildDominoPairs(); }
};

using Numbers = std::array<int, 2>;

TEST_F(DominoFactoryTest, FirstPieceNeverKeepsADoubleButStillDrawsTheKeepChance) {
  // The keep draw says "keep" (0), yet the first piece breaks the double.
  TScriptedRandom r{12, 12, Pair33, 0, 3};
  TScopedRandomSource guard(r);
  TDominoFactory factory;
  auto piece = factory.CreateDomino();

  EXPECT_EQ(piece->numbers, (Numbers{3, 6}));
  EXPECT_EQ(r.Draws(), (std::vector<Draw>{Countdown, Countdown, PairDraw, KeepDouble, BreakStep}));
  EXPECT_EQ(factory._produced, 1);
}

TEST_F(DominoFactoryTest, LaterDoubleSurvivesOnlyWhenTheKeepDrawIsZero) {
  TScriptedRandom r{12, 12, Pair12, Pair11, 0, Pair66, 2, 1, Pair33, 1, 3};
  TScopedRandomSource guard(r);
  TDominoFactory factory;
  factory.CreateDomino();

  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{1, 1})) << "kept: no break draw";
  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{6, 1})) << "(6, 6) moved up 1 wraps to 1";
  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{3, 6}));
  EXPECT_EQ(r.Draws(),
            (std::vector<Draw>{Countdown, Countdown, PairDraw, PairDraw, KeepDouble, PairDraw,
                               KeepDouble, BreakStep, PairDraw, KeepDouble, BreakStep}));
}

TEST_F(DominoFactoryTest, BrokenDoubleMovesUpByTheDrawnStepWrappingFromSixToOne) {
  struct Case {
    int pair, k;
    Numbers result;
  };
  for (Case c : {Case{Pair66, 1, {6, 1}}, Case{Pair11, 5, {1, 6}}, Case{Pair33, 3, {3, 6}},
                 Case{Pair11, 1, {1, 2}}, Case{Pair66, 5, {6, 5}}}) {
    TScriptedRandom r{8, 8, c.pair, 1, c.k};
    TScopedRandomSource guard(r);
    TDominoFactory factory;
    EXPECT_EQ(factory.CreateDomino()->numbers, c.result) << "pair " << c.pair << " k " << c.k;
    EXPECT_EQ(r.Left(), 0u);
  }
}

TEST_F(DominoFactoryTest, ReplacedJokerCanMakeADoubleEvenOnTheFirstPiece) {
  TScriptedRandom r{12, 12, Pair47, 1, 4};
  TScopedRandomSource guard(r);
  TDominoFactory factory;

  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{4, 4}));
  // Doubles are looked at before jokers: no keep or break draw for the new double.
  EXPECT_EQ(r.Draws(), (std::vector<Draw>{Countdown, Countdown, PairDraw, KeepJoker, JokerValue}));
}

TEST_F(DominoFactoryTest, JokerSurvivesWhenItsKeepDrawIsZero) {
  TScriptedRandom r{12, 12, Pair67, 0, Pair67, 2, 1};
  TScopedRandomSource guard(r);
  TDominoFactory factory;

  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{6, 7}));
  EXPECT_EQ(factory.CreateDomino()->numbers, (Numbers{6, 1}));
  EXPECT_EQ(r.Draws(), (std::vector<Draw>{Countdown, Countdown, PairDraw, KeepJoker, PairDraw,
                                          KeepJoker, JokerValue}));
}

// Every piece is dealt (1, 2), so the only other draws are the re-arms of the
// special-colour actions; the case states the pieces each colour lands on.
struct CountdownCase {
  int bonusFirst, blockerFirst;
  int bonusRearm, blockerRearm;
  std::vector<int> bonusPieces, blockerPieces;
};

class FactoryCountdownTest : public ::testing::TestWithParam<CountdownCase> {
 protected:
  void SetUp() override { BuildDominoPairs(); }
};

bool Contains(const std::vector<int>& v, int n) {
  return std::find(v.begin(), v.end(), n) != v.end();
}

TEST_P(FactoryCountdownTest, SpecialColourLandsOnTheSecondHalfOfTheDuePiece) {
  const CountdownCase& c = GetParam();
  constexpr int pieces = 20;

  TScriptedRandom r{c.bonusFirst, c.blockerFirst};
  std::vector<Draw> expected{Countdown, Countdown};
  for (int n = 1; n <= pieces; ++n) {
    r.Push(Pair12);
    expected.push_back(PairDraw);
    if (Contains(c.bonusPieces, n)) {
      r.Push(c.bonusRearm);
      expected.push_back(BonusRearm);
    } else if (Contains(c.blockerPieces, n)) {
      r.Push(c.blockerRearm);
      expected.push_back(BlockerRearm);
    }
  }

  TScopedRandomSource guard(r);
  TDominoFactory factory;
  for (int n = 1; n <= pieces; ++n) {
    const int second = Contains(c.bonusPieces, n) ? 6 : Contains(c.blockerPieces, n) ? 3 : 1;
    EXPECT_EQ(factory.CreateDomino()->colors, (Numbers{0, second})) << "piece " << n;
  }
  EXPECT_EQ(r.Draws(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Countdowns, FactoryCountdownTest,
    ::testing::Values(
        // Both due on piece 8: the bonus wins and the blocker comes one piece later.
        CountdownCase{8, 8, 16, 12, {8}, {9}}, CountdownCase{12, 9, 16, 12, {12}, {9}},
        CountdownCase{16, 16, 16, 12, {16}, {17}},
        // Later countdowns come from the re-arm draws: bonus 8 + 10, blocker 9 + 6.
        CountdownCase{8, 8, 10, 6, {8, 18}, {9, 15}},
        // A bonus piece before the blocker is due is not counted by the blocker:
        // its countdown of 12 ends on piece 13.
        CountdownCase{10, 12, 10, 6, {10, 20}, {13, 19}}));

// Over many pieces from the real generator, the chances the rules aim at. Each
// bound sits more than six standard deviations from the expected share, so it
// does not fail by chance, while a wrong keep chance or a missing rule moves a
// share by several times the bound.
TEST_F(DominoFactoryTest, ChancesOfDoublesJokersAndNumbersHoldOverManyPieces) {
  TMersenneRandom generator;
  generator.Seed(20240611);
  TScopedRandomSource guard(generator);
  TDominoFactory factory;

  constexpr int n = 200000;
  int doubles = 0, jokers = 0, firstHalfJokers = 0;
  std::array<int, 8> second{};
  for (int i = 0; i < n; ++i) {
    auto piece = factory.CreateDomino();
    doubles += piece->numbers[0] == piece->numbers[1];
    jokers += piece->numbers[1] == 7;
    firstHalfJokers += piece->numbers[0] == 7;
    second[piece->numbers[1]] += 1;
  }

  EXPECT_EQ(firstHalfJokers, 0);
  EXPECT_EQ(second[0], 0);
  EXPECT_NEAR(doubles / double(n), 8.0 / 81, 0.005);
  EXPECT_NEAR(jokers / double(n), 2.0 / 27, 0.005);
  const std::array<double, 8> secondShare{0, 5, 8, 11, 14, 17, 20, 6};
  for (int v = 1; v <= 7; ++v) {
    EXPECT_NEAR(second[v] / double(n), secondShare[v] / 81, 0.006) << "second half " << v;
  }
}

}  // namespace
