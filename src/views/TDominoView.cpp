/*
 * Draws tiles from the shared strip. Each half is a background frame chosen by its angle and
 * tinted by its colour code; a number from 1 up to below Joker adds a tinted pip face on top. A
 * two-cell piece is drawn as two halves, the second one cell away with its angle reversed.
 */
#include "TDominoView.h"

#include "BoardGeometry.h"
#include "Graphics.h"
#include "Image.h"
#include "Rotation.h"
#include "TDomino.h"
#include "TileTints.h"
#include "TileTraits.h"

std::shared_ptr<TImage> PipImage;

namespace {
void SetTint(const TTint& tint) { SetColor(tint.r, tint.g, tint.b); }

// Angle 2 gives background frame 7 + 2 = 9, and a lone half gets frame 6.
int BackgroundFrame(int angle) {
  return angle == Rotation::SingleTile ? TDominoView::NoAngleFrame
                                       : TDominoView::FirstAngleFrame + angle;
}
}  // namespace

TDominoView::TDominoView() {
  // The strip is shared by every view, so only the first construction reads the file.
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
    // The angle is reversed so that the partner's background points back toward the first half.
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
  // Value 3 draws face frame 2 with the third pip tint.
  SetTint(PipTints[value - 1]);
  DrawImage(PipImage.get(), x, y, value - 1);
  return 0;
}
