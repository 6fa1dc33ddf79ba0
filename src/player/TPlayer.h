#pragma once

// What belongs to the player rather than the board: the piece in hand and the
// one that comes next, the cursor, the well, the score, the life with its pause
// after every score, the lives, the time limit for dropping a piece, the count
// of removed cells, and the one-tick flags by which the board and the views
// learn that a piece has left the hand or been lost.
//
// The player's clocks (life pause, time limit, life drain) only run on ticks on
// which the board is not busy resolving a move; the board sets `_isBusy`.

#include <memory>

#include "IPieceWell.h"
#include "TCursor.h"
#include "TDomino.h"
#include "TDominoFactory.h"

class TPlayer {
 public:
  static constexpr int MaxScore = 999999999;
  static constexpr int DefaultLife = 50000;
  static constexpr int LifePause = 30;
  static constexpr int MaxPause = 180;

  // The piece in hand; none from the moment a piece leaves the hand until the
  // game hands `nextActive` over.
  std::shared_ptr<TDomino> active;
  std::shared_ptr<TDomino> nextActive;
  int angle = 0;
  std::unique_ptr<TCursor> Cursor;
  int life = 0;
  // Life lost on every draining tick.
  int _lifeLoss = 0;
  // May go below 0; nothing reacts to it.
  int lives = 0;
  std::unique_ptr<IPieceWell> Well;
  // 1 when the piece in hand fits where the cursor points (set by the game).
  int _isValidPlay = 0;
  // Ticks before life starts to drain; keeps counting down below 0.
  int _lifePause = 0;
  int _score = 0;
  // Removed cells credited by the board.
  int _dominos = 0;
  // Never set: the well owns the factory.
  IDominoFactory* _dominoFactory = nullptr;
  // 1 from the moment a piece leaves the hand until the next Update starts.
  int _hasPlacedBlock = 0;
  // 1 while the board resolves a move.
  int _isBusy = 0;
  // Ticks left to drop the piece.
  int _blockTimer = 0;
  // The piece lost on time-out, until the next unbusy Update.
  std::shared_ptr<TDomino> _lostBlock;

  // Takes the first piece from a new well into `nextActive`.
  TPlayer();
  virtual ~TPlayer() = default;

  // The time limit in ticks.
  virtual int BlockTime() const;
  // Adds points (capped), resets the life pause from what was left of it and
  // the points, and refills life for points above 35.
  virtual int IncreaseScore(int points);
  virtual int Score() const;
  virtual int CreditDominos(int n);
  virtual int Dominos() const;
  // Once per unpaused tick: reads the cursor, then runs the clocks unless busy.
  virtual int Update();
  virtual int HasPlacedDomino() const;
  // The piece leaves the hand (dropped or lost): the next comes from the well
  // and the time limit starts again.
  virtual int SetPlacedDomino();
  virtual int LoseLife();

 private:
  void DrainLife();
};
