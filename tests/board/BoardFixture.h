#pragma once

// A board with a real player on the headless platform, the game's sounds
// replaced by sounds that write their names into one log, and a driver that
// runs ticks in the game's order: the player, then the board, then the piece
// in hand or the hand-over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "HeadlessPlatform.h"
#include "SoundLog.h"
#include "TDomino.h"
#include "TGrid.h"
#include "TPlayer.h"

inline TDomino Piece(int first, int second, int angle, int firstColor = 0, int secondColor = 1) {
  TDomino d;
  d.numbers = {first, second};
  d.colors = {firstColor, secondColor};
  d.angle = angle;
  return d;
}

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() {
    BuildDominoPairs();
    player = std::make_unique<TPlayer>();
    grid.SetPlayer(player.get());
  }

  void SetBoard(const board_picture::TRows& rows) { board_picture::SetBoard(grid, rows); }
  std::string Picture() const { return board_picture::Picture(grid); }
  std::string Marks() const { return board_picture::Marks(grid); }
  std::vector<TIntPair> CheckQueue() const { return board_picture::Queue(grid._checkAt); }
  std::vector<TIntPair> NextQueue() const { return board_picture::Queue(grid._nextCheckAt); }

  // Drops a piece straight onto the board, as a valid drop does.
  void Drop(int x, int y, const TDomino& piece) {
    ASSERT_EQ(grid.IsValidPlacement(x, y, piece), 1) << "no room at (" << x << ", " << y << ")";
    grid.PlaceDomino(x, y, piece);
  }

  // One tick in the game's order. A piece comes into the hand as soon as the
  // board is ready; it leaves only through TickWithDrop or by time-out.
  void Tick() {
    player->Update();
    grid.Update();
    if (!player->active && grid.IsReady()) player->active = player->nextActive;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // A tick in which the piece in hand, given the shape, is dropped at (x, y).
  void TickWithDrop(int x, int y, const TDomino& shape) {
    player->Update();
    grid.Update();
    ASSERT_TRUE(player->active) << "no piece in hand";
    *player->active = shape;
    Drop(x, y, *player->active);
    player->SetPlacedDomino();
  }

  THeadlessScope platform;
  TSoundLog sounds;
  std::unique_ptr<TPlayer> player;
  TGrid grid;
};
