#pragma once

// The 8 by 8 board and its rules. A dropped piece is written into two cells
// and queued; on the next tick the match pass floods out from the queued
// cells, removes every group of two or more equal numbers, lets the surviving
// half of each broken piece slide into its partner's cell and queues it for
// the next step. The board waits 30 ticks between steps, keeps the player busy
// meanwhile, and at the end of the move resets the combo, pays the all-clear
// bonus and lets the infection take its step.
//
// Board scans run column by column, x from 0 to 7, and within a column y from
// 0 (top) to 7; the removal and the infection's sweep depend on that order.
//
// Invariants: a filled cell's angle is -1 or points at its filled partner,
// whose angle points back; _spacesFilled is the number of filled cells; every
// queued cell holds a half when its pass tests it.

#include <memory>

#include "IGrid.h"
#include "List.h"
#include "TGridAnimations.h"
#include "TIntPair.h"
#include "TNormalLevel.h"

class TDomino;
class TPlayer;

class TGrid : public IGrid {
 public:
  static constexpr int MARK_UNMARKED = 0;
  static constexpr int MARK_CHECKED = 1;
  static constexpr int MARK_REMOVED = 2;

  // Raised by every scoring step and every bonus half removed; 0 between moves.
  int _combo = 0;
  TCellArray _marked{};
  // 1 where a sliding half has just arrived; the board view leaves such a cell
  // to the slide until the next cascade advance clears the flags.
  TCellArray _isNew{};
  TList<TIntPair> _checkAt;
  TList<TIntPair> _nextCheckAt;
  int _lastRemovedX = 0;
  int _lastRemovedY = 0;
  // Ticks to the next cascade step; the board is ready at 0 or below.
  int _wait = 0;
  int _spacesFilled = 0;
  TPlayer* _player = nullptr;
  std::unique_ptr<TNormalLevel> _level;
  std::unique_ptr<TGridAnimations> _gridAnims;
  int _placed = 0;

  TGrid();
  ~TGrid() override;
  TGrid(const TGrid&) = delete;
  TGrid& operator=(const TGrid&) = delete;

  // Empties every cell and forgets the pieces placed; angles, the combo, the
  // wait, the queues, the animations and the level stay.
  void Clear() override;
  // Must come before the first placement and the first Update.
  virtual void SetPlayer(TPlayer* player);
  // 1 when both cells of the piece, its first half at (x, y), lie on the board
  // and are empty. (x, y) may lie anywhere.
  virtual int IsValidPlacement(int x, int y, const TDomino& piece);
  virtual int AreCoordinatesInRange(int x, int y);
  // Writes the piece, queues both cells and starts the move. Only for a
  // placement that IsValidPlacement has just accepted.
  virtual void PlaceDomino(int x, int y, const TDomino& piece);

  virtual void InfectRandomTile();
  virtual void SpreadInfection();
  // The end-of-move effects of the infection, chosen by the count of pieces placed.
  virtual void ApplyGridEffects();
  // 1 if the cell was taken.
  virtual int Infect(int x, int y);

  // 1 when the half at (x, y) has its partner on the board and that cell is
  // filled; nx, ny name the partner's cell whenever it lies on the board, else -1.
  virtual int GetNeighborPosition(int x, int y, int& nx, int& ny);
  // Removes every cell marked MARK_REMOVED in board order; returns how many of
  // them were not infected.
  virtual int RemoveMarked();
  virtual void RemoveAt(int x, int y);
  // Moves the partner's half at (nx, ny) into the just emptied cell (x, y).
  virtual void SuckColor(int x, int y, int nx, int ny);

  virtual int IsReady();
  // One tick of the board: the pending match pass, or the wait and the animations.
  virtual void Update();
  // The end of a cascade wait: the next step when halves slid, else the end of
  // the move. A lost piece's wait has no move behind it and ends without one.
  virtual void AdvanceCombo();

  // One match pass over _checkAt.
  virtual void CheckMatches();
  // 1 if cell (x, y) joins a flood seeking value. A joker joins unless its own
  // partner holds value; a flood seeking 7 refuses every joker, so a joker
  // never starts a group.
  virtual int TileMatchesValue(int x, int y, int value, int previous);
  // Depth-first flood sharing count over the whole group of one seed.
  virtual int CheckMatch(int x, int y, int value, int& count, int previous);

  // 1 when two neighbouring cells are empty somewhere.
  virtual int DoLegalMovesExist();
  virtual int IsEmpty();

 private:
  // Ticks between a placement or a cascade step and the next step.
  static constexpr int CascadeWait = 30;

  void ScoreStep(int removed);
  void EndMove();
};
