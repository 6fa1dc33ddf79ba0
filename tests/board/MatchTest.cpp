/*
 * Exercises CheckMatches on small boards. Each seed in the check queue floods neighbouring cells
 * of its number, and the group is removed and scored with ScoreForMove at the current combo. The
 * surviving partner of a removed half slides into that half's cell and is queued in _nextCheckAt.
 * NextStep stands in for the next cascade step: AdvanceCombo moves that queue into _checkAt, and
 * CheckMatches runs again. The cases pin how jokers, blockers, bonus halves and infected cells
 * join or stay out of groups, where the floating score rises, and that every placement adds 5
 * points of its own.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "Scoring.h"

using board_picture::Board;
using board_picture::MarkRows;

namespace {
// A plain copy of a floating score's combo, points and position, so that whole lists compare with
// == and print on failure.
struct TShownScore {
  int combo, score;
  float x, y;
  bool operator==(const TShownScore&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TShownScore& s) {
  return os << "{x" << s.combo << " " << s.score << " at " << s.x << ", " << s.y << "}";
}
}  // namespace

// Adds score helpers and a cascade step to BoardTest.
class MatchTest : public BoardTest {
 protected:
  // Lists the floating scores in list order, one per scoring step.
  std::vector<TShownScore> Scores() const {
    std::vector<TShownScore> out;
    for (const TFloatScore& s : grid._gridAnims->_scores)
      out.push_back({s.combo, s.score, s.x, s.y});
    return out;
  }
  // The next cascade step: the slid cells become the queue and are tested.
  void NextStep() {
    // Stops the test when nothing slid, since a further step would have no seeds.
    ASSERT_FALSE(grid._nextCheckAt.IsEmpty()) << "nothing slid";
    grid.AdvanceCombo();
    grid.CheckMatches();
  }
  int ScoreSinceStart() const { return player->_score - startScore; }

  // The score before the test's own drops, so that ScoreSinceStart counts only those drops.
  int startScore = player->_score;
};

TEST_F(MatchTest, NothingMatches) {
  SetBoard({". 20- . 40-"});
  Drop(2, 1, Piece(3, 5, 0));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({". 20- 51v 40-", ". . 30^"}));
  EXPECT_EQ(Marks(), MarkRows({"..c", "..c"})) << "both seeds entered, neither removed";
  EXPECT_TRUE(sounds.plays.empty());
  EXPECT_EQ(grid._combo, 0);
  EXPECT_TRUE(grid._checkAt.IsEmpty());
  EXPECT_TRUE(grid._nextCheckAt.IsEmpty());
  EXPECT_TRUE(grid._gridAnims->_scores.IsEmpty());
  EXPECT_TRUE(grid._gridAnims->_clears.IsEmpty());
  // 5 for the placement and nothing for matches.
  EXPECT_EQ(ScoreSinceStart(), 5);
}

TEST_F(MatchTest, ExampleA_PlacedDoubleVanishes) {
  SetBoard({"", "", "", ". 32-"});
  Drop(2, 3, Piece(4, 4, 1));
  // First half, then second; angle 1 puts the second half at x + 1.
  ASSERT_EQ(CheckQueue(), (std::vector<TIntPair>{{2, 3}, {3, 3}}));
  grid.CheckMatches();

  EXPECT_EQ(Picture(), Board({"", "", "", ". 32-"}));
  EXPECT_EQ(Marks(), MarkRows({})) << "removed cells go back to unmarked";
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match1"}));
  EXPECT_EQ(grid._combo, 1);
  // 5 for the placement plus ScoreForMove(2, 1) = 40.
  EXPECT_EQ(ScoreSinceStart(), 5 + 40);
  EXPECT_EQ(player->_dominos, 2);
  EXPECT_EQ(grid._level->_dominos, 2);
  // The score rises at (3, 3), the later of the two removed cells in board order.
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{1, 40, 3, 3}}));
  // Only the 3 at (1, 3) is left.
  EXPECT_EQ(grid._spacesFilled, 1);
  EXPECT_EQ(grid._gridAnims->_clears.Count(), 2u);
  EXPECT_TRUE(grid._gridAnims->_sliders.IsEmpty()) << "a double's halves never slide";
  EXPECT_TRUE(grid._nextCheckAt.IsEmpty());
  EXPECT_TRUE(grid._checkAt.IsEmpty());
}

TEST_F(MatchTest, ExampleB_JokerWhosePartnerHoldsTheNumberStaysOut) {
  SetBoard({"", "", "", ". . . . . 52-"});
  // The 5 lands at (4, 3) beside the 5 at (5, 3). Angle 2 puts the joker, value 7, below at (4,
  // 4), and it does not join the pair.
  Drop(4, 3, Piece(5, 7, 2));
  grid.CheckMatches();

  EXPECT_EQ(Picture(), Board({"", "", "", ". . . . J2-"})) << "the joker slid up as a lone half";
  EXPECT_EQ(grid._isNew[4][3], 1);
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{4, 3}}));
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match1"}));
  EXPECT_EQ(grid._combo, 1);
  EXPECT_EQ(ScoreSinceStart(), 5 + 40);
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{1, 40, 5, 3}}));
  ASSERT_EQ(grid._gridAnims->_sliders.Count(), 1u);
  const TSlideTile& slide = grid._gridAnims->_sliders.First();
  EXPECT_EQ(slide.number, 7);
  EXPECT_EQ(slide.color, 2);
  EXPECT_EQ(slide.x, 4.0f);
  EXPECT_EQ(slide.y, 4.0f) << "starts at the joker's old cell";
  EXPECT_LT(slide.ym, 0.0f) << "and moves up";

  // The joker alone as a seed starts nothing, and is not even marked.
  NextStep();
  EXPECT_EQ(Picture(), Board({"", "", "", ". . . . J2-"}));
  EXPECT_EQ(Marks(), MarkRows({}));
  EXPECT_EQ(sounds.plays.size(), 1u);
  EXPECT_EQ(grid._combo, 1);
  EXPECT_TRUE(grid._nextCheckAt.IsEmpty());
}

TEST_F(MatchTest, ExampleC_BrokenPieceSlidesAndMatchesInTheNextStep) {
  SetBoard({". 32- . 62-"});
  Drop(2, 0, Piece(3, 6, 2));
  // The 3 at (2, 0) pairs with (1, 0). The 6 below it at (2, 1) slides up and now stands beside
  // the 6 at (3, 0).
  grid.CheckMatches();

  EXPECT_EQ(Picture(), Board({". . 62- 62-"}));
  EXPECT_EQ(Marks(), MarkRows({"", "..c"})) << "the seed that found no group left its mark behind";
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{2, 0}}));
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{1, 40, 2, 0}}));

  // Second step at combo 2: ScoreForMove(2, 2) = 240, for a total of 5 + 40 + 240.
  NextStep();
  EXPECT_EQ(Picture(), Board({}));
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match1", "match2"}));
  EXPECT_EQ(grid._combo, 2);
  EXPECT_EQ(ScoreSinceStart(), 5 + 40 + 240);
  EXPECT_EQ(player->_dominos, 4);
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{1, 40, 2, 0}, {2, 240, 3, 0}}));
  EXPECT_EQ(grid.IsEmpty(), 1);
}

TEST_F(MatchTest, JokerLinksCellsOnBothSidesOnceAFloodReachesIt) {
  SetBoard({"", "", "", ". 52- . 52-"});
  Drop(2, 3, Piece(7, 3, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "", "", ". 52- J0v 52-", ". . 31^"}))
      << "no flood starts from a joker, even between two equal numbers";
  EXPECT_TRUE(sounds.plays.empty());

  // The 5 at (0, 3) floods (1, 3), then passes through the joker at (2, 3) to (3, 3). Four cells
  // give ScoreForMove(4, 1) = 120, and the 1 under (0, 3) and the joker's 3 slide up.
  Drop(0, 3, Piece(5, 1, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "", "", "12- . 32-"}));
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{0, 3}, {2, 3}}))
      << "the joker's 3 slid into the joker's cell";
  EXPECT_EQ(player->_dominos, 4);
  EXPECT_EQ(ScoreSinceStart(), 5 + 5 + 120);
}

TEST_F(MatchTest, LoneJokerJoinsAnyNumber) {
  SetBoard({"42- J2- 42-"});
  grid._checkAt.AddLast(TIntPair::Create(1, 0));  // as if the joker had just slid there
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"42- J2- 42-"}));
  EXPECT_EQ(Marks(), MarkRows({}));

  // The 4 at (0, 1) reaches (0, 0), then the joker, then (2, 0), so four cells go and the 1 slides
  // up into (0, 1).
  Drop(0, 1, Piece(4, 1, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "12-"}));
  EXPECT_EQ(player->_dominos, 4);
  EXPECT_EQ(ScoreSinceStart(), 5 + Scoring::ScoreForMove(4, 1));
}

TEST_F(MatchTest, JokerBesideTwoGroupsGoesToTheFirstQueuedSeed) {
  struct Case {
    const char* name;
    int x;
    TDomino piece;
    std::string after;
  };
  // A lone joker at (2, 2) under the dropped 4, beside a lone 5 under the dropped 5.
  const Case cases[] = {
      {"the 4 queued first takes the joker; the 5s pair anyway", 2, Piece(4, 5, 1), Board({})},
      {"the 5 queued first takes the joker; the 4 is left alone and slides", 3, Piece(5, 4, 3),
       Board({"", ". . . 42-"})},
  };
  for (const Case& c : cases) {
    // The angle decides which seed is queued first. Angle 1 queues the 4 at (2, 1) first; angle 3
    // queues the 5 at (3, 1) first, with the 4 at (2, 1) second. The joker joins only the group
    // that reaches it first, so in the second case the 4 has no group and slides into (3, 1).
    SetBoard({"", "", ". . J2- 52-"});
    Drop(c.x, 1, c.piece);
    grid.CheckMatches();
    EXPECT_EQ(Picture(), c.after) << c.name;
  }
}

TEST_F(MatchTest, BlockerStaysOutUntilItSlides) {
  SetBoard({"", "", ". . . 52-", ". . . 20> 53<"});
  // The new 5 at (5, 3) sits beside the blocker's 5 at (4, 3), and nothing matches.
  Drop(5, 3, Piece(5, 1, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "", ". . . 52-", ". . . 20> 53< 50v", ". . . . . 11^"}));
  EXPECT_TRUE(sounds.plays.empty());

  // Breaking the blocker's piece makes it a lone half, which matches.
  Drop(2, 3, Piece(2, 6, 2));
  // The 2 at (2, 3) pairs with (3, 3). That frees the blocker at (4, 3) to slide into (3, 3) as a
  // plain 5 under the 5 at (3, 2), and the 6 slides up into (2, 3).
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "", ". . . 52-", ". . 62- 52- . 50v", ". . . . . 11^"}));
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{2, 3}, {3, 3}}));

  // Step two: (3, 3) and (3, 2) pair at combo 2 for 240.
  NextStep();
  EXPECT_EQ(Picture(), Board({"", "", "", ". . 62- . . 50v", ". . . . . 11^"}));
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match1", "match2"}));
  EXPECT_EQ(ScoreSinceStart(), 5 + 5 + 40 + 240);
}

TEST_F(MatchTest, InfectedCellsVanishWithTheirGroupWithoutCounting) {
  struct Case {
    int color1, color2, counted;
  };
  // Each case gives the colours of the two existing 2s. All three 2s always go, but a cell
  // coloured 5 adds nothing to dominos, the level or the score. A colour 4, newly infected cell
  // still counts.
  for (Case c : {Case{2, 2, 3}, Case{5, 5, 1}, Case{4, 5, 2}, Case{4, 4, 3}}) {
    const int before = player->_score, dominos = player->_dominos;
    const int levelDominos = grid._level->_dominos;
    std::string row = "2" + std::to_string(c.color1) + "- 2" + std::to_string(c.color2) + "-";
    SetBoard({row});
    Drop(2, 0, Piece(2, 3, 2));
    grid.CheckMatches();
    EXPECT_EQ(Picture(), Board({". . 32-"})) << "colours " << c.color1 << c.color2;
    EXPECT_EQ(player->_dominos - dominos, c.counted);
    EXPECT_EQ(grid._level->_dominos - levelDominos, c.counted);
    EXPECT_EQ(player->_score - before, 5 + Scoring::ScoreForMove(c.counted, 1));
    // Resets the combo and the slid 3's queue, so the next case starts a fresh move.
    grid._combo = 0;
    grid._nextCheckAt.Clear();
  }
}

TEST_F(MatchTest, GroupOfOnlyInfectedCellsScoresNothingButStillSlides) {
  SetBoard({"", "25v 40v", "60^ 25^"});
  // The 4s at (1, 1), (2, 1) and (3, 1) go, and the infected 2 from (1, 2) slides up beside the
  // infected 2 at (0, 1).
  Drop(2, 1, Piece(4, 4, 1));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", "25v 25-", "60^"})) << "the infected half kept its colour";
  EXPECT_EQ(grid._combo, 1);
  const int score = player->_score;
  sounds.plays.clear();

  // Both 2s are infected, so the pair goes with no points, no sound and no raise of the combo. The
  // 6 under (0, 1) still slides up and is queued.
  NextStep();
  EXPECT_EQ(Picture(), Board({"", "62-"}));
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{0, 1}}));
  EXPECT_EQ(grid._gridAnims->_clears.Count(), 2u) << "both still poof";
  EXPECT_TRUE(sounds.plays.empty());
  EXPECT_EQ(player->_score, score);
  EXPECT_EQ(grid._combo, 1);
  EXPECT_EQ(grid._gridAnims->_scores.Count(), 1u) << "no floating score for this step";
}

TEST_F(MatchTest, BonusHalfRaisesTheComboOfItsOwnStep) {
  SetBoard({". 32-"});
  // Angle 0 sends the second half, a 3 coloured 6, to (2, 0), where it pairs with (1, 0). The
  // bonus makes this first step combo 2 and worth 240, and the 1 slides up.
  Drop(2, 1, Piece(1, 3, 0, 0, 6));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({". . 12-"}));
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match2"}));
  EXPECT_EQ(grid._combo, 2);
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{2, 240, 2, 0}}));
}

TEST_F(MatchTest, BothHalvesRemovedInOnePassNeitherSlides) {
  struct Case {
    const char* name;
    board_picture::TRows board;
    int x, y;
    TDomino piece;
    int removed;
  };
  // Each case removes every cell on the board, both halves included, so no half is left to slide
  // and nothing is queued.
  const Case cases[] = {
      {"double, first half below", {}, 2, 3, Piece(4, 4, 0), 2},
      {"double, first half above", {}, 2, 2, Piece(4, 4, 2), 2},
      {"double, first half right", {}, 3, 3, Piece(4, 4, 3), 2},
      {"halves in two groups", {"", "", "", ". 42- . . 52-"}, 2, 3, Piece(4, 5, 1), 4},
      {"halves in two groups, reversed", {"", "", "", ". 52- . . 42-"}, 3, 3, Piece(4, 5, 3), 4},
  };
  for (const Case& c : cases) {
    SetBoard(c.board);
    const int dominos = player->_dominos;
    Drop(c.x, c.y, c.piece);
    grid.CheckMatches();
    EXPECT_EQ(Picture(), Board({})) << c.name;
    EXPECT_TRUE(grid._nextCheckAt.IsEmpty()) << c.name;
    EXPECT_EQ(player->_dominos - dominos, c.removed) << c.name;
    grid._gridAnims->Reset();
    EXPECT_EQ(grid._spacesFilled, 0);
  }
}

TEST_F(MatchTest, FloatingScoreRisesFromTheLastCellInBoardOrder) {
  // Four 3s on the left; three 2s on the right, one of them infected and the
  // lowest in the rightmost column.
  SetBoard({"", "", ". . . . 22-", "32- 32- . . 25-", ". 32-"});
  Drop(2, 3, Piece(3, 2, 1));
  // Six cells count: the four 3s and the two healthy 2s. The score rises from (4, 3), the last
  // removed cell when going column by column and down each column; a row-by-row order would end at
  // (1, 4). The infected cell sets the position though it adds nothing.
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({}));
  EXPECT_EQ(player->_dominos, 6);
  EXPECT_EQ(Scores(), (std::vector<TShownScore>{{1, Scoring::ScoreForMove(6, 1), 4, 3}}));
  EXPECT_EQ(grid._lastRemovedX, 4);
  EXPECT_EQ(grid._lastRemovedY, 3);
}

TEST_F(MatchTest, SlidCellsAreQueuedColumnByColumn) {
  // The removed 3s at (2, 2), (3, 1) and (3, 2) each leave a partner behind; a
  // row-by-row scan would queue (3, 1) first.
  SetBoard({"", ". . . 30> 51<", ". . 31v", ". . 50^"});
  Drop(3, 2, Piece(3, 6, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"", ". . . 52-", ". . 52- 62-", ""}));
  EXPECT_EQ(NextQueue(), (std::vector<TIntPair>{{2, 2}, {3, 1}, {3, 2}}));
  for (auto [x, y] : {std::pair{2, 2}, {3, 1}, {3, 2}}) EXPECT_EQ(grid._isNew[x][y], 1);
  EXPECT_EQ(grid._gridAnims->_sliders.Count(), 3u);

  // AdvanceCombo moves the slid cells into the check queue in the same order and sets the same
  // _wait of 30 that a placement sets.
  grid.AdvanceCombo();
  EXPECT_EQ(CheckQueue(), (std::vector<TIntPair>{{2, 2}, {3, 1}, {3, 2}}));
  EXPECT_TRUE(grid._nextCheckAt.IsEmpty());
  EXPECT_EQ(grid._wait, 30);
}
