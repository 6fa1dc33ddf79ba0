#pragma once

// The board's short-lived animation state, kept apart from the cells: tiles
// fading where cells were removed (poofs), lone halves sliding one cell into
// the cell their partner left (slides), and the score text rising from the
// last removed cell of every scoring match pass (floating scores). Positions
// and speeds are in cells, as 32-bit floats; time is counted in calls of
// TGridAnimations::Update. Nothing here draws or touches the cells.

#include "List.h"

// One tile image in motion (a slide) or fading in place (a poof: no movement).
class TSlideTile {
 public:
  int color = 0;
  int number = 0;
  float x = 0.0f;
  float y = 0.0f;
  float xm = 0.0f;
  float ym = 0.0f;
  float life = 0.0f;

  // A tile with 15 updates of life.
  static TSlideTile Create(int color, int number, float x, float y, float xm, float ym);
  // Moves only while life is 0 or more, so it comes to rest after 15 updates;
  // life goes on falling with no floor.
  void Update();
};

// The rising text of one scoring match pass.
class TFloatScore {
 public:
  static constexpr float DefaultLife = 60.0f;

  float x = 0.0f;
  float y = 0.0f;
  float life = 0.0f;
  int combo = 0;
  int score = 0;
  // This score's own link in TGridAnimations::_scores, by which it leaves.
  TLink<TFloatScore>* link = nullptr;

  static TFloatScore Create(int combo, int score, float x, float y);
};

class TGridAnimations {
 public:
  TList<TFloatScore> _scores;
  TList<TSlideTile> _clears;
  TList<TSlideTile> _sliders;

  // Steps the slides, then the poofs, then the floating scores; a score whose
  // life is below 0 at its turn leaves the list.
  void Update();
  // A slide from (x, y) one cell toward the angle's direction over 15 updates.
  void AddSlider(int color, int number, float x, float y, int angle);
  void AddPoof(int color, int number, float x, float y);
  void AddScore(int combo, int score, float x, float y);
  // Drops the poofs and the slides; floating scores leave only by expiry.
  void Reset();
};
