#include "TPlayer.h"

#include <algorithm>
#include <cmath>

#include "RandomPieceWell.h"

namespace {
constexpr int StartLifePause = 120;
constexpr int StartLifeLoss = 15;
constexpr int StartLives = 5;
constexpr int TimeLimit = 300;
// Points above this refill ten life each.
constexpr int LifeRefillThreshold = 35;
constexpr int LifePerPoint = 10;
}  // namespace

TPlayer::TPlayer() {
  Cursor = std::make_unique<TMouseCursor>();
  life = DefaultLife;
  _lifePause = StartLifePause;
  _lifeLoss = StartLifeLoss;
  lives = StartLives;
  _blockTimer = BlockTime();
  Well = std::make_unique<RandomPieceWell>();
  nextActive = Well->GetNext();
}

int TPlayer::BlockTime() const { return TimeLimit; }

int TPlayer::IncreaseScore(int points) {
  _score = std::min(_score + points, MaxScore);

  // Half of what was left of the pause, plus half the square root of the
  // points; only the final value is truncated.
  const double pause = std::sqrt(static_cast<double>(points)) / 2.0 + std::max(0, _lifePause / 2);
  _lifePause = static_cast<int>(std::min(static_cast<double>(MaxPause), pause));

  life = std::min(DefaultLife, life + std::max(0, (points - LifeRefillThreshold) * LifePerPoint));
  return 0;
}

int TPlayer::Score() const { return _score; }

int TPlayer::CreditDominos(int n) {
  _dominos += n;
  return 0;
}

int TPlayer::Dominos() const { return _dominos; }

int TPlayer::Update() {
  Cursor->Update();
  _hasPlacedBlock = 0;
  // While the board resolves a move the clocks stand still and a lost piece
  // stays reported.
  if (_isBusy != 0) return 0;

  _lifePause -= 1;
  _blockTimer -= 1;
  _lostBlock = nullptr;
  if (_blockTimer < 0) {
    _lostBlock = active;
    SetPlacedDomino();
    LoseLife();
  }
  if (_lifePause <= 0) DrainLife();
  return 0;
}

int TPlayer::HasPlacedDomino() const { return _hasPlacedBlock; }

int TPlayer::SetPlacedDomino() {
  _hasPlacedBlock = 1;
  angle = 0;
  nextActive = Well->GetNext();
  _blockTimer = BlockTime();
  active = nullptr;
  return 0;
}

int TPlayer::LoseLife() {
  lives -= 1;
  return 0;
}

void TPlayer::DrainLife() { life = std::max(0, life - _lifeLoss); }
