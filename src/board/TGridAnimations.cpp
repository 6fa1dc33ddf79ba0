/*
 * Drives the board's short-lived pictures: poofs and slides as TSlideTile records, and floating
 * scores that rise and expire. Each Update moves every tile one step while it has life left and
 * lifts each score; Reset drops tiles but keeps scores, which remove themselves through the link
 * that AddScore stores.
 */
#include "TGridAnimations.h"

#include "Rotation.h"

namespace {
// A slide covers one cell in 15 steps of 2/30, rounded to float at each
// operation as the tiles have always moved.
float SlideStep(int offset) {
  // An offset of 1 gives 2.0f / 30.0f per step, so fifteen steps cover about one cell; an offset
  // of 0 leaves that axis still.
  const float doubled = 2.0f * static_cast<float>(offset);
  return doubled / 30.0f;
}

constexpr float ScoreRise = 0.04f;
}  // namespace

TSlideTile TSlideTile::Create(int color, int number, float x, float y, float xm, float ym) {
  TSlideTile tile;
  tile.color = color;
  tile.number = number;
  tile.x = x;
  tile.y = y;
  tile.xm = xm;
  tile.ym = ym;
  tile.life = 15.0f;
  return tile;
}

void TSlideTile::Update() {
  life -= 1.0f;
  // Life starts at 15, so exactly 15 updates move the tile; later updates only count life down.
  if (life >= 0.0f) {
    x += xm;
    y += ym;
  }
}

TFloatScore TFloatScore::Create(int combo, int score, float x, float y) {
  TFloatScore s;
  s.x = x;
  s.y = y;
  s.life = DefaultLife;
  s.combo = combo;
  s.score = score;
  return s;
}

void TGridAnimations::Update() {
  for (TSlideTile& tile : _sliders) tile.Update();
  for (TSlideTile& tile : _clears) tile.Update();
  for (TFloatScore& s : _scores) {
    // A score whose life has dropped below zero is removed on the following update instead of
    // being moved.
    if (s.life < 0.0f) {
      s.link->Remove();  // the list's iteration has already stepped past it
      continue;
    }
    s.life -= 1.0f;
    s.y -= ScoreRise;
  }
}

void TGridAnimations::AddSlider(int color, int number, float x, float y, int angle) {
  const float ym = SlideStep(Rotation::YOffset(angle));
  const float xm = SlideStep(Rotation::XOffset(angle));
  _sliders.AddLast(TSlideTile::Create(color, number, x, y, xm, ym));
}

void TGridAnimations::AddPoof(int color, int number, float x, float y) {
  _clears.AddLast(TSlideTile::Create(color, number, x, y, 0.0f, 0.0f));
}

void TGridAnimations::AddScore(int combo, int score, float x, float y) {
  TLink<TFloatScore>* link = _scores.AddLast(TFloatScore::Create(combo, score, x, y));
  link->Value().link = link;
}

void TGridAnimations::Reset() {
  _clears.Clear();
  _sliders.Clear();
}
