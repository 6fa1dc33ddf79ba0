/*
 * Checks placement on a fresh 8 by 8 board. PlaceDomino writes each half's number, colour and
 * angle; the second half goes one cell toward the piece's angle and points back. It queues both
 * cells for matching, counts the piece, sets _wait to 30 and adds 5 points. IsValidPlacement needs
 * both cells on the board and free, DoLegalMovesExist reports whether two side-by-side empty cells
 * remain, and Clear empties the cells but keeps the move in progress. Drop, Piece and SetBoard
 * come from BoardTest.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"

using PlacementTest = BoardTest;

TEST_F(PlacementTest, NewBoard) {
  // Every per-cell array starts at zero, and OR-ing all five checks them at once.
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(grid._values[x][y] | grid._colors[x][y] | grid._marked[x][y] | grid._isNew[x][y] |
                    grid._angles[x][y],
                0)
          << x << ", " << y;
    }
  }
  EXPECT_EQ(grid._width, 8);
  EXPECT_EQ(grid._height, 8);
  EXPECT_EQ(grid.IsEmpty(), 1);
  // An empty board has room for a piece.
  EXPECT_EQ(grid.DoLegalMovesExist(), 1);
  EXPECT_EQ(grid._wait, 0);
  EXPECT_EQ(grid.IsReady(), 1);
  // The level's goal of 20 cells, as in the TNormalLevel tests.
  EXPECT_EQ(grid._level->_needed, 20);
  EXPECT_EQ(grid._level->Progress(), 0.0);
  EXPECT_TRUE(grid._checkAt.IsEmpty());
}

TEST_F(PlacementTest, PlaceWritesBothHalvesQueuesThemAndStartsTheMove) {
  const int score = player->_score;
  Drop(4, 6, Piece(3, 5, 0));
  EXPECT_EQ(Picture(), board_picture::Board({"", "", "", "", "", ". . . . 51v", ". . . . 30^"}));
  // First half queued before the second; angle 0 puts the second half one row up.
  EXPECT_EQ(CheckQueue(), (std::vector<TIntPair>{{4, 6}, {4, 5}}));
  EXPECT_EQ(grid._spacesFilled, 2);
  EXPECT_EQ(grid._placed, 1);
  EXPECT_EQ(grid._wait, 30);
  EXPECT_EQ(player->_score, score + 5);
  EXPECT_EQ(player->_lifePause, 61) << "the 5 points go through the player's scoring";
}

TEST_F(PlacementTest, SecondHalfLandsTowardThePiecesAngle) {
  struct Case {
    int angle, secondX, secondY, secondAngle;
  };
  // Angles 0 to 3 put the second half above, right, below and left of (3, 3), and it takes the
  // opposite angle: 0 with 2, and 1 with 3.
  for (Case c : {Case{0, 3, 2, 2}, Case{1, 4, 3, 3}, Case{2, 3, 4, 0}, Case{3, 2, 3, 1}}) {
    // A fresh grid per case, so that earlier placements don't collide.
    TGrid board;
    board.SetPlayer(player.get());
    // Numbers 1 and 2 with colours 6 and 3, one of each per half, as the checks below read them.
    board.PlaceDomino(3, 3, Piece(1, 2, c.angle, 6, 3));
    EXPECT_EQ(board._values[3][3], 1);
    EXPECT_EQ(board._colors[3][3], 6);
    EXPECT_EQ(board._angles[3][3], c.angle);
    EXPECT_EQ(board._values[c.secondX][c.secondY], 2) << "angle " << c.angle;
    EXPECT_EQ(board._colors[c.secondX][c.secondY], 3) << "angle " << c.angle;
    EXPECT_EQ(board._angles[c.secondX][c.secondY], c.secondAngle) << "angle " << c.angle;
    EXPECT_EQ(board_picture::Queue(board._checkAt),
              (std::vector<TIntPair>{{3, 3}, {c.secondX, c.secondY}}));
  }
}

TEST_F(PlacementTest, IsValidPlacement) {
  SetBoard({
      "... ... ... ... ... ... ... ...",
      "... ... 12- ... ... ... ... ...",
  });
  struct Case {
    int x, y, angle, valid;
  };
  // Each half must be on the board and empty. (7, 3) with angle 1 reaches x = 8 and fails, while
  // angle 3 reaches (6, 3). Of the collision cases, (2, 1, 2) starts on the filled (2, 1) and the
  // other three put their second half there. (2, 2) with angle 2 reaches (2, 3) and passes.
  const Case cases[] = {
      {3, 3, 0, 1},  {3, 3, 1, 1}, {3, 3, 2, 1}, {3, 3, 3, 1},   // open board
      {7, 3, 1, 0},  {7, 3, 3, 1},                               // last column
      {0, 3, 3, 0},  {0, 3, 1, 1},                               // first column
      {3, 0, 0, 0},  {3, 0, 2, 1},                               // top row
      {3, 7, 2, 0},  {3, 7, 0, 1},                               // bottom row
      {-1, 3, 1, 0}, {8, 0, 3, 0}, {3, 8, 0, 0}, {3, -1, 2, 0},  // first half off the board
      {2, 1, 2, 0},  {2, 2, 0, 0}, {1, 1, 1, 0}, {3, 1, 3, 0},   // either half on a filled cell
      {2, 2, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.IsValidPlacement(c.x, c.y, Piece(1, 2, c.angle)), c.valid)
        << "(" << c.x << ", " << c.y << ") angle " << c.angle;
  }
}

TEST_F(PlacementTest, OneHalfPieceStillNeedsItsPartnerCellOnTheBoard) {
  // A one-cell piece. IsValidPlacement still rejects it where the partner cell would fall off the
  // board, as at (7, 2) with angle 1.
  TDomino single = Piece(4, 0, 1);
  single.length = 1;
  EXPECT_EQ(grid.IsValidPlacement(7, 2, single), 0);
  SetBoard({"... 40-"});
  EXPECT_EQ(grid.IsValidPlacement(0, 0, single), 1) << "only the first cell must be free";
  Drop(0, 0, single);
  // Only (0, 0) is written, with angle 1, and the existing 4 at (1, 0) is left as it was.
  EXPECT_EQ(Picture(), board_picture::Board({"40> 40-"}));
  EXPECT_EQ(CheckQueue(), (std::vector<TIntPair>{{0, 0}}));
  // One existing cell plus the one written.
  EXPECT_EQ(grid._spacesFilled, 2);
}

TEST_F(PlacementTest, FreePairs) {
  const std::string full = "11- 11- 11- 11- 11- 11- 11- 11-";
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> empty;
    int pairs;
  };
  const Case cases[] = {
      {"a pair in the last column", {{7, 3}, {7, 4}}, 1},
      {"a pair in the last row", {{2, 7}, {3, 7}}, 1},
      {"a pair in the first row", {{0, 0}, {1, 0}}, 1},
      {"two cells apart", {{0, 0}, {2, 0}}, 0},
      {"diagonal neighbours", {{4, 4}, {5, 5}}, 0},
      {"one cell", {{6, 6}}, 0},
      {"no empty cell", {}, 0},
  };
  for (const Case& c : cases) {
    SetBoard({full, full, full, full, full, full, full, full});
    // Empties cells by value only; their colours stay as set.
    for (auto [x, y] : c.empty) grid._values[x][y] = 0;
    EXPECT_EQ(grid.DoLegalMovesExist(), c.pairs) << c.name;
  }
  SetBoard({full, full, full, full, full, full, full, full});
  // (7, 4) with angle 0 reaches (7, 3), the same pair the first case finds.
  grid._values[7][3] = grid._values[7][4] = 0;
  EXPECT_EQ(grid.IsValidPlacement(7, 4, Piece(1, 2, 0)), 1);
}

TEST_F(PlacementTest, ClearEmptiesCellsButKeepsAnglesAndTheMove) {
  Drop(2, 2, Piece(3, 4, 1));
  grid._isNew[2][2] = 1;
  grid._marked[3][2] = TGrid::MARK_CHECKED;
  grid._combo = 2;
  // Clear resets the placed count but leaves the angles, the combo, the wait and the check queue
  // as they were.
  grid.Clear();
  EXPECT_EQ(grid.IsEmpty(), 1);
  EXPECT_EQ(grid._placed, 0);
  EXPECT_EQ(grid._values[2][2] | grid._colors[3][2] | grid._isNew[2][2] | grid._marked[3][2], 0);
  EXPECT_EQ(grid._angles[2][2], 1);
  EXPECT_EQ(grid._combo, 2);
  EXPECT_EQ(grid._wait, 30);
  EXPECT_EQ(CheckQueue().size(), 2u);
}
