// The match pass: the flood from every queued cell, the removal in board
// order, the slide of each broken piece's surviving half, and the score.

#include "Rotation.h"
#include "Scoring.h"
#include "Sounds.h"
#include "TGrid.h"
#include "TPlayer.h"
#include "TileTraits.h"

void TGrid::CheckMatches() {
  for (auto& column : _marked) column.fill(MARK_UNMARKED);
  // Each seed seeks its own value; one already taken in by an earlier seed's
  // flood is refused at once.
  for (const TIntPair& p : _checkAt) {
    int count = 0;
    CheckMatch(p.x, p.y, _values[p.x][p.y], count, -1);
  }
  const int removed = RemoveMarked();
  if (removed > 0) ScoreStep(removed);
  _checkAt.Clear();
}

void TGrid::ScoreStep(int removed) {
  // The combo already holds the bonus halves just removed.
  PlaySound(_combo != 0 ? SoundMatch2 : SoundMatch1);
  _combo += 1;
  const int score = Scoring::ScoreForMove(removed, _combo);
  _player->IncreaseScore(score);
  _player->CreditDominos(removed);
  _level->NotifyCombo(_combo);
  _level->CreditScore(score);
  _level->CreditDominos(removed);
  _gridAnims->AddScore(_combo, score, static_cast<float>(_lastRemovedX),
                       static_cast<float>(_lastRemovedY));
}

int TGrid::CheckMatch(int x, int y, int value, int& count, int previous) {
  if (!AreCoordinatesInRange(x, y)) return count;
  if (TileMatchesValue(x, y, value, previous)) {
    _marked[x][y] = MARK_CHECKED;
    count += 1;
    if (value != TileTraits::Joker) {
      CheckMatch(x - 1, y, value, count, -1);
      CheckMatch(x + 1, y, value, count, -1);
      CheckMatch(x, y - 1, value, count, -1);
      CheckMatch(x, y + 1, value, count, -1);
    }
    // Every cell but the seed joins with the counter at 1 or more; the seed
    // reads it last, holding the size of the whole group.
    if (count > 1) _marked[x][y] = MARK_REMOVED;
  }
  return count;
}

int TGrid::TileMatchesValue(int x, int y, int value, int previous) {
  if (_marked[x][y] != MARK_UNMARKED || !TileTraits::IsMatchableColor(_colors[x][y])) return 0;
  const int cell = _values[x][y];
  if (value != TileTraits::Joker && cell != TileTraits::Joker) return cell == value ? 1 : 0;
  // A flood seeking the joker's own value refuses every joker, the seed
  // included, so a joker never starts a group.
  if (value == TileTraits::Joker) {
    return cell != 0 && cell != previous && cell != TileTraits::Joker ? 1 : 0;
  }
  // A joker joins unless its own partner holds the number sought.
  int nx = 0, ny = 0;
  const int partnerValue = GetNeighborPosition(x, y, nx, ny) ? _values[nx][ny] : -1;
  return value != partnerValue ? 1 : 0;
}

int TGrid::GetNeighborPosition(int x, int y, int& nx, int& ny) {
  const int angle = _angles[x][y];
  nx = -1;
  ny = -1;
  if (angle == Rotation::SingleTile) return 0;
  const int px = x + Rotation::XOffset(angle);
  const int py = y + Rotation::YOffset(angle);
  if (!AreCoordinatesInRange(px, py)) return 0;
  nx = px;
  ny = py;
  return _values[px][py] > 0 ? 1 : 0;
}

int TGrid::RemoveMarked() {
  int counted = 0;
  for (int x = 0; x < _width; ++x) {
    for (int y = 0; y < _height; ++y) {
      if (_marked[x][y] != MARK_REMOVED) continue;
      if (_colors[x][y] != TileTraits::InfectedColor) counted += 1;
      RemoveAt(x, y);
      _marked[x][y] = MARK_UNMARKED;
    }
  }
  return counted;
}

void TGrid::RemoveAt(int x, int y) {
  if (TileTraits::IsEmptyValue(_values[x][y])) return;
  _spacesFilled -= 1;
  _gridAnims->AddPoof(_colors[x][y], _values[x][y], static_cast<float>(x), static_cast<float>(y));
  if (_colors[x][y] == TileTraits::BonusColor) _combo += 1;
  _values[x][y] = 0;
  _colors[x][y] = 0;
  int nx = 0, ny = 0;
  if (GetNeighborPosition(x, y, nx, ny)) SuckColor(x, y, nx, ny);
  _lastRemovedX = x;
  _lastRemovedY = y;
  // Emptied or just filled by the partner's half, the cell has no partner now.
  _angles[x][y] = Rotation::SingleTile;
}

void TGrid::SuckColor(int x, int y, int nx, int ny) {
  const int angle = _angles[nx][ny];
  _angles[nx][ny] = Rotation::SingleTile;
  // A partner of the same group goes on its own visit, sliding nothing.
  if (_marked[nx][ny] == MARK_REMOVED) return;
  _isNew[x][y] = 1;
  _values[x][y] = _values[nx][ny];
  _values[nx][ny] = 0;
  // The emptied cell keeps its old colour; an empty cell's colour means nothing.
  _colors[x][y] =
      TileTraits::IsTransitiveColor(_colors[nx][ny]) ? _colors[nx][ny] : TileTraits::LoneHalfColor;
  _gridAnims->AddSlider(_colors[x][y], _values[x][y], static_cast<float>(nx),
                        static_cast<float>(ny), angle);
  _nextCheckAt.AddLast(TIntPair::Create(x, y));
}
