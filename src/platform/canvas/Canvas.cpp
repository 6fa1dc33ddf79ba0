/*
 * A software canvas of 0x00RRGGBB pixels, drawn only inside a list of clip rectangles and tracked
 * in TileSize squares of changed pixels. Rectangles are filled directly; art goes through the art
 * store, which returns a paint kept across draws when the art's box lies wholly on the canvas, or
 * one made for this draw covering only what the clip lets through. Each paint is then blitted once
 * per clip rectangle by the kernels' blitRows, marking the tiles it touches. ChangedRects merges
 * flagged tiles into rectangles until ForgetChanges clears them, and EndFrame must be called
 * between frames so that art kept for a frame is let go.
 */
#include "Canvas.h"

#include <algorithm>
#include <cassert>

#include "ArtStore.h"
#include "PixelKernels.h"
#include "Resampling.h"

// Negative sizes become 0, and tile counts round up, so a width one pixel past a multiple of
// TileSize gets one more, partial, tile column.
TCanvas::TCanvas(int width, int height, TSimd simd)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * _height, 0),
      _tileCols((_width + TileSize - 1) / TileSize),
      _tileRows((_height + TileSize - 1) / TileSize),
      _changed(size_t(_tileCols) * _tileRows, 0),
      _kernels(&TPixelKernels::For(simd)),
      _store(std::make_unique<TArtStore>(simd)) {
  // The clip starts as the whole canvas, so draws before any SetClip reach every pixel.
  ResetClip();
  // What a window shows before its first frame is not this canvas.
  ChangeAll();
}

TCanvas::~TCanvas() = default;

uint32_t TCanvas::PixelAt(int x, int y) const {
  // Callers must pass a point inside the canvas; only the assert checks it.
  assert(x >= 0 && x < _width && y >= 0 && y < _height);
  return _pixels[size_t(y) * _width + x];
}

namespace {
// The overlap of a box [x0, x1) by [y0, y1) with a rectangle; false when none.
bool Overlap(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const TCanvas::TRect& r, int64_t& ox0,
             int64_t& oy0, int64_t& ox1, int64_t& oy1) {
  // Worked in 64 bits so that r.x + r.w cannot overflow; the outputs are set even when there is no
  // overlap.
  ox0 = std::max<int64_t>(x0, r.x), ox1 = std::min<int64_t>(x1, int64_t(r.x) + r.w);
  oy0 = std::max<int64_t>(y0, r.y), oy1 = std::min<int64_t>(y1, int64_t(r.y) + r.h);
  return ox0 < ox1 && oy0 < oy1;
}
}  // namespace

// A value-initialised spare rectangle has no height, so no row falls in it and each clip rectangle
// is cleared whole.
void TCanvas::Clear(uint32_t xrgb) { Clear(xrgb, TRect{}); }

// For example, clip {0, 0, 10, 1} with spare {3, 0, 4, 1} fills pixels 0..3 and 7..10; the top
// byte is dropped, and the whole clip rectangle is marked changed, spare part included.
void TCanvas::Clear(uint32_t xrgb, const TRect& spare) {
  const int64_t sy0 = spare.y, sy1 = sy0 + spare.h;
  for (const TRect& r : _clip) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      uint32_t* row = &_pixels[size_t(y) * _width];
      int64_t ox0, oy0, ox1, oy1;
      if (y >= sy0 && y < sy1 && Overlap(r.x, y, r.x + r.w, y + 1, spare, ox0, oy0, ox1, oy1)) {
        std::fill(row + r.x, row + ox0, xrgb & 0xFFFFFFu);
        std::fill(row + ox1, row + r.x + r.w, xrgb & 0xFFFFFFu);
      } else {
        std::fill(row + r.x, row + r.x + r.w, xrgb & 0xFFFFFFu);
      }
    }
    MarkChanged(r.x, r.y, r.x + r.w, r.y + r.h);
  }
}

// Uses an unfiltered 1x1 art with id 0 so the box is rounded as a draw's would be; the result is
// clamped to the canvas but ignores the clip.
bool TCanvas::Reach(float x, float y, float w, float h, TRect& reach) const {
  const TArt unit{0, 1, 1, nullptr, false};
  TDrawBox box;
  if (!TDrawBox::Make(unit, x, y, w, h, box)) return false;
  const int64_t x0 = std::max<int64_t>(box.left, 0),
                x1 = std::min<int64_t>(box.left + box.cols, _width);
  const int64_t y0 = std::max<int64_t>(box.top, 0),
                y1 = std::min<int64_t>(box.top + box.rows, _height);
  if (x0 >= x1 || y0 >= y1) return false;
  reach = TRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0)};
  return true;
}

