/*
 * Drives the board and player through BoardTest's tick order and records after each tick the
 * board's wait, the player's busy flag and whether a piece is in hand. The tests check that an
 * idle board only counts its wait down, that a move of one match pass takes 31 ticks and one of
 * two passes 61, and when the all-clear bonus is paid. They also check that the 29-tick wait after
 * a lost piece ends without a second bonus or a repeated infection sweep.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"

using board_picture::Board;

namespace {
// The board's wait, the player's busy flag and whether a piece is in hand.
struct TState {
  int wait, busy, inHand;
  bool operator==(const TState&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TState& s) {
  return os << "{wait " << s.wait << ", busy " << s.busy << ", in hand " << s.inHand << "}";
}
}  // namespace

class CascadeTest : public BoardTest {
 protected:
  // Any piece in hand counts as 1, so traces compare with == and print readably.
  TState State() const { return {grid._wait, player->_isBusy, player->active ? 1 : 0}; }
  // The state after each of the next n ticks.
  std::vector<TState> Run(int n) {
    std::vector<TState> states;
    for (int i = 0; i < n; ++i) {
      Tick();
      states.push_back(State());
    }
    return states;
  }
  // The states the cascade waits through, busy and with no piece in hand.
  static std::vector<TState> Waiting(int from, int to) {
    std::vector<TState> states;
    // Waiting(29, 2) gives 28 states, wait 29 down to 2, each busy with an empty hand.
    for (int w = from; w >= to; --w) states.push_back({w, 1, 0});
    return states;
  }
  static std::vector<TState> Join(std::initializer_list<std::vector<TState>> parts) {
    std::vector<TState> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // Ticks until the board is ready and a piece reaches the hand; it returns only then.
  void HandOver() {
    while (!player->active) Tick();
  }
  int Plays(const std::string& name) const { return sounds.Count(name); }
  // Colours 4 and 5 are newly infected and infected, as in the picture legend.
  int InfectedCells() const {
    int n = 0;
    for (auto& column : grid._colors)
      n += static_cast<int>(
          std::count_if(column.begin(), column.end(), [](int c) { return c == 4 || c == 5; }));
    return n;
  }
};

TEST_F(CascadeTest, IdleBoardIsReadyOnEveryTickAndNeverAdvances) {
  grid._isNew[0][0] = 1;  // an advance would clear it
  for (int t = 1; t <= 100; ++t) {
    Tick();
    // With nothing to wait for, the wait keeps falling below 0 by one a tick, and the board stays
    // ready throughout.
    EXPECT_EQ(grid._wait, -t);
    EXPECT_EQ(grid.IsReady(), 1);
  }
  EXPECT_EQ(grid._isNew[0][0], 1);
  EXPECT_EQ(player->_isBusy, 0);
}

TEST_F(CascadeTest, MoveOfOnePassTakesThirtyOneTicks) {
  HandOver();
  TickWithDrop(3, 3, Piece(1, 2, 1));
  // The drop tick itself leaves wait 30, not busy, with the hand empty.
  EXPECT_EQ(State(), (TState{30, 0, 0}));
  const int pause = player->_lifePause;

  const auto states = Run(31);
  // Busy from wait 30 down to 2, then idle at 1, and the hand is filled at wait 0 on the 31st
  // tick.
  const auto expected = Join({{{30, 1, 0}}, Waiting(29, 2), {{1, 0, 0}, {0, 0, 1}}});
  EXPECT_EQ(states, expected);
  EXPECT_EQ(player->_blockTimer, 298) << "the clock ran only on the tick after the drop and now";
  EXPECT_EQ(player->_lifePause, pause - 2);
  EXPECT_EQ(grid._combo, 0);
}

TEST_F(CascadeTest, MoveOfTwoPassesTakesSixtyOneTicks) {
  // Lone 3 at (1, 0) and lone 6 at (3, 0). The standing (3, 6) dropped at (2, 0) with angle 2 puts
  // its 3 beside the lone 3; once both 3s clear, the 6 slides into (2, 0) beside the other 6 for a
  // second pass.
  SetBoard({". 32- . 62-"});
  HandOver();
  TickWithDrop(2, 0, Piece(3, 6, 2));

  std::vector<TState> states = Run(1);
  EXPECT_EQ(grid._isNew[2][0], 1) << "the first pass made the 6 slide";
  EXPECT_EQ(grid._combo, 1);
  // Ticks 2 to 29 run one at a time, so the slide flag and the sliders can be checked before the
  // 30th tick advances.
  for (int t = 2; t <= 29; ++t) states.push_back(Run(1).front());
  EXPECT_EQ(grid._isNew[2][0], 1) << "flags stand until the advance";
  EXPECT_FALSE(grid._gridAnims->_sliders.IsEmpty());
  states.push_back(Run(1).front());
  EXPECT_EQ(grid._isNew[2][0], 0);
  EXPECT_TRUE(grid._gridAnims->_sliders.IsEmpty());
  EXPECT_TRUE(grid._gridAnims->_clears.IsEmpty());
  // After the advance, only the cell the 6 slid into waits to be checked.
  EXPECT_EQ(CheckQueue(), (std::vector<TIntPair>{{2, 0}}));

  const auto rest = Run(31);
  states.insert(states.end(), rest.begin(), rest.end());
  const auto expected = Join({{{30, 1, 0}},
                              Waiting(29, 2),
                              {{30, 1, 0}},  // advance at P+30
                              {{30, 1, 0}},
                              Waiting(29, 2),
                              {{1, 0, 0}, {0, 0, 1}}});
  EXPECT_EQ(states, expected);
  // The animations stand still on the two ticks with a match pass.
  ASSERT_EQ(grid._gridAnims->_scores.Count(), 2u);
  EXPECT_EQ(grid._gridAnims->_scores.First().life, TFloatScore::DefaultLife - 59);
  EXPECT_EQ(Picture(), Board({}));
  EXPECT_EQ(sounds.plays, (std::vector<std::string>{"match1", "match2"}));
  EXPECT_EQ(player->_blockTimer, 298);
}

TEST_F(CascadeTest, AllClearNeedsMoreThanOnePiecePlaced) {
  HandOver();
  const int start = player->_score;
  TickWithDrop(0, 0, Piece(4, 4, 1));
  HandOver();
  EXPECT_EQ(grid.IsEmpty(), 1);
  EXPECT_EQ(Plays("allclear"), 0) << "the very first piece earns no bonus";
  // A lying (4, 4) pair scores 5 + 40 here. The second (2, 2) pair scores the same, so the 5000
  // below is the all-clear bonus alone.
  EXPECT_EQ(player->_score - start, 5 + 40);

  TickWithDrop(0, 0, Piece(2, 2, 2));
  Ticks(29);
  EXPECT_EQ(Plays("allclear"), 0);
  Tick();  // the end of the move
  EXPECT_EQ(Plays("allclear"), 1);
  EXPECT_EQ(player->_score - start, 2 * (5 + 40) + 5000);
  HandOver();
  Ticks(10);
  EXPECT_EQ(Plays("allclear"), 1);
}

TEST_F(CascadeTest, LostPieceWaitsTwentyNineTicksWithoutEndingAMoveAgain) {
  // Two moves: the second empties the board with more than one piece placed.
  HandOver();
  TickWithDrop(0, 0, Piece(4, 4, 1));
  HandOver();
  TickWithDrop(0, 0, Piece(2, 2, 2));
  HandOver();
  ASSERT_EQ(Plays("allclear"), 1);
  const int score = player->_score;
  const int lives = player->lives;

  while (!player->_lostBlock) Tick();
  EXPECT_EQ(player->lives, lives - 1);
  // The tick that loses the piece costs a life and sets the wait to 29, with the player not busy
  // and the hand empty.
  EXPECT_EQ(State(), (TState{29, 0, 0}));
  grid._isNew[5][5] = 1;  // the wait still ends by clearing these
  grid._gridAnims->AddPoof(1, 1, 5.0f, 5.0f);

  const auto states = Run(29);
  std::vector<TState> expected;
  // The player stays not busy throughout: the wait runs from 28 down to 1, and the hand fills at
  // 0.
  for (int w = 28; w >= 1; --w) expected.push_back({w, 0, 0});
  expected.push_back({0, 0, 1});
  EXPECT_EQ(states, expected);
  EXPECT_EQ(player->_blockTimer, 271);
  EXPECT_EQ(Plays("allclear"), 1) << "no second bonus for a board already cleared";
  EXPECT_EQ(player->_score, score);
  EXPECT_EQ(grid._isNew[5][5], 0);
  EXPECT_TRUE(grid._gridAnims->_clears.IsEmpty());
}

TEST_F(CascadeTest, LostPieceDoesNotRepeatTheLastInfectionStep) {
  // An infected 2 at (0, 0) has two lone neighbours, at (1, 0) and (0, 1). _placed 3 makes the
  // next drop the fourth piece, whose move ends with one sweep spreading to one neighbour.
  SetBoard({"25- 12-", "32-"});
  grid._placed = 3;
  HandOver();
  TickWithDrop(6, 7, Piece(1, 2, 1));  // the fourth piece: a sweep ends its move
  HandOver();
  ASSERT_EQ(InfectedCells(), 2);

  while (!player->_lostBlock) Tick();
  // The lost piece's 29-tick wait, ending with a piece in hand.
  Ticks(29);
  ASSERT_TRUE(player->active);
  EXPECT_EQ(InfectedCells(), 2) << "a second sweep would have taken the other neighbour";
}
