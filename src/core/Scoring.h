#pragma once

// Points for one cascade step. The match pass scores every step that removed
// at least one counted cell with ScoreForMove, the combo already raised for it.

class Scoring {
 public:
  // n (n + 1) / 2.
  static int Triangulate(int n);
  // 20 x combo^2 x (removed + max(combo > 1 ? 1 : 0, removed - 2)).
  static int ScoreForMove(int removed, int combo);
  // The doubling rule this game used to score with; kept for comparison.
  static int ScoreForMoveOld(int removed, int combo);
};
