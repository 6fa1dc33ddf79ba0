#pragma once

// The heads-up display below the board and beside the pointer: the score
// counting up toward the player's score with thousands separators, the count
// of removed cells, the life bar, the level's progress bar, one square per
// remaining life, and the seconds left for the piece in hand as a digit that
// pulses in size. It only reads the player and the board's level.
//
// The creator sets _player and _grid before the first Update or Draw. Draw
// runs last of the views, with alpha 1 and blend 3 in force, and leaves scale 1.

#include <memory>

#include "INumberFormatter.h"
#include "ITextRenderer.h"
#include "TLifeMeter.h"

class TGrid;
class TPlayer;

class THudView {
 public:
  // Life, out of 50000, at (10, 506).
  std::unique_ptr<IMeter> _healthMeter;
  // The level's progress in per cent, at (10, 531), grey.
  std::unique_ptr<IMeter> _progressMeter;
  std::unique_ptr<INumberFormatter> _numberFormatter;
  std::unique_ptr<ITextRenderer> _textRenderer;
  // The score as shown; counts up toward the player's score, never down.
  int _scoreToShow = 0;
  const TPlayer* _player = nullptr;
  const TGrid* _grid = nullptr;

  // Makes the meters (the first loads the meter picture), the text renderer
  // and the formatter.
  THudView();
  virtual ~THudView() = default;
  // Once per unpaused tick: feeds and eases both bars and counts the score up.
  virtual int Update();
  virtual int Draw();

 private:
  void CountScoreUp();
  void DrawLives() const;
  void DrawCountdown() const;
};
