// The infection: after every 13th piece an outbreak on one random filled cell,
// after every 4th a sweep in which each infected cell takes one neighbour.
// Taken cells are newly infected (4) until a sweep's visit turns them infected
// (5); only infected cells spread. The order of the random draws is part of
// the game: the piece factory draws from the same sequence.

#include "Random.h"
#include "Rotation.h"
#include "Sounds.h"
#include "TGrid.h"
#include "TileTraits.h"

namespace {
constexpr int OutbreakEvery = 13;
constexpr int SweepEvery = 4;
constexpr int OutbreakProbes = 20;
}  // namespace

void TGrid::ApplyGridEffects() {
  if (_placed % OutbreakEvery == 0) InfectRandomTile();
  if (_placed % SweepEvery == 0) SpreadInfection();
}

void TGrid::InfectRandomTile() {
  for (int probe = 0; probe < OutbreakProbes; ++probe) {
    const int x = RandomInt(1, _width) - 1;
    const int y = RandomInt(1, _height) - 1;
    // The first filled cell that is not infected ends the probing, even when
    // it is newly infected and so refuses.
    if (!TileTraits::IsEmptyValue(_values[x][y]) &&
        TileTraits::IsInitialInfectableColor(_colors[x][y])) {
      Infect(x, y);
      return;
    }
  }
}

void TGrid::SpreadInfection() {
  for (int x = 0; x < _width; ++x) {
    for (int y = 0; y < _height; ++y) {
      // A cell spreads before its own visit turns it infected, so cells taken
      // in this sweep do not spread in it.
      if (_colors[x][y] == TileTraits::InfectedColor && !TileTraits::IsEmptyValue(_values[x][y]) &&
          _marked[x][y] == MARK_UNMARKED) {
        const int start = RandomInt(0, 3);
        for (int turn = 0; turn < 4; ++turn) {
          const int dir = (start + turn) % 4;
          if (Infect(x + Rotation::XOffset(dir), y + Rotation::YOffset(dir))) break;
        }
      }
      if (_colors[x][y] == TileTraits::NewlyInfectedColor) {
        _colors[x][y] = TileTraits::InfectedColor;
      }
    }
  }
}

int TGrid::Infect(int x, int y) {
  if (!AreCoordinatesInRange(x, y)) return 0;
  const int color = _colors[x][y];
  if (color == TileTraits::InfectedColor || color == TileTraits::NewlyInfectedColor ||
      TileTraits::IsEmptyValue(_values[x][y]) || !TileTraits::IsInfectableColor(color)) {
    return 0;
  }
  PlaySound(SoundVirus);
  _marked[x][y] = MARK_CHECKED;
  _colors[x][y] = TileTraits::NewlyInfectedColor;
  return 1;
}
