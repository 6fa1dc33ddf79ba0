#pragma once

// The colours a tile is drawn in: the white and grey art of the tile strip is
// multiplied by the tint of the half's kind for its background and by the tint
// of its number for its pips. The tile view draws with them, and the icons
// that the build draws from the same art use them too.

#include <array>

#include "TileTraits.h"

struct TTint {
  int r, g, b;
};

// Background tint by the kind of the half.
inline constexpr std::array<TTint, TileTraits::ColorCount> BackgroundTints = [] {
  std::array<TTint, TileTraits::ColorCount> tints{};
  tints[TileTraits::FirstHalfColor] = {120, 90, 40};
  tints[TileTraits::SecondHalfColor] = {140, 110, 60};
  tints[TileTraits::LoneHalfColor] = {64, 64, 50};
  tints[TileTraits::BlockerColor] = {192, 192, 192};
  tints[TileTraits::NewlyInfectedColor] = {128, 64, 0};
  tints[TileTraits::InfectedColor] = {128, 0, 0};
  tints[TileTraits::BonusColor] = {0, 128, 0};
  return tints;
}();

// Pip face tint by the number 1 to 6; the joker has no face.
inline constexpr std::array<TTint, 6> PipTints{{{255, 255, 255},
                                                {255, 255, 200},
                                                {255, 200, 200},
                                                {200, 255, 200},
                                                {200, 255, 255},
                                                {200, 200, 255}}};
