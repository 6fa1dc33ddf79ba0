#pragma once

// Where the board stands on screen and how large its cells are drawn. A cell
// is 54 pixels square: the 64-pixel tile art drawn at scale 0.84375. Cell
// (x, y) has its top-left corner at (54x, 54y) from the board's top-left
// corner, which stands at (32, 32) in the window. Every frame draws from that
// corner, and the cursor reads the pointer from it, so the views, the cursor
// and the pieces on their way all share one grid of 54-pixel cells.

class BoardGeometry {
 public:
  // The side of a cell in pixels; also the step from one half of a piece to
  // the other.
  static constexpr int CellSize = 54;
  // The side of one picture of the tile strip, and the scale at which it
  // covers a cell exactly.
  static constexpr int TileArtSize = 64;
  static constexpr float TileScale = 0.84375f;
  // The board's top-left corner in the window: the drawing origin of every
  // frame, and the offset of the cursor.
  static constexpr int BoardLeft = 32;
  static constexpr int BoardTop = 32;
};

static_assert(BoardGeometry::TileArtSize * BoardGeometry::TileScale == BoardGeometry::CellSize,
              "the tile art fills a cell exactly");
