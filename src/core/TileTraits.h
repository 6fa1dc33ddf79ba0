#pragma once

// What a cell's value and colour mean to the rules. A value is 0 for an empty
// cell, 1 to 6 for a number of pips, or the joker; a colour is the kind of the
// half in the cell, one of the codes below, which the board, the piece factory
// and the tile view all read. Every predicate returns 1 or 0.

class TileTraits {
 public:
  // The joker's value: it joins a group of any number but its partner's.
  static constexpr int Joker = 7;

  // The kinds of a half, by colour code.
  static constexpr int FirstHalfColor = 0;
  static constexpr int SecondHalfColor = 1;
  // The surviving half of a broken piece, once it has slid.
  static constexpr int LoneHalfColor = 2;
  static constexpr int BlockerColor = 3;
  // Taken by the infection; the next spreading sweep makes it infected.
  static constexpr int NewlyInfectedColor = 4;
  static constexpr int InfectedColor = 5;
  static constexpr int BonusColor = 6;
  // How many kinds there are: every code above lies below it.
  static constexpr int ColorCount = 7;

  static int IsEmptyValue(int value) { return value == 0 ? 1 : 0; }
  // Infected and bonus halves keep their kind when they slide; every other
  // half becomes a lone half.
  static int IsTransitiveColor(int color) {
    return color == InfectedColor || color == BonusColor ? 1 : 0;
  }
  // Blockers never join a group while they stay blockers.
  static int IsMatchableColor(int color) { return color != BlockerColor ? 1 : 0; }
  // The random outbreak may land on every kind but an infected one.
  static int IsInitialInfectableColor(int color) { return color != InfectedColor ? 1 : 0; }
  static int IsInfectableColor(int color) { return color != InfectedColor ? 1 : 0; }
};
