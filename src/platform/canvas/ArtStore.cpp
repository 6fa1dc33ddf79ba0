#include "ArtStore.h"

#include <algorithm>

#include "Hashing.h"

namespace {

// A resampled picture bigger than this is drawn straight from the art, not kept.
constexpr int MaxCachedPixels = 256 * 256;
// A frame of the game keeps well under a megabyte of art; the rest of the
// store holds what was drawn lately and may come back.
constexpr size_t MaxCacheBytes = 3u << 20;
// Art seen once is only remembered by its key, so that a stream of one-off
// sizes (a bar stretching a little every frame) costs no pixels; this many
// keys at most.
constexpr size_t MaxCacheEntries = 4096;
constexpr size_t FrameArtSlots = 16;
// Art kept for its frame is no bigger than this, with this many paints.
constexpr int64_t MaxFrameArtPixels = 96 * 96;
constexpr size_t MaxFrameArtPaints = 4;
// Copy runs at least this long are copied whole; shorter ones, and gaps
// shorter than this, are blended with their neighbours in one pass.
constexpr int LongRun = 16;

}  // namespace

void TPaintedArt::Make(TSampledArt& sampled, uint64_t paintKey, const TPixelKernels& kernels,
                       bool cut) {
  key = paintKey;
  cols = sampled.cols;
  rows = sampled.rows;
  const TPaintKey paint = TPaintKey::Unpacked(key);
  pitch = (cols + 7) & ~7;
  chooses = paint.mask;
  pixels.resize(size_t(rows) * pitch);
  inverse.resize(size_t(rows) * pitch);
  const uint32_t* src = paint.mask ? sampled.Straight().data() : sampled.premultiplied.data();
  for (int row = 0; row < rows; ++row) {
    uint32_t* out = &pixels[size_t(row) * pitch];
    uint8_t* through = &inverse[size_t(row) * pitch];
    if (paint.mask) {
      kernels.tintMasked(src + size_t(row) * cols, size_t(cols), paint.r, paint.g, paint.b,
                         paint.level, out, through);
    } else {
      kernels.tintFaded(src + size_t(row) * cols, size_t(cols), paint.r, paint.g, paint.b,
                        paint.level, out, through);
    }
    std::fill(out + cols, out + pitch, 0u);
    std::fill(through + cols, through + pitch, uint8_t{255});
  }
  if (cut) {
    Cut(inverse.data());
    return;
  }
  // Every row blended whole.
  segments.assign(size_t(rows), TSegment{0, cols, false});
  rowStart.resize(size_t(rows) + 1);
  for (int row = 0; row <= rows; ++row) rowStart[row] = row;
}

// Long copy runs apart, and everything else that draws, with the short gaps
// inside it, as blended segments; long gaps and the rest are left out.
void TPaintedArt::Cut(const uint8_t* through) {
  segments.clear();
  rowStart.assign(size_t(rows) + 1, 0);
  const auto runEnd = [&](const uint8_t* row, int from, uint8_t value) {
    while (from < cols && row[from] == value) ++from;
    return from;
  };
  for (int r = 0; r < rows; ++r) {
    rowStart[r] = static_cast<int>(segments.size());
    const uint8_t* row = through + size_t(r) * pitch;
    int c = runEnd(row, 0, 255);
    while (c < cols) {
      const int copied = runEnd(row, c, 0);
      if (copied - c >= LongRun) {
        segments.push_back({c, copied, true});
        c = runEnd(row, copied, 255);
        continue;
      }
      const int begin = c;
      int drawnEnd = c, k = c;
      while (k < cols) {
        if (row[k] == 0) {
          const int e = runEnd(row, k, 0);
          if (e - k >= LongRun) break;
          drawnEnd = k = e;
        } else if (row[k] == 255) {
          const int e = runEnd(row, k, 255);
          if (e - k >= LongRun || e == cols) {
            k = e;
            break;
          }
          k = e;
        } else {
          drawnEnd = ++k;
        }
      }
      segments.push_back({begin, drawnEnd, false});
      c = k < cols ? runEnd(row, k, 255) : cols;
      if (c < k) c = k;
    }
  }
  rowStart[rows] = static_cast<int>(segments.size());

  // Art that is mostly edges (glyphs, pips) blends faster a whole row at a
  // time than cut into many short pieces: one blended segment a row, from
  // the first pixel it draws to the last.
  size_t copied = 0, spanned = 0;
  for (const TSegment& segment : segments) {
    spanned += size_t(segment.end - segment.begin);
    if (segment.copies) copied += size_t(segment.end - segment.begin);
  }
  if (copied * 2 >= spanned) return;
  std::vector<TSegment> rowsWhole;
  for (int r = 0; r < rows; ++r) {
    const int first = rowStart[r], last = rowStart[r + 1];
    rowStart[r] = static_cast<int>(rowsWhole.size());
    if (first < last) rowsWhole.push_back({segments[first].begin, segments[last - 1].end, false});
  }
  rowStart[rows] = static_cast<int>(rowsWhole.size());
  segments.swap(rowsWhole);
}

