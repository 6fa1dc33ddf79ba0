#pragma once

// The game at its busiest, for the tick and frame benchmarks: the real TGame on
// the headless platform, with the model set up directly rather than played
// into. Run from the game's folder (build/game), where Resources/ lies.
//
// StartCascade fills the board with pieces of random numbers and queues every
// cell as if all had just been dropped, so the next ticks run large match
// passes, slides and the cascade's later steps. FillFrame sets up the busiest
// picture the game draws: a full board with poofs and slides under way, 20
// floating scores, the piece in hand with its ghost, the three previews, 10
// lost pieces in flight and the heads-up display.

#include "HeadlessPlatform.h"
#include "Random.h"
#include "TGame.h"

class TBusyScene {
 public:
  // Starts the game on the headless window as the program starts it. Aborts
  // with a message when the resources are not found.
  TBusyScene();
  ~TBusyScene();
  TBusyScene(const TBusyScene&) = delete;
  TBusyScene& operator=(const TBusyScene&) = delete;

  void StartCascade();
  void FillFrame();
  // One frame as the main loop draws it, up to the flip.
  void DrawFrame();

  THeadlessScope platform;
  TMersenneRandom random;
  TGame game;

 private:
  void FillBoard();
  void SetLostPieces();
  TScopedRandomSource _randomGuard{random};
  int _setUps = 0;
};
