#include "TDominoView.h"

#include <array>

#include "Graphics.h"
#include "Image.h"
#include "Rotation.h"
#include "TDomino.h"

std::shared_ptr<TImage> PipImage;

namespace {
struct TTint {
  int r, g, b;
};

// Background tint by the kind of the half: first half, second half, lone half,
// blocker, newly infected, infected, bonus.
constexpr std::array<TTint, 7> BackgroundTints{{{120, 90, 40},
                                                {140, 110, 60},
                                                {64, 64, 50},
                                                {192, 192, 192},
                                                {128, 64, 0},
                                                {128, 0, 0},
                                                {0, 128, 0}}};

// Pip face tint by the number 1 to 6; the joker has no face.
constexpr std::array<TTint, 6> PipTints{{{255, 255, 255},
                                         {255, 255, 200},
                                         {255, 200, 200},
                                         {200, 255, 200},
                                         {200, 255, 255},
                                         {200, 200, 255}}};

void SetTint(const TTint& tint) { SetColor(tint.r, tint.g, tint.b); }

int BackgroundFrame(int angle) {
  return angle == Rotation::SingleTile ? TDominoView::NoAngleFrame : angle + 7;
}
}  // namespace

TDominoView::TDominoView() {
  if (!PipImage) PipImage = TImage::LoadAnim("Resources/Pips.png", 64, 64, 0, 16, -1);
}

int TDominoView::SetDominoScale() {
  SetScale(0.84375f, 0.84375f);
  return 0;
}

int TDominoView::DrawDomino(const TDomino& d, float x, float y) const {
  DrawPart(x, y, d.numbers[0], d.angle, d.colors[0]);
  if (d.length == 2) {
    const float partnerX = x + static_cast<float>(54 * Rotation::XOffset(d.angle));
    const float partnerY = y + static_cast<float>(54 * Rotation::YOffset(d.angle));
    DrawPart(partnerX, partnerY, d.numbers[1], Rotation::OppositeOf(d.angle), d.colors[1]);
  }
  return 0;
}

int TDominoView::DrawPart(float x, float y, int value, int angle, int color) {
  if (color >= 0 && color < static_cast<int>(BackgroundTints.size())) {
    SetTint(BackgroundTints[color]);
  }
  DrawImage(PipImage.get(), x, y, BackgroundFrame(angle));
  // A joker shows its background alone. The board never draws an empty cell;
  // a value below 1 gets no face either, rather than a frame outside the table.
  if (value > 6 || value < 1) return 0;
  SetTint(PipTints[value - 1]);
  DrawImage(PipImage.get(), x, y, value - 1);
  return 0;
}
