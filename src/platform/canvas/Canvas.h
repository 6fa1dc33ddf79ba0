#pragma once

// The framebuffer every drawing call lands in, and the rasteriser that fills
// it: clears, filled rectangles and stretched art (image frames and glyphs),
// tinted, faded and blended the way the game's drawing state asks. It is
// written by hand because no library offers the mask blend with this state model.
//
// Geometry is in canvas pixels, already scaled and moved by the origin. A
// pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the
// half-open destination box [x, x + w) by [y, y + h); nothing is antialiased.
// Art is sampled at the pixel centre mapped back into the art,
// u = (px + 0.5 - x) * artWidth / w - 0.5, bilinearly for filtered art and at
// the nearest texel otherwise, clamped to the art's edge (a frame never bleeds
// into its neighbour). Everything outside the canvas is clipped.
//
// Art drawn wholly on the canvas a second time is kept resampled and
// painted (TArtStore), so a board of tiles redrawn every frame costs little
// more than copying its pixels.
//
// Drawing can be limited to a clip rectangle, and the canvas notes which of
// its tiles (TileSize pixels square) have been written since the changes were
// last forgotten, so that only those need be shown again.

#include <cstdint>
#include <memory>
#include <vector>

#include "Art.h"
#include "Paint.h"
#include "Simd.h"

struct TPaintedArt;
struct TPixelKernels;
class TArtStore;

class TCanvas {
 public:
  static constexpr int MaskBlend = TPaint::MaskBlend;
  static constexpr int AlphaBlend = TPaint::AlphaBlend;
  static constexpr int TileSize = 16;

  // Whether FillRect with the paint leaves every pixel it covers in its
  // colour, whatever was there.
  static bool FillsOpaque(const TPaint& paint);

  // A box of whole pixels: [x, x + w) by [y, y + h).
  struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TRect&) const = default;
  };

  // Drawing with the pixel loops of `simd`: the widest the processor has,
  // unless a test compares them.
  TCanvas(int width, int height, TSimd simd = WidestSimd());
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // 0x00RRGGBB pixels, row by row, Pitch() bytes from one row to the next.
  const uint32_t* Pixels() const { return _pixels.data(); }
  int Pitch() const { return _width * static_cast<int>(sizeof(uint32_t)); }
  // The pixel at (x, y), which must lie on the canvas.
  uint32_t PixelAt(int x, int y) const;

  // Every pixel within the clip; but for those of `spare`, which the caller
  // is about to cover whole.
  void Clear(uint32_t xrgb);
  void Clear(uint32_t xrgb, const TRect& spare);
  // The box filled with exactly the paint's colour (faded and blended).
  void FillRect(float x, float y, float w, float h, const TPaint& paint);
  // The art stretched over the box. An empty or inverted box draws nothing.
  void DrawArt(const TArt& art, float x, float y, float w, float h, const TPaint& paint);

  // The pixels a FillRect or DrawArt with this box may change, within the
  // canvas (whatever the clip); false when there are none.
  bool Reach(float x, float y, float w, float h, TRect& reach) const;

  // Art drawn from here on belongs to a new frame: what the last one drew
  // at a size and place not drawn before is let go.
  void EndFrame();

  // Later drawing changes only pixels within these rectangles (and the
  // canvas), which must not overlap: a pixel in two would be drawn twice.
  void SetClip(const std::vector<TRect>& clip);
  void ResetClip();

  // The tiles written since ForgetChanges (every tile of a new canvas), as
  // few rectangles, each clipped to the canvas, row by row from the top.
  std::vector<TRect> ChangedRects() const;
  bool HasChanges() const { return _changes > 0; }
  void ForgetChanges();
  // Counts every tile as written.
  void ChangeAll();
  // The tiles flagged (cols by rows, row by row) of a canvas of width by
  // height pixels as few rectangles: runs along each row of tiles, a run
  // exactly below another's extending it downward.
  static std::vector<TRect> TileRects(const std::vector<uint8_t>& flagged, int cols, int rows,
                                      int width, int height);

 private:
  void Blit(const TPaintedArt& painted, int left, int top, const TRect& clip);
  void MarkChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

  int _width;
  int _height;
  std::vector<uint32_t> _pixels;
  // Within the canvas, not overlapping.
  std::vector<TRect> _clip;
  int _tileCols = 0, _tileRows = 0;
  std::vector<uint8_t> _changed;  // per tile, row by row
  int _changes = 0;
  const TPixelKernels* _kernels;
  std::unique_ptr<TArtStore> _store;
};