namespace {

// How opaque a rectangle's paint fills: the mask draws all or nothing.
uint32_t RectAlpha(const TPaint& paint) {
  // For example, alpha 0.49 gives 0, so FillRect draws nothing at all.
  if (paint.blend == TCanvas::MaskBlend) return paint.alpha >= 0.5f ? 255 : 0;
  return AlphaByte(paint.alpha);
}

}  // namespace

bool TCanvas::FillsOpaque(const TPaint& paint) { return RectAlpha(paint) == 255; }

void TCanvas::FillRect(float x, float y, float w, float h, const TPaint& paint) {
  const TArt unit{0, 1, 1, nullptr, false};
  TDrawBox box;
  if (!TDrawBox::Make(unit, x, y, w, h, box)) return;
  const uint32_t r = ClampByte(paint.r), g = ClampByte(paint.g), b = ClampByte(paint.b);
  const uint32_t alpha = RectAlpha(paint);
  // Returning here leaves both the pixels and the change marks untouched.
  if (alpha == 0) return;
  const uint32_t solid = (r << 16) | (g << 8) | b;
  const uint32_t inverse = 255 - alpha;
  // The source is premultiplied once, so each channel is Div255(k + d * inverse); red 255 at alpha
  // 128 over black gives Div255(32640) = 128.
  const uint32_t kr = r * alpha, kg = g * alpha, kb = b * alpha;
  for (const TRect& clip : _clip) {
    int64_t x0, y0, x1, y1;
    if (!Overlap(box.left, box.top, box.left + box.cols, box.top + box.rows, clip, x0, y0, x1, y1))
      continue;
    for (int64_t py = y0; py < y1; ++py) {
      uint32_t* row = &_pixels[size_t(py) * _width];
      // Opaque fills need no blend, just the solid colour with a zero top byte.
      if (alpha == 255) {
        std::fill(row + x0, row + x1, solid);
        continue;
      }
      for (int64_t px = x0; px < x1; ++px) {
        const uint32_t d = row[px];
        row[px] = (Div255(kr + Channel(d, 16) * inverse) << 16) |
                  (Div255(kg + Channel(d, 8) * inverse) << 8) |
                  Div255(kb + Channel(d, 0) * inverse);
      }
    }
    MarkChanged(x0, y0, x1, y1);
  }
}

void TCanvas::DrawArt(const TArt& art, float x, float y, float w, float h, const TPaint& paint) {
  if (!art.pixels || art.width <= 0 || art.height <= 0) return;
  uint64_t paintKey;
  if (!TPaintKey::Of(paint, paintKey)) return;
  TDrawBox box;
  if (!TDrawBox::Make(art, x, y, w, h, box)) return;
  const int64_t x0 = std::max<int64_t>(box.left, 0),
                x1 = std::min<int64_t>(box.left + box.cols, _width);
  const int64_t y0 = std::max<int64_t>(box.top, 0),
                y1 = std::min<int64_t>(box.top + box.rows, _height);
  // The box around what the clip lets through of it.
  int64_t cx0 = x1, cy0 = y1, cx1 = x0, cy1 = y0;
  for (const TRect& clip : _clip) {
    int64_t ox0, oy0, ox1, oy1;
    if (!Overlap(x0, y0, x1, y1, clip, ox0, oy0, ox1, oy1)) continue;
    cx0 = std::min(cx0, ox0), cy0 = std::min(cy0, oy0);
    cx1 = std::max(cx1, ox1), cy1 = std::max(cy1, oy1);
  }
  if (cx0 >= cx1 || cy0 >= cy1) return;

  // whole: the box lies entirely on the canvas; seenWhole: the clip also lets all of it through,
  // which lets the store keep it for the frame.
  const bool whole =
      x0 == box.left && x1 == box.left + box.cols && y0 == box.top && y1 == box.top + box.rows;
  const bool seenWhole = cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1;
  const TPaintedArt* painted = whole ? _store->Kept(art, box, w, h, paintKey, seenWhole) : nullptr;
  int left, top;
  if (painted == nullptr) {
    // The paint then covers only the clipped bounding box, so its origin moves there: a box at
    // left -5 with a full-canvas clip gives cx0 0 and col0 5.
    painted = &_store->Unkept(art, box, cx0 - box.left, static_cast<int>(cx1 - cx0), cy0 - box.top,
                              static_cast<int>(cy1 - cy0), paintKey);
    left = static_cast<int>(cx0), top = static_cast<int>(cy0);
  } else {
    left = static_cast<int>(box.left), top = static_cast<int>(box.top);
  }
  // Each clip rectangle is blitted and marked on its own; Blit limits the paint's rows and columns
  // to it.
  for (const TRect& clip : _clip) {
    int64_t ox0, oy0, ox1, oy1;
    if (!Overlap(x0, y0, x1, y1, clip, ox0, oy0, ox1, oy1)) continue;
    Blit(*painted, left, top, clip);
    MarkChanged(ox0, oy0, ox1, oy1);
  }
}

