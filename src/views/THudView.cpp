#include "THudView.h"

#include <algorithm>
#include <string>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "TGrid.h"
#include "TNormalLevel.h"
#include "TNumberFormatter.h"
#include "TOutlineTextRenderer.h"
#include "TPlayer.h"

namespace {
constexpr int TicksPerDigit = 60;

// The countdown's size for `blockTimer` ticks left: about full size as a new
// digit comes up, shrinking along a parabola to half size.
float CountdownScale(int blockTimer) {
  const double r = blockTimer % TicksPerDigit;
  const double share = r / 120.0;
  return static_cast<float>(share * share / 0.5 + 0.5);
}
}  // namespace

THudView::THudView() {
  auto health = std::make_unique<TLifeMeter>();
  health->SetMaximum(TPlayer::DefaultLife);
  health->x = 10;
  health->y = 506;
  _healthMeter = std::move(health);

  auto grey = std::make_shared<ConstantColorPolicy>();
  grey->SetColor(192, 192, 192);
  auto progress = std::make_unique<TLifeMeter>();
  progress->SetColorPolicy(grey).SetMaximum(100);
  progress->x = 10;
  progress->y = 531;
  _progressMeter = std::move(progress);

  _textRenderer = std::make_unique<TOutlineTextRenderer>();
  _numberFormatter = std::make_unique<TNumberFormatter>();
}

int THudView::Update() {
  _healthMeter->SetValue(_player->life);
  _healthMeter->Update();
  // Kept in double all the way: with a goal of 20 every cell is exactly 5 %,
  // and 7 cells give 35, not 34.
  const int percent = static_cast<int>(_grid->_level->Progress() * 100.0);
  _progressMeter->SetValue(percent);
  _progressMeter->Update();
  CountScoreUp();
  return 0;
}

void THudView::CountScoreUp() {
  const int score = _player->Score();
  if (_scoreToShow >= score) return;
  // A fifth of the gap, rounded down, plus one: fast for big gains, and never
  // past the score.
  _scoreToShow = std::min(score, _scoreToShow + (score - _scoreToShow + 5) / 5);
}

int THudView::Draw() {
  SetScale(1.0f, 1.0f);
  SetColor(255, 255, 255);
  _textRenderer->DrawString("Score: " + _numberFormatter->FormatNumber(_scoreToShow), 20, 432);
  _textRenderer->DrawString(std::to_string(_player->Dominos()), 400, 432);
  _healthMeter->Draw();
  _progressMeter->Draw();
  DrawLives();
  DrawCountdown();
  SetScale(1.0f, 1.0f);
  return 0;
}

void THudView::DrawLives() const {
  // The meters leave their fill colour behind.
  SetColor(255, 255, 255);
  const int lives = _player->lives;
  for (int i = 1; i <= lives; ++i) {
    DrawRect(static_cast<float>(20 + 10 * i), 486.0f, 8.0f, 8.0f);
  }
}

void THudView::DrawCountdown() const {
  const int ticks = _player->_blockTimer;
  const float scale = CountdownScale(ticks);
  SetColor(255, 255, 255);
  SetScale(scale, scale);
  // The digit grows from its top-left corner, 74 pixels right of and below the
  // pointer.
  _textRenderer->DrawString(std::to_string(ticks / TicksPerDigit),
                            _player->Cursor->X + BoardGeometry::CellSize + 20,
                            _player->Cursor->Y + BoardGeometry::CellSize + 20);
}
