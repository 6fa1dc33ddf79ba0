/*
 * Tests the ring buffer and the piece well that feeds from the domino factory. Ring tests read
 * each slot through At by index and check _first and _length after each Add. Well tests script the
 * random draws so pieces are told apart by their second number, then check that the well previews
 * three pieces, hands out the front one and appends a fresh factory piece at the back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Random.h"
#include "RandomPieceWell.h"
#include "ScriptedRandom.h"
#include "TCircularBuffer.h"
#include "TDominoFactory.h"

namespace {

using Ring = TCircularBuffer<std::string>;

std::shared_ptr<std::string> Obj(const char* name) { return std::make_shared<std::string>(name); }

// Reads slots 0 to _capacity - 1 in At's order and writes "-" for an unset slot, so a ring that is
// not yet full still compares as a list of strings.
std::vector<std::string> Contents(const Ring& ring) {
  std::vector<std::string> out;
  for (int i = 0; i < ring._capacity; ++i) {
    auto o = ring.At(i);
    out.push_back(o ? *o : "-");
  }
  return out;
}

TEST(TCircularBuffer, NewRingIsEmptyWithAllSlotsUnset) {
  auto ring = Ring::Create(3);
  EXPECT_EQ(ring->IsEmpty(), 1);
  EXPECT_EQ(ring->_capacity, 3);
  EXPECT_EQ(ring->_first, 0);
  EXPECT_EQ(ring->_length, 0);
  EXPECT_EQ(Contents(*ring), (std::vector<std::string>{"-", "-", "-"}));
}

TEST(TCircularBuffer, FullRingAnswersOldestFirstAndEachAdditionReplacesTheOldest) {
  auto ring = Ring::Create(3);
  ring->Add(Obj("A"));
  ring->Add(Obj("B"));
  // Not yet full: the first object sits in slot 1 and slot 0 is still unset.
  EXPECT_EQ(Contents(*ring), (std::vector<std::string>{"-", "A", "B"}));
  EXPECT_EQ(ring->_first, 0);

  ring->Add(Obj("C"));
  EXPECT_EQ(Contents(*ring), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ring->_first, 1);
  EXPECT_EQ(ring->IsEmpty(), 0);

  ring->Add(Obj("D"));
  EXPECT_EQ(Contents(*ring), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(ring->_first, 2);
  // D is the fourth addition and lands in raw slot 4 mod 3 = 1, overwriting A.
  EXPECT_EQ(*ring->_array[1], "D");

  for (const char* name : {"E", "F", "G", "H"}) ring->Add(Obj(name));
  EXPECT_EQ(Contents(*ring), (std::vector<std::string>{"F", "G", "H"}));
  // _length counts every addition, not the objects held: eight adds into three slots leave it at 8
  // and _first at 8 - 3 + 1 = 6.
  EXPECT_EQ(ring->_length, 8);
  EXPECT_EQ(ring->_first, 6);
}

TEST(TCircularBuffer, RingOfOneHoldsTheNewestObject) {
  auto ring = Ring::Create(1);
  ring->Add(Obj("A"));
  EXPECT_EQ(*ring->At(0), "A");
  ring->Add(Obj("B"));
  EXPECT_EQ(*ring->At(0), "B");
  EXPECT_EQ(ring->_first, ring->_length) << "so IsEmpty answers 1 for a ring of one";
}

// The test moves its only reference in, so expiry after the third add into two slots shows the
// ring itself let A go.
TEST(TCircularBuffer, ReplacedObjectIsReleased) {
  auto ring = Ring::Create(2);
  auto a = Obj("A");
  std::weak_ptr<std::string> watch = a;
  ring->Add(std::move(a));
  ring->Add(Obj("B"));
  ring->Add(Obj("C"));
  EXPECT_TRUE(watch.expired());
}

class PieceWellTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildDominoPairs(); }
};

// Pair draws 2 to 6 deal (1, 2) ... (1, 6): pieces told apart by their second number.
TEST_F(PieceWellTest, NewWellHoldsTheFactorysFirstThreePiecesAndHandsThemOutInOrder) {
  // The two 16s answer the factory's countdown draws, so no re-arm draw falls within these five
  // pieces; 2, 3 and 4 then deal (1, 2), (1, 3) and (1, 4).
  TScriptedRandom r{16, 16, 2, 3, 4};
  TScopedRandomSource guard(r);
  RandomPieceWell well;
  EXPECT_EQ(r.Left(), 0u) << "construction makes the factory and exactly three pieces";
  EXPECT_EQ(well.Count(), 3);
  EXPECT_EQ(well.PreviewLength(), 3);
  EXPECT_EQ(well.IsEmpty(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(well.PreviewPiece(i)->numbers[1], 2 + i) << i;

  // One pair draw for each of the two GetNext calls below, dealing (1, 5) and (1, 6).
  r.Push({5, 6});
  for (int n = 1; n <= 2; ++n) {
    auto front = well.PreviewPiece(0);
    auto second = well.PreviewPiece(1);
    auto third = well.PreviewPiece(2);
    auto piece = well.GetNext();
    EXPECT_EQ(piece, front) << "GetNext hands out the piece previewed first";
    EXPECT_EQ(piece->numbers[1], 1 + n);
    EXPECT_EQ(well.PreviewPiece(0), second);
    EXPECT_EQ(well.PreviewPiece(1), third);
    // After hand-out n the back piece is the (3 + n)th dealt: n = 1 gives (1, 5).
    EXPECT_EQ(well.PreviewPiece(2)->numbers[1], 4 + n) << "the new piece goes to the back";
    EXPECT_EQ(piece->angle, 0);
  }
  EXPECT_EQ(r.Left(), 0u) << "each GetNext makes exactly one piece";
}

// Two generators with the same seed give the well and the bare factory the same draws, so the
// well's three-piece lookahead must not change which piece comes nth.
TEST_F(PieceWellTest, NthPieceHandedOutIsTheFactorysNthPiece) {
  TMersenneRandom wellSource, factorySource;
  wellSource.Seed(77);
  factorySource.Seed(77);

  std::vector<TDomino> fromWell, fromFactory;
  {
    TScopedRandomSource guard(wellSource);
    RandomPieceWell well;
    for (int i = 0; i < 60; ++i) fromWell.push_back(*well.GetNext());
  }
  {
    TScopedRandomSource guard(factorySource);
    TDominoFactory factory;
    for (int i = 0; i < 60; ++i) fromFactory.push_back(*factory.CreateDomino());
  }
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(fromWell[i].numbers, fromFactory[i].numbers) << "piece " << i + 1;
    EXPECT_EQ(fromWell[i].colors, fromFactory[i].colors) << "piece " << i + 1;
  }
}

// Two hand-outs still report only 1, not a count of two.
TEST_F(PieceWellTest, WasAdvancedReportsAHandOutOnceAndThenClears) {
  RandomPieceWell well;
  EXPECT_EQ(well.WasAdvanced(), 0);
  well.GetNext();
  well.GetNext();
  EXPECT_EQ(well.WasAdvanced(), 1);
  EXPECT_EQ(well.WasAdvanced(), 0);
}

}  // namespace
