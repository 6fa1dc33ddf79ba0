/*
 * Sets up the 8 by 8 board with its level goal and animations, empties it, tests and writes
 * placements, and scans for room to play. PlaceDomino writes each half, queues its cell for the
 * next match pass and starts the cascade wait, so IsValidPlacement must accept the spot first and
 * SetPlayer must already have run.
 */
#include "TGrid.h"

#include <cassert>

#include "Rotation.h"
#include "TDomino.h"
#include "TPlayer.h"
#include "TileTraits.h"

namespace {
constexpr int LevelGoal = 20;
constexpr int PointsForPlacement = 5;

// A piece of any other length counts as one half, so only its first cell is tested and written.
int HalvesOf(const TDomino& piece) { return piece.length == 2 ? 2 : 1; }
}  // namespace

TGrid::TGrid()
    : _level(std::make_unique<TNormalLevel>()), _gridAnims(std::make_unique<TGridAnimations>()) {
  _width = 8;
  _height = 8;
  _level->_needed = LevelGoal;
}

TGrid::~TGrid() = default;

void TGrid::Clear() {
  _spacesFilled = 0;
  _placed = 0;
  for (int x = 0; x < _width; ++x) {
    for (int y = 0; y < _height; ++y) {
      _isNew[x][y] = 0;
      _marked[x][y] = MARK_UNMARKED;
      _values[x][y] = 0;
      _colors[x][y] = 0;
    }
  }
}

void TGrid::SetPlayer(TPlayer* player) { _player = player; }

int TGrid::AreCoordinatesInRange(int x, int y) {
  return x >= 0 && x < _width && y >= 0 && y < _height ? 1 : 0;
}

int TGrid::IsValidPlacement(int x, int y, const TDomino& piece) {
  const int dx = Rotation::XOffset(piece.angle);
  const int dy = Rotation::YOffset(piece.angle);
  // The partner cell is tested even for a one-half piece.
  if (!AreCoordinatesInRange(x, y) || !AreCoordinatesInRange(x + dx, y + dy)) return 0;
  // Steps from the first half to its partner: for a two-half piece at (3, 4) with offsets dx = 1,
  // dy = 0, cells (3, 4) and then (4, 4) must both be empty.
  for (int i = 0; i < HalvesOf(piece); ++i) {
    if (!TileTraits::IsEmptyValue(_values[x][y])) return 0;
    x += dx;
    y += dy;
  }
  return 1;
}

void TGrid::PlaceDomino(int x, int y, const TDomino& piece) {
  int angle = piece.angle;
  for (int i = 0; i < HalvesOf(piece); ++i) {
    _values[x][y] = piece.numbers[i];
    _colors[x][y] = piece.colors[i];
    _angles[x][y] = angle;
    _checkAt.AddLast(TIntPair::Create(x, y));
    x += Rotation::XOffset(piece.angle);
    y += Rotation::YOffset(piece.angle);
    // The second half's angle points back at the first, which keeps the partner invariant.
    angle = Rotation::OppositeOf(angle);
    _spacesFilled += 1;
  }
  _wait = CascadeWait;
  _placed += 1;
  assert(_player && "the board is given its player before the first placement");
  _player->IncreaseScore(PointsForPlacement);
}

int TGrid::DoLegalMovesExist() {
  for (int x = 0; x < _width; ++x) {
    for (int y = 0; y < _height; ++y) {
      if (!TileTraits::IsEmptyValue(_values[x][y])) continue;
      // Looking only right and down from each empty cell still finds every pair of empty
      // neighbours.
      if (x < _width - 1 && TileTraits::IsEmptyValue(_values[x + 1][y])) return 1;
      if (y < _height - 1 && TileTraits::IsEmptyValue(_values[x][y + 1])) return 1;
    }
  }
  return 0;
}

int TGrid::IsEmpty() { return _spacesFilled == 0 ? 1 : 0; }