void TSampledArt::Fill(const TArt& art, const TDrawBox& box, int64_t col0, int colCount,
                       int64_t row0, int rowCount, TResampler& resampler) {
  cols = colCount;
  rows = rowCount;
  filled = true;
  premultiplied.resize(size_t(cols) * rows);
  straight.clear();
  // Paints of the art before are dropped; their buffers stay for the next.
  for (TPaintedArt& p : painted) p.key = 0;
  paintsSeen.clear();
  resampler.Resample(art, box, col0, cols, row0, rows, premultiplied.data());
}

const std::vector<uint32_t>& TSampledArt::Straight() {
  if (straight.empty()) {
    straight.resize(premultiplied.size());
    std::transform(premultiplied.begin(), premultiplied.end(), straight.begin(), Unmultiply);
  }
  return straight;
}

TArtStore::TArtStore(TSimd simd)
    : _frame(FrameArtSlots), _kernels(TPixelKernels::For(simd)), _resampler(simd) {}

size_t TArtStore::THash::operator()(const TKey& k) const {
  const uint64_t h = SpreadFields({k.id * 2 + (k.filtered ? 1 : 0), BitsOf(k.w), BitsOf(k.h),
                                   BitsOf(k.phaseX), BitsOf(k.phaseY)});
  return static_cast<size_t>(h ^ (h >> 29));
}

const TPaintedArt* TArtStore::Kept(const TArt& art, const TDrawBox& box, float w, float h,
                                   uint64_t paintKey, bool seenWhole) {
  if (box.cols * box.rows > MaxCachedPixels || art.id == 0) return nullptr;
  const TKey key{art.id, art.filtered, w, h, box.phaseX, box.phaseY};
  TSampledArt* sampled = nullptr;
  bool inFrame = false;
  auto found = _entries.find(key);
  if (found != _entries.end() && found->second.filled) {
    sampled = &found->second;
    sampled->lastUse = ++_uses;
  } else if ((sampled = FrameArtOf(key)) != nullptr) {
    inFrame = true;
  } else if (found != _entries.end()) {
    // Drawn again in a later frame: kept.
    sampled = &found->second;
    sampled->lastUse = ++_uses;
    if (_bytes > MaxCacheBytes) {
      Trim();
      sampled = &_entries.find(key)->second;
    }
    sampled->Fill(art, box, 0, static_cast<int>(box.cols), 0, static_cast<int>(box.rows),
                  _resampler);
    _bytes += sampled->Bytes();
  } else {
    if (_entries.size() >= MaxCacheEntries) Trim();
    // Only remembered for later frames, and kept for this one's.
    _entries.emplace(key, TSampledArt()).first->second.lastUse = ++_uses;
    // Art the clip lets through only in part is sampled there alone.
    TFrameArt* slot =
        seenWhole && box.cols * box.rows <= MaxFrameArtPixels ? FreeFrameArt() : nullptr;
    if (slot == nullptr) return nullptr;
    slot->key = key;
    slot->used = true;
    slot->sampled.Fill(art, box, 0, static_cast<int>(box.cols), 0, static_cast<int>(box.rows),
                       _resampler);
    sampled = &slot->sampled;
    inFrame = true;
  }
  return &Painted(*sampled, paintKey, inFrame);
}

