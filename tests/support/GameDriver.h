#pragma once

// The whole game on the headless platform, started by StartGame as main
// starts it and driven the way the main loop drives it: ticks of UpdateGame,
// and now and then a frame (clear, origin, DrawGame, flip). The input is
// scripted through the platform: the pointer over a board cell, clicks the
// cursor sees, keys.
//
// The game is a TGame, or a class made from it that watches what the game
// does. Start-up failures are not asserted here: startUp says how it went,
// for the test to check as it needs.

#include <initializer_list>
#include <utility>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "Rotation.h"
#include "Sounds.h"
#include "TCursor.h"
#include "TDomino.h"
#include "TDominoView.h"
#include "TGame.h"
#include "TGrid.h"
#include "TLifeMeter.h"
#include "TPlayer.h"
#include "TileTraits.h"
#include "VirtualKeys.h"

template <class Game>
class TBasicGameDriver {
 public:
  // Starts the game from the Resources folder of the working directory.
  // Pictures loaded by an earlier game of this process are let go first, so
  // each game loads its own files.
  explicit TBasicGameDriver(unsigned seed) {
    PipImage = nullptr;
    MeterImage = nullptr;
    WasDown = {};
    startUp = StartGame(game, static_cast<int>(seed));
  }
  ~TBasicGameDriver() {
    SetDrawLog(nullptr);
    UnloadSounds();
  }
  TBasicGameDriver(const TBasicGameDriver&) = delete;
  TBasicGameDriver& operator=(const TBasicGameDriver&) = delete;

  TPlayer& player() { return *game._player; }
  TGrid& grid() { return *game._grid; }

  // One tick; every `frameEvery`-th tick is followed by a frame (none at 0).
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      game.UpdateGame();
      ticks += 1;
      if (frameEvery > 0 && ticks % frameEvery == 0) Frame();
    }
  }
  void Frame() {
    Cls();
    SetOrigin(BoardGeometry::BoardLeft, BoardGeometry::BoardTop);
    game.DrawGame();
    FlipWithSync(-1);
    frames += 1;
  }
  // Ticks until a piece is in hand, at most `limit`; false if none came.
  bool TickUntilPieceInHand(int limit = 200) {
    for (int i = 0; i < limit && !player().active; ++i) Tick();
    return player().active != nullptr;
  }

  // The pointer over the middle of board cell (x, y), which may lie off the board.
  void PointAt(int x, int y) {
    constexpr int size = BoardGeometry::CellSize;
    platform->MoveMouse(BoardGeometry::BoardLeft + size * x + size / 2,
                        BoardGeometry::BoardTop + size * y + size / 2);
  }
  // A click the cursor sees: held across one tick, released before the next.
  void Click() {
    platform->PressButton(LeftButton);
    Tick();
    platform->ReleaseButton(LeftButton);
    Tick();
  }

  // The piece gets these numbers, ordinary colours and angle 0.
  static void ShapePiece(TDomino& piece, int first, int second) {
    piece.numbers = {first, second};
    piece.colors = {TileTraits::FirstHalfColor, TileTraits::SecondHalfColor};
    piece.angle = 0;
  }
  void ShapePieceInHand(int first, int second) { ShapePiece(*player().active, first, second); }
  // A lone half of an ordinary kind written straight into a cell.
  void PutLoneHalf(int x, int y, int value) {
    if (grid()._values[x][y] == 0) grid()._spacesFilled += 1;
    grid()._values[x][y] = value;
    grid()._colors[x][y] = TileTraits::LoneHalfColor;
    grid()._angles[x][y] = Rotation::SingleTile;
  }
  // Lone 1s and 2s in a chequer, which holds no group of equal numbers, in
  // every cell but the ones to be left as they are.
  void PutChequer(std::initializer_list<std::pair<int, int>> leftAlone = {}) {
    for (int x = 0; x < grid()._width; ++x) {
      for (int y = 0; y < grid()._height; ++y) {
        bool skip = false;
        for (const auto& [ax, ay] : leftAlone) skip = skip || (ax == x && ay == y);
        if (!skip) PutLoneHalf(x, y, 1 + (x + y) % 2);
      }
    }
  }

  THeadlessScope platform;
  Game game;
  TStartUp startUp = TStartUp::NoWindow;
  int frameEvery = 3;
  long ticks = 0;
  long frames = 0;
};

using TGameDriver = TBasicGameDriver<TGame>;
