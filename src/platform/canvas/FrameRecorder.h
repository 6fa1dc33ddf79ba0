#pragma once

// Draws each frame of the main loop only where it differs from the frame
// before. The game redraws everything every frame, but from one frame to the
// next little changes: a bar, a digit, the piece at the pointer. So the
// drawing of a frame is held back until it is needed, and the canvas is
// redrawn only in the tiles (TCanvas::TileSize square) whose drawing is not
// the drawing that made the pixels they show now; those tiles end up exactly
// as a full redraw would leave them, as every pixel depends only on the
// drawing that covers it.
//
// A tile's drawing is summed up as a hash chained over every draw that
// reaches it since the last clear (the clear colour, each draw's art, box and
// paint, in order).
//
// Drawing is held back from a Clear that follows a FrameShown (what the main
// loop does between its flips) to the next Canvas(). The recorder keeps a
// copy of the art of every picture drawn meanwhile, once however often it is
// drawn, and art owns its pixels together with the picture they came from:
// a picture let go of before its frame is drawn is drawn all the same. Any
// other drawing goes to the canvas at once, chained into the tiles' hashes
// all the same.

#include <array>
#include <cstdint>
#include <vector>

#include "Canvas.h"

class TFrameRecorder {
 public:
  TFrameRecorder(int width, int height);

  void Clear(uint32_t xrgb);
  void FillRect(float x, float y, float w, float h, const TPaint& paint);
  void DrawArt(const TArt& art, float x, float y, float w, float h, const TPaint& paint);

  // The canvas with all drawing so far on it. Ends holding drawing back.
  TCanvas& Canvas();
  // The frame on the canvas has been shown: the next Clear starts a frame
  // that is held back.
  void FrameShown() { _frameShown = true; }
  // Makes the next frame redraw every tile, for measuring a whole redraw and
  // for comparing one with the tiles redrawn.
  void RedrawEverything() { _redrawAll = true; }
  // Draws held back and not yet on the canvas.
  size_t Pending() const { return _pending.size(); }

 private:
  struct TDraw {
    enum class Kind { Clear, Rect, Art } kind;
    size_t art;  // in _held
    float x, y, w, h;
    TPaint paint;
    uint32_t xrgb;
    TCanvas::TRect reach;
    uint64_t hash;
    // Art of equal columns: its hash leaves out where it starts and ends
    // across, and each tile's link adds the columns it covers there.
    bool sameColumns;
  };

  void Record(const TDraw& draw);
  void Execute(const TDraw& draw, const TCanvas::TRect& covered = TCanvas::TRect{});
  // What an opaque rectangle drawn after the clear at `clear` covers.
  TCanvas::TRect CoveredAfter(size_t clear) const;
  // Chains the draw into the hashes of the tiles it reaches.
  void Chain(const TDraw& draw, std::vector<uint64_t>& tiles) const;
  // The draw's link in the chain of a tile in column tx.
  uint64_t LinkIn(const TDraw& draw, int tx) const;
  void Flush();
  // The art's place in _held, where it stays until the drawing held back is
  // drawn.
  size_t Hold(const TArt& art);
  // Art not held yet: apart from Hold, which then stays short.
  size_t HoldAnew(const TArt& art);
  // Which of the rectangles to redraw lie in each row of tiles.
  void IndexByTileRow(const std::vector<TCanvas::TRect>& rects);
  // Clips the canvas to the rectangles the reach overlaps; false when none.
  bool ClipTo(const std::vector<TCanvas::TRect>& rects, const TCanvas::TRect& reach);

  TCanvas _canvas;
  int _tileCols, _tileRows;
  // Per tile: the hash of the drawing that made its pixels.
  std::vector<uint64_t> _shown;
  std::vector<uint64_t> _next;
  std::vector<uint8_t> _dirty;
  std::vector<TDraw> _pending;
  // The art the drawing not yet on the canvas draws, each picture once.
  std::vector<TArt> _held;
  // Where in _held a picture was last put, in the slot of its id; pictures
  // whose ids share a slot may be held more than once.
  std::array<size_t, 64> _heldAt{};
  // Rectangles by row of tiles: row ty's are _rowRectIndex[_rowRects[ty]
  // .. _rowRects[ty + 1]).
  std::vector<int> _rowRects;
  std::vector<int> _rowRectIndex;
  std::vector<uint32_t> _seen;
  uint32_t _stamp = 0;
  std::vector<TCanvas::TRect> _clip;
  bool _holding = false;
  bool _frameShown = false;
  bool _redrawAll = false;
  uint64_t _unnamed = 0;
};
