#pragma once

// The one game. It owns the board, the player and the four views for the life of
// the program, runs one tick of the rules per timer tick (player, board, then the
// piece in hand or the hand-over, then the views' clocks) and draws one frame
// per pass of its main loop: board, pieces in play, heads-up display.

#include <memory>

class TDominoView;
class TGrid;
class TGridView;
class THudView;
class TPlayer;
class TPlayerView;

class TGame {
 public:
  std::unique_ptr<TGrid> _grid;
  std::unique_ptr<TDominoView> _dominoView;
  std::unique_ptr<TGridView> _gridView;
  std::unique_ptr<TPlayer> _player;
  std::unique_ptr<TPlayerView> _playerView;
  std::unique_ptr<THudView> _hudView;
  // 1 while paused; the main loop toggles it on P.
  int _isPaused = 0;

  TGame();
  virtual ~TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // Loads the font, creates and links the model and the views. Returns 1 when
  // the tile strip could not be loaded (nothing can be drawn without it), else 0.
  virtual int InitGame();
  // Runs until Escape is held or the window's close is requested; returns 0.
  virtual int MainLoop();
  virtual int DrawGame();
  // One tick; does nothing while paused.
  virtual int UpdateGame();
  // At a hand-over: with no free pair left or no life, the notice, then a full life.
  virtual int CheckGameOver();
  // The piece in hand: its validity where the cursor points, the pending turn, the drop.
  virtual int UpdateActiveDomino();
};

// How the program's start-up went.
enum class TStartUp {
  Ready,
  // No window opened (GraphicsError says why): there is nothing to play on.
  NoWindow,
  // InitGame could not read the tile strip: the install is broken.
  NoTileStrip,
};

// The program's start-up once its platform is installed, the same for the
// game, its tests and its benchmarks: the pair table, then the sounds; the
// random numbers seeded; the 800 by 600 window titled Varnotel, blending
// alpha; then the game's InitGame. It stops at the first step that fails.
TStartUp StartGame(TGame& game, int seed);
