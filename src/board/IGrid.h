#pragma once

// What every board shows its views: three parallel cell arrays indexed
// [column][row] and its size. Values: 0 empty, 1 to 6 pips, 7 the joker.
// Colours: the kind of the half (TileTraits). Angles: where the partner lies
// (Rotation), -1 for a half without one.

#include <array>

using TCellArray = std::array<std::array<int, 8>, 8>;

class IGrid {
 public:
  TCellArray _values{};
  TCellArray _angles{};
  TCellArray _colors{};
  int _width = 0;
  int _height = 0;

  virtual ~IGrid() = default;
  virtual void Clear() = 0;
};