const TPaintedArt& TArtStore::Unkept(const TArt& art, const TDrawBox& box, int64_t col0, int cols,
                                     int64_t row0, int rows, uint64_t paintKey) {
  _scratch.Fill(art, box, col0, cols, row0, rows, _resampler);
  MakePaint(_scratchPainted, _scratch, paintKey, false);
  return _scratchPainted;
}

const TPaintedArt& TArtStore::Painted(TSampledArt& sampled, uint64_t paintKey, bool inFrame) {
  std::vector<TPaintedArt>& painted = sampled.painted;
  auto here = std::find_if(painted.begin(), painted.end(),
                           [&](const TPaintedArt& p) { return p.key == paintKey; });
  if (here != painted.end()) {
    here->lastUse = ++_uses;
    return *here;
  }
  if (!inFrame) {
    // A fading draw makes a new paint every frame: those are made for the
    // draw and not kept, and a paint is kept only when it comes back.
    std::vector<uint64_t>& seen = sampled.paintsSeen;
    auto seenAt = std::find(seen.begin(), seen.end(), paintKey);
    if (seenAt == seen.end()) {
      if (seen.size() >= MaxPaintsPerArt) seen.erase(seen.begin());
      seen.push_back(paintKey);
      MakePaint(_scratchPainted, sampled, paintKey, false);
      return _scratchPainted;
    }
    seen.erase(seenAt);
  }
  TPaintedArt& into = PaintSlot(painted, inFrame);
  into.lastUse = ++_uses;
  // Art kept for the frame only is not counted in the store.
  if (!inFrame) _bytes -= std::min(_bytes, into.Bytes());
  MakePaint(into, sampled, paintKey, true);
  if (!inFrame) _bytes += into.Bytes();
  return into;
}

// Into the buffers of a dropped paint (never used), else, when full, of the
// paint kept that was drawn least recently. Art kept for its frame only lets
// go of its first paint instead: within a frame a picture's paints come
// round in the order it is drawn in (a row of tiles, each kind its tint),
// and letting go of the least recent would then make every paint of a round
// longer than its room; keeping the others makes only one.
TPaintedArt& TArtStore::PaintSlot(std::vector<TPaintedArt>& painted, bool inFrame) {
  auto dropped =
      std::find_if(painted.begin(), painted.end(), [](const TPaintedArt& p) { return p.key == 0; });
  if (dropped != painted.end()) return *dropped;
  if (painted.size() < (inFrame ? MaxFrameArtPaints : MaxPaintsPerArt)) {
    return painted.emplace_back();
  }
  if (inFrame) return painted.front();
  return *std::min_element(
      painted.begin(), painted.end(),
      [](const TPaintedArt& a, const TPaintedArt& b) { return a.lastUse < b.lastUse; });
}

void TArtStore::MakePaint(TPaintedArt& into, TSampledArt& sampled, uint64_t paintKey, bool cut) {
  ++_paintsMade;
  into.Make(sampled, paintKey, _kernels, cut);
}

void TArtStore::EndFrame() {
  for (TFrameArt& art : _frame) art.used = false;
}

TSampledArt* TArtStore::FrameArtOf(const TKey& key) {
  for (TFrameArt& art : _frame) {
    if (art.used && art.key == key) return &art.sampled;
  }
  return nullptr;
}

TArtStore::TFrameArt* TArtStore::FreeFrameArt() {
  for (TFrameArt& art : _frame) {
    if (!art.used) return &art;
  }
  return nullptr;
}

void TArtStore::Trim() {
  std::vector<uint64_t> stamps;
  stamps.reserve(_entries.size());
  for (const auto& [key, sampled] : _entries) stamps.push_back(sampled.lastUse);
  std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
  const uint64_t keepFrom = stamps[stamps.size() / 2];
  for (auto at = _entries.begin(); at != _entries.end();) {
    if (at->second.lastUse < keepFrom) {
      _bytes -= std::min(_bytes, BytesOf(at->second));
      at = _entries.erase(at);
    } else {
      ++at;
    }
  }
}

size_t TArtStore::BytesOf(const TSampledArt& sampled) {
  size_t total = sampled.Bytes();
  for (const TPaintedArt& p : sampled.painted) total += p.Bytes();
  return total;
}
