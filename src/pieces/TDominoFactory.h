#pragma once

// The maker of every piece the player receives. A piece's numbers come from the
// table of number pairs, with doubles and jokers thinned out; every so many
// pieces an interval action gives the second half a special colour (a bonus or a
// blocker half). Every random draw goes through RandomInt in a fixed order, and
// the infection draws from the same generator, so that order decides which
// pieces come: keep it.

#include <memory>

#include "List.h"
#include "TDomino.h"
#include "TIntPair.h"

class IDominoFactory {
 public:
  virtual ~IDominoFactory() = default;
  // A new piece; the factory keeps no reference to it.
  virtual std::shared_ptr<TDomino> CreateDomino() = 0;
};

// Something done to every so many pieces.
class IDominoFactoryIntervalAction {
 public:
  virtual ~IDominoFactoryIntervalAction() = default;
  // Counts one piece: 1 when the action is due on it, else 0.
  virtual int Advance() = 0;
  // Applies the action to the piece it is due on, and re-arms.
  virtual int Action(TDomino& piece) = 0;
};

// A countdown that re-arms from a random interval each time it runs out.
class TDominoFactoryIntervalAction : public IDominoFactoryIntervalAction {
 public:
  // Pieces still to count until the action is due.
  int _next = 0;
  // Least (x) and greatest (y) countdown drawn when the action re-arms.
  TIntPair _frequency;

  // Draws the first countdown from 8 to 16.
  TDominoFactoryIntervalAction();

  int Advance() override;
  int Action(TDomino& piece) override;
};

// Writes its colour into the second half of the piece it is due on.
class TDominoFactorySpecialColor : public TDominoFactoryIntervalAction {
 public:
  int _color = 0;

  TDominoFactorySpecialColor();

  int Action(TDomino& piece) override;
  // Sets the colour and the bounds of every later countdown; the first
  // countdown stays as the constructor drew it.
  virtual TDominoFactorySpecialColor& Create(int color, int least, int greatest);
};

class TDominoFactory : public IDominoFactory {
 public:
  // Tried in order; the first one due on a piece is the only one applied.
  TList<std::unique_ptr<IDominoFactoryIntervalAction>> _actions;
  int _produced = 0;

  // Sets up the bonus action, then the blocker action (two draws).
  TDominoFactory();

  // Needs the pair table built (BuildDominoPairs).
  std::shared_ptr<TDomino> CreateDomino() override;

 private:
  void DealNumbers(TDomino& piece);
  void BreakDouble(TDomino& piece);
  void ReplaceJokers(TDomino& piece);
  void ApplyFirstDueAction(TDomino& piece);
};