// Must come between frames so the store's per-frame slots free up for the next frame's art.
void TCanvas::EndFrame() { _store->EndFrame(); }

// left and top are never negative here: kept paints lie wholly on the canvas and unkept ones start
// at the clipped corner. Rows are limited to the clip, and columns to the clip and to the smaller
// of the pitch and the canvas's right edge.
void TCanvas::Blit(const TPaintedArt& painted, int left, int top, const TRect& clip) {
  const TBlitRows job{painted.pixels.data(),
                      painted.inverse.data(),
                      painted.pitch,
                      painted.segments.data(),
                      painted.rowStart.data(),
                      &_pixels[size_t(top) * _width + left],
                      _width,
                      std::max(0, clip.y - top),
                      std::min(painted.rows, clip.y + clip.h - top),
                      clip.x - left,
                      clip.x + clip.w - left,
                      std::min(painted.pitch, _width - left),
                      painted.chooses};
  _kernels->blitRows(job);
}

// Each rectangle is clamped to the canvas, with a negative size taken as 0, and empty ones are
// dropped; {-10, 5, 30, 4} becomes {0, 5, 20, 4}, and an empty list draws nothing.
void TCanvas::SetClip(const std::vector<TRect>& clip) {
  _clip.clear();
  for (const TRect& r : clip) {
    const int rx0 = std::clamp(r.x, 0, _width), ry0 = std::clamp(r.y, 0, _height);
    const int rx1 = std::clamp(r.x + std::max(r.w, 0), rx0, _width);
    const int ry1 = std::clamp(r.y + std::max(r.h, 0), ry0, _height);
    if (rx0 >= rx1 || ry0 >= ry1) continue;
    _clip.push_back(TRect{rx0, ry0, rx1 - rx0, ry1 - ry0});
  }
}

void TCanvas::ResetClip() { SetClip({TRect{0, 0, _width, _height}}); }

void TCanvas::MarkChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // x1 - 1 is the last pixel covered, so x0 0 and x1 TileSize flag tile 0 alone; callers pass only
  // non-empty boxes on the canvas.
  const int tx0 = static_cast<int>(x0 / TileSize), tx1 = static_cast<int>((x1 - 1) / TileSize);
  const int ty0 = static_cast<int>(y0 / TileSize), ty1 = static_cast<int>((y1 - 1) / TileSize);
  for (int ty = ty0; ty <= ty1; ++ty) {
    uint8_t* row = &_changed[size_t(ty) * _tileCols];
    for (int tx = tx0; tx <= tx1; ++tx) {
      // Counts only tiles newly flagged, so ChangedRects can return at once when nothing changed.
      _changes += row[tx] == 0;
      row[tx] = 1;
    }
  }
}

void TCanvas::ChangeAll() {
  std::fill(_changed.begin(), _changed.end(), 1);
  _changes = static_cast<int>(_changed.size());
}

void TCanvas::ForgetChanges() {
  std::fill(_changed.begin(), _changed.end(), 0);
  _changes = 0;
}

std::vector<TCanvas::TRect> TCanvas::ChangedRects() const {
  if (_changes == 0) return {};
  return TileRects(_changed, _tileCols, _tileRows, _width, _height);
}

// Each run of flagged tiles in a row becomes a rectangle; a run with exactly the x and width of a
// rectangle reaching the row above extends it down instead, so a row XX. followed by XX. gives one
// rectangle, but XX. followed by X.. gives two.
std::vector<TCanvas::TRect> TCanvas::TileRects(const std::vector<uint8_t>& flagged, int cols,
                                               int rows, int width, int height) {
  std::vector<TRect> rects;
  std::vector<size_t> open, stillOpen;  // rectangles reaching the row above, left to right
  for (int ty = 0; ty < rows; ++ty) {
    stillOpen.clear();
    const uint8_t* row = &flagged[size_t(ty) * cols];
    // The last tile row is cut to the canvas height.
    const int y = ty * TileSize, h = std::min(TileSize, height - y);
    size_t search = 0;
    for (int tx = 0; tx < cols;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < cols && row[end]) ++end;
      // The width is cut to the canvas at the right edge.
      const int x = tx * TileSize, w = std::min(end * TileSize, width) - x;
      while (search < open.size() && rects[open[search]].x < x) ++search;
      if (search < open.size() && rects[open[search]].x == x && rects[open[search]].w == w) {
        rects[open[search]].h += h;
        stillOpen.push_back(open[search]);
      } else {
        stillOpen.push_back(rects.size());
        rects.push_back(TRect{x, y, w, h});
      }
      tx = end;
    }
    open.swap(stillOpen);
  }
  return rects;
}
