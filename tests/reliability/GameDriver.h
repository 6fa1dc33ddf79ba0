#pragma once

// The whole game on the headless platform, started the way main starts it
// (pair table, sounds, seed, title, window, blend, InitGame) and driven the
// way the main loop drives it: ticks of UpdateGame, and now and then a frame
// (clear, origin, DrawGame, flip). The input is scripted through the platform.

#include <gtest/gtest.h>

#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "Random.h"
#include "Sounds.h"
#include "TCursor.h"
#include "TDomino.h"
#include "TDominoView.h"
#include "TGame.h"
#include "TGrid.h"
#include "TLifeMeter.h"
#include "TPlayer.h"
#include "VirtualKeys.h"

class TGameDriver {
 public:
  // Starts the game from the Resources folder of the working directory.
  // Pictures loaded by an earlier game of this process are let go first, so
  // each game loads its own files.
  explicit TGameDriver(unsigned seed) {
    PipImage = nullptr;
    MeterImage = nullptr;
    WasDown = {};
    BuildDominoPairs();
    LoadSounds();
    SeedRandom(static_cast<int>(seed));
    ApplicationTitle = "Varnotel";
    windowOpened = OpenGraphics(800, 600, 0, 60, 0) != nullptr;
    SetBlend(3);
    initResult = game.InitGame();
  }
  ~TGameDriver() {
    SetDrawLog(nullptr);
    UnloadSounds();
  }
  TGameDriver(const TGameDriver&) = delete;
  TGameDriver& operator=(const TGameDriver&) = delete;

  TPlayer& player() { return *game._player; }
  TGrid& grid() { return *game._grid; }

  // One tick; every `frameEvery`-th tick is followed by a frame.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      game.UpdateGame();
      if (++ticks % frameEvery == 0) Frame();
    }
  }
  void Frame() {
    Cls();
    SetOrigin(32, 32);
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
  void PointAt(int x, int y) { platform->MoveMouse(32 + 54 * x + 27, 32 + 54 * y + 27); }
  // A click the cursor sees: held across one tick, released before the next.
  void Click() {
    platform->PressButton(LeftButton);
    Tick();
    platform->ReleaseButton(LeftButton);
    Tick();
  }
  // The piece in hand gets these numbers, ordinary colours and angle 0.
  void ShapePieceInHand(int first, int second) {
    player().active->numbers = {first, second};
    player().active->colors = {0, 1};
    player().active->angle = 0;
  }
  // A lone half of an ordinary kind written straight into a cell.
  void PutLoneHalf(int x, int y, int value) {
    if (grid()._values[x][y] == 0) grid()._spacesFilled += 1;
    grid()._values[x][y] = value;
    grid()._colors[x][y] = 2;
    grid()._angles[x][y] = -1;
  }

  THeadlessScope platform;
  TGame game;
  bool windowOpened = false;
  int initResult = -1;
  int frameEvery = 3;
  long ticks = 0;
  long frames = 0;
};
