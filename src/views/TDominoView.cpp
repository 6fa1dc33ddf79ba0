#include "TDominoView.h"

#include <array>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "Image.h"
#include "Rotation.h"
#include "TDomino.h"
#include "TileTraits.h"

std::shared_ptr<TImage> PipImage;

namespace {
struct TTint {
  int r, g, b;
};

// Background tint by the kind of the half.
constexpr std::array<TTint, TileTraits::ColorCount> BackgroundTints = [] {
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
constexpr std::array<TTint, 6> PipTints{{{255, 255, 255},
                                         {255, 255, 200},
                                         {255, 200, 200},
                                         {200, 255, 200},
                                         {200, 255, 255},
                                         {200, 200, 255}}};

void SetTint(const TTint& tint) { SetColor(tint.r, tint.g, tint.b); }

int BackgroundFrame(int angle) {
  return angle == Rotation::SingleTile ? TDominoView::NoAngleFrame
                                       : TDominoView::FirstAngleFrame + angle;
}
}  // namespace

TDominoView::TDominoView() {
  if (!PipImage) {
    PipImage = TImage::LoadAnim("Resources/Pips.png", BoardGeometry::TileArtSize,
                                BoardGeometry::TileArtSize, 0, 16, -1);
  }
}

int TDominoView::SetDominoScale() {
  SetScale(BoardGeometry::TileScale, BoardGeometry::TileScale);
  return 0;
}

int TDominoView::DrawDomino(const TDomino& d, float x, float y) const {
  DrawPart(x, y, d.numbers[0], d.angle, d.colors[0]);
  if (d.length == 2) {
    const float partnerX =
        x + static_cast<float>(BoardGeometry::CellSize * Rotation::XOffset(d.angle));
    const float partnerY =
        y + static_cast<float>(BoardGeometry::CellSize * Rotation::YOffset(d.angle));
    DrawPart(partnerX, partnerY, d.numbers[1], Rotation::OppositeOf(d.angle), d.colors[1]);
  }
  return 0;
}

int TDominoView::DrawPart(float x, float y, int value, int angle, int color) {
  if (color >= 0 && color < TileTraits::ColorCount) {
    SetTint(BackgroundTints[color]);
  }
  DrawImage(PipImage.get(), x, y, BackgroundFrame(angle));
  // A joker shows its background alone. The board never draws an empty cell;
  // a value below 1 gets no face either, rather than a frame outside the table.
  if (value < 1 || value >= TileTraits::Joker) return 0;
  SetTint(PipTints[value - 1]);
  DrawImage(PipImage.get(), x, y, value - 1);
  return 0;
}
