#pragma once

// The one game: it owns the board, the player and the four views, runs one tick
// of the rules per timer tick and draws one frame per pass of its main loop.

#include <memory>

class TGame {
 public:
  TGame();
  virtual ~TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  virtual int InitGame();
  // Runs until Escape is held or the window's close is requested; returns 0.
  virtual int MainLoop();
  virtual int DrawGame();
  // One tick; does nothing while paused.
  virtual int UpdateGame();

  int _isPaused = 0;
};
