#pragma once

// What a cell's value and colour mean to the rules. Colours: 0 first half,
// 1 second half, 2 lone half, 3 blocker, 4 newly infected, 5 infected, 6 bonus.
// Every predicate returns 1 or 0.

class TileTraits {
 public:
  static int IsEmptyValue(int value) { return value == 0 ? 1 : 0; }
  // Infected and bonus halves keep their kind when they slide; every other
  // half becomes a lone half.
  static int IsTransitiveColor(int color) { return color == 5 || color == 6 ? 1 : 0; }
  // Blockers never join a group while they stay blockers.
  static int IsMatchableColor(int color) { return color != 3 ? 1 : 0; }
  // The random outbreak may land on every kind but an infected one.
  static int IsInitialInfectableColor(int color) { return color != 5 ? 1 : 0; }
  static int IsInfectableColor(int color) { return color != 5 ? 1 : 0; }
};
