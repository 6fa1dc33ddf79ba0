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
// Art drawn wholly on the canvas a second time is kept resampled (per
// picture, size and sub-pixel phase) and painted (per tint and alpha), so a
// board of tiles redrawn every frame costs little more than copying its
// pixels; art drawn only once at a size or place (a stretching bar, a
// pulsing digit) is not kept. The least recently drawn art goes first when
// the store is full.
//
// Drawing can be limited to a clip rectangle, and the canvas notes which of
// its tiles (TileSize pixels square) have been written since the changes were
// last forgotten, so that only those need be shown again.

#include <cstdint>
#include <memory>
#include <vector>

// Pixels of one picture to draw: premultiplied 0xAARRGGBB, row by row. The id
// names the pixels for the canvas's cache of resampled art: give every
// distinct picture its own (NewArtId) and never reuse one for other pixels;
// art with id 0 is never kept.
struct TArt {
  uint64_t id = 0;
  int width = 0;
  int height = 0;
  const uint32_t* pixels = nullptr;
  bool filtered = true;
  // Every column the same (a bar's gradient): however wide it is drawn, each
  // pixel it covers depends only on its row, so only its ends change with
  // its width.
  bool sameColumns = false;
};

// Whether every row of the pixels holds one colour.
bool ColumnsAllSame(const uint32_t* pixels, int width, int height);

uint64_t NewArtId();

// Premultiplies a straight-alpha colour.
uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// How a draw lands on the canvas. Colour channels 0..255 tint art and fill
// rectangles; alpha 0..1 multiplies the art's alpha. Blend 1 (mask) writes
// the tinted colour opaque wherever the art's filtered alpha times `alpha` is
// at least one half and leaves every other pixel alone; any other blend is
// source-over alpha blending.
struct TPaint {
  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = 3;
};

class TCanvas {
 public:
  static constexpr int MaskBlend = 1;
  static constexpr int AlphaBlend = 3;
  static constexpr int TileSize = 16;

  // Whether FillRect with the paint leaves every pixel it covers in its
  // colour, whatever was there.
  static bool FillsOpaque(const TPaint& paint);

  // A box of whole pixels: [x, x + w) by [y, y + h).
  struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TRect&) const = default;
  };

  TCanvas(int width, int height);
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
  struct TBox;
  struct TSampled;
  struct TPainted;
  struct TCache;
  struct TResampling;

  // The kept paint of the sampled art, or one made for this draw only;
  // for art kept for the frame, kept at once.
  const TPainted& Painted(TSampled& sampled, uint64_t paintKey, bool inFrame);
  void Blit(const TPainted& painted, int left, int top, const TRect& clip);
  void MarkChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

  int _width;
  int _height;
  std::vector<uint32_t> _pixels;
  // Within the canvas, not overlapping.
  std::vector<TRect> _clip;
  int _tileCols = 0, _tileRows = 0;
  std::vector<uint8_t> _changed;  // per tile, row by row
  int _changes = 0;
  std::unique_ptr<TCache> _cache;
  // For draws that are clipped or too big to keep.
  std::unique_ptr<TSampled> _scratch;
  std::unique_ptr<TPainted> _scratchPainted;
  std::unique_ptr<TResampling> _resampling;
};
