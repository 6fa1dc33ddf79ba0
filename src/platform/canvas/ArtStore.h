#pragma once

// The store of art resampled and painted for the canvas, so that a board of
// tiles redrawn every frame costs little more than copying its pixels. Art
// drawn wholly on the canvas a second time at a size and sub-pixel phase is
// kept resampled, and a paint (tint, alpha and blend) drawn with it a second
// time is kept painted; art seen once is only remembered by its key, so a
// stream of one-off sizes (a stretching bar, a pulsing digit) costs no
// pixels. Art first drawn in a frame is kept to the frame's end for the
// frame's later draws of it. The least recently drawn art goes first when
// the store is full.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Art.h"
#include "Paint.h"
#include "PixelKernels.h"
#include "Resampling.h"

struct TSampledArt;

// What the store tells paints apart by, packed into one number: the mode,
// the tint and how the alpha is applied (the mask's threshold, else the
// alpha as a byte).
struct TPaintKey {
  bool mask = false;
  uint32_t level = 0;
  uint32_t r = 0, g = 0, b = 0;

  // The paint's key; none when the paint draws nothing at all.
  static bool Of(const TPaint& paint, uint64_t& key) {
    const bool mask = paint.blend == TPaint::MaskBlend;
    const uint32_t level = mask ? MaskThreshold(paint.alpha) : AlphaByte(paint.alpha);
    if (mask ? level > 255 : level == 0) return false;
    key = TPaintKey{mask, level, uint32_t(ClampByte(paint.r)), uint32_t(ClampByte(paint.g)),
                    uint32_t(ClampByte(paint.b))}
              .Packed();
    return true;
  }
  static TPaintKey Unpacked(uint64_t key) {
    return {((key >> MaskShift) & 1) != 0, uint32_t(key >> LevelShift) & 0xFFFF,
            uint32_t(key >> 16) & 255, uint32_t(key >> 8) & 255, uint32_t(key) & 255};
  }
  uint64_t Packed() const {
    return uint64_t(mask) << MaskShift | uint64_t(level) << LevelShift | r << 16 | g << 8 | b;
  }

 private:
  // The tint takes the lowest 24 bits, red highest.
  static constexpr int LevelShift = 24;
  static constexpr int MaskShift = 40;
};

// Sampled art as one paint puts it on the canvas: the pixels tinted and faded
// once, and cut, row by row, into segments that are either copied whole
// (opaque, and every pixel the mask draws) or blended over what is there.
// Pixels the paint leaves alone are in no segment, or, inside a blended
// segment, hold no colour and let all of the canvas through, which leaves
// them as they were. Drawing is then little more than copying.
struct TPaintedArt {
  uint64_t key = 0;
  // When the store last drew it (0: never), so that a full picture lets go
  // of the paint it drew least recently.
  uint64_t lastUse = 0;
  int cols = 0, rows = 0;
  // Rows are padded to a multiple of eight pixels that draw nothing.
  int pitch = 0;
  // Painted for the mask: each pixel drawn opaque or not at all.
  bool chooses = false;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, premultiplied where they blend
  std::vector<uint8_t> inverse;  // 255 - alpha
  std::vector<TSegment> segments;
  std::vector<int> rowStart;  // the segments of row r: [rowStart[r], rowStart[r + 1])

  size_t Bytes() const {
    return pixels.size() * 5 + segments.size() * sizeof(TSegment) + rowStart.size() * sizeof(int);
  }

  // Tints and fades the sampled art with the kernels' loops; cut, it is
  // split into copied and blended segments, which pays off for art drawn
  // again and again, else every row is blended whole.
  void Make(TSampledArt& sampled, uint64_t paintKey, const TPixelKernels& kernels, bool cut = true);

 private:
  void Cut(const uint8_t* through);
};

// Art resampled to destination pixels, untinted: premultiplied colour for
// blending, and straight colour with the alpha on top for the mask, whose
// opaque pixels show the art's own colour however faint its alpha. It keeps
// what the paints drawn with it more than once made of it. A key seen only
// once holds no pixels.
struct TSampledArt {
  int cols = 0, rows = 0;
  bool filled = false;
  uint64_t lastUse = 0;
  std::vector<uint32_t> premultiplied;
  std::vector<uint32_t> straight;    // made when the mask first asks for it
  std::vector<TPaintedArt> painted;  // key 0: free for the next paint
  std::vector<uint64_t> paintsSeen;  // paint keys drawn once and not kept

  // Counted with the straight colours, which the mask may add.
  size_t Bytes() const { return premultiplied.size() * 8; }

  // Rows [row0, row0 + rows) by columns [col0, col0 + cols) of the box.
  void Fill(const TArt& art, const TDrawBox& box, int64_t col0, int colCount, int64_t row0,
            int rowCount, TResampler& resampler);

  const std::vector<uint32_t>& Straight();
};

class TArtStore {
 public:
  // Paints of one picture kept at a size and phase at most.
  static constexpr size_t MaxPaintsPerArt = 16;

  // Painting and resampling with the loops of `simd`.
  explicit TArtStore(TSimd simd);

  // The paint of the art for a draw of the whole box, which lies on the
  // canvas, kept or kept for the frame; none when the store keeps nothing
  // for the draw, which is then made with Unkept. `seenWhole`: the clip lets
  // all of the box through.
  const TPaintedArt* Kept(const TArt& art, const TDrawBox& box, float w, float h, uint64_t paintKey,
                          bool seenWhole);
  // The paint of the columns [col0, col0 + cols) by rows [row0, row0 + rows)
  // of the box, made for this draw only.
  const TPaintedArt& Unkept(const TArt& art, const TDrawBox& box, int64_t col0, int cols,
                            int64_t row0, int rows, uint64_t paintKey);

  // Art drawn from here on belongs to a new frame.
  void EndFrame();

  // How many paints the store has made, kept or for one draw, since it was
  // made: what a draw costs beyond copying pixels.
  size_t PaintsMade() const { return _paintsMade; }

 private:
  struct TKey {
    uint64_t id;
    bool filtered;
    double w, h, phaseX, phaseY;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const;
  };
  // Art first drawn in this frame at a size and place, kept to the frame's
  // end for the frame's later draws of it (outlined text draws each glyph
  // five times), in buffers used again frame after frame.
  struct TFrameArt {
    TKey key{};
    bool used = false;
    TSampledArt sampled;
  };

  // The kept paint of the sampled art, or one made for this draw only;
  // for art kept for the frame, kept at once.
  const TPaintedArt& Painted(TSampledArt& sampled, uint64_t paintKey, bool inFrame);
  TSampledArt* FrameArtOf(const TKey& key);
  TFrameArt* FreeFrameArt();
  // The paint of `painted` that a new paint goes into.
  static TPaintedArt& PaintSlot(std::vector<TPaintedArt>& painted, bool inFrame);
  void MakePaint(TPaintedArt& into, TSampledArt& sampled, uint64_t paintKey, bool cut);
  // Forgets the least recently drawn half of the store.
  void Trim();
  static size_t BytesOf(const TSampledArt& sampled);

  std::unordered_map<TKey, TSampledArt, THash> _entries;
  size_t _bytes = 0;
  uint64_t _uses = 0;
  size_t _paintsMade = 0;
  std::vector<TFrameArt> _frame;
  // For draws that are clipped or too big to keep.
  TSampledArt _scratch;
  TPaintedArt _scratchPainted;
  const TPixelKernels& _kernels;
  TResampler _resampler;
};
