#pragma once

// Draws pieces and single half-tiles from the tile strip: a background picked
// by the half's angle and tinted by its kind, with the pip face of its number
// over it in a tint of its own. The 64-pixel art fills the board's 54-pixel
// cells under SetDominoScale, which callers set before drawing.
//
// The first TDominoView loads the strip into PipImage. A strip that cannot be
// read leaves PipImage unset (and draws nothing); the game checks it at
// start-up, since it cannot be played without its tiles.

#include <memory>

class TDomino;
class TImage;

// The tile strip: 16 frames of 64 by 64 pixels, row by row. Frames 0 to 5 are
// the pip faces of 1 to 6, frame 6 the background of a half without a partner,
// frames 7 to 10 the backgrounds of a half whose partner lies toward angle 0 to 3.
extern std::shared_ptr<TImage> PipImage;

class TDominoView {
 public:
  static constexpr int NoAngleFrame = 6;
  // The background of a half whose partner lies toward angle a is frame
  // FirstAngleFrame + a.
  static constexpr int FirstAngleFrame = NoAngleFrame + 1;

  // Loads the strip if no earlier view has.
  TDominoView();
  virtual ~TDominoView() = default;

  // The scale at which a 64-pixel frame covers 54 pixels; it stays in force
  // until the next SetScale.
  static int SetDominoScale();
  // The first half's top-left corner at (x, y), the second 54 pixels toward the
  // piece's angle. Sets the colours it needs, and no scale, alpha or blend.
  virtual int DrawDomino(const TDomino& d, float x, float y) const;
  // One half with its top-left corner at (x, y). Leaves the drawing colour at
  // the last tint it set; a colour code outside 0 to 6 keeps the colour it finds.
  static int DrawPart(float x, float y, int value, int angle, int color);
};
