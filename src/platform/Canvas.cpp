#include "Canvas.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Boxes reaching further than this draw nothing: they could only come from a
// broken caller, and keeping coordinates this small keeps every conversion defined.
constexpr double FarEdge = 1e9;

// A resampled picture bigger than this is drawn straight from the art, not kept.
constexpr int MaxCachedPixels = 256 * 256;
constexpr size_t MaxCacheBytes = 32u << 20;
constexpr size_t MaxPaintsPerArt = 32;

// round(x / 255) for 0 <= x <= 65152.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255u; }

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// The smallest art alpha (0..255) that, times `alpha`, reaches one half; 256 when none does.
uint32_t MaskThreshold(float alpha) {
  const double a = alpha;
  if (!(a > 0.0)) return 256;
  double t = std::ceil(127.5 / a);
  if (t > 256.0) return 256;
  int threshold = static_cast<int>(t);
  while (threshold > 0 && (threshold - 1) * a >= 127.5) --threshold;
  while (threshold < 256 && threshold * a < 127.5) ++threshold;
  return static_cast<uint32_t>(threshold);
}

uint32_t AlphaByte(float alpha) {
  if (!(alpha > 0.0f)) return 0;
  if (alpha >= 1.0f) return 255;
  return static_cast<uint32_t>(std::lround(alpha * 255.0f));
}

// Where one axis of the destination samples the art: for each destination
// pixel, the two texels to mix and the weight (0..256) of the second.
struct TAxis {
  std::vector<int> first;
  std::vector<int> second;
  std::vector<uint32_t> weight;

  void Build(int artSize, bool filtered, double phase, double step, int64_t from, int count) {
    first.resize(count);
    second.resize(count);
    weight.resize(count);
    const int last = artSize - 1;
    for (int k = 0; k < count; ++k) {
      const double centre = (static_cast<double>(from + k) + 0.5 - phase) * step;
      if (!filtered) {
        const int t =
            static_cast<int>(std::clamp(std::floor(centre), 0.0, static_cast<double>(last)));
        first[k] = second[k] = t;
        weight[k] = 0;
        continue;
      }
      const double u = centre - 0.5;
      if (u <= 0.0 || u >= last) {
        first[k] = second[k] = u <= 0.0 ? 0 : last;
        weight[k] = 0;
        continue;
      }
      int t = static_cast<int>(std::floor(u));
      int w = static_cast<int>(std::lround((u - t) * 256.0));
      if (w == 256) ++t, w = 0;
      first[k] = t;
      second[k] = std::min(t + 1, last);
      weight[k] = static_cast<uint32_t>(w);
    }
  }
};

// The colour channels of a pixel multiplied by r, g, b (0..255 each); no alpha.
inline uint32_t Tint(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b) {
  return (Div255(Channel(pixel, 16) * r) << 16) | (Div255(Channel(pixel, 8) * g) << 8) |
         Div255(Channel(pixel, 0) * b);
}

// The four channels of a pixel a 16-bit lane each, 0x00AA00RR00GG00BB, so
// that one multiply weighs them all.
inline uint64_t Spread(uint32_t pixel) {
  uint64_t x = pixel;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

inline uint32_t Gather(uint64_t x) {
  x &= 0x00FF00FF00FF00FFull;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<uint32_t>(x | (x >> 16));
}

// (a * (256 - w) + b * w) / 256, rounded, lane by lane.
inline uint64_t Lerp(uint64_t a, uint64_t b, uint32_t w) {
  return ((a * (256 - w) + b * w + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// Bilinear mix of four premultiplied texels; a mixed colour never exceeds its alpha.
inline uint32_t Mix(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx,
                    uint32_t fy) {
  if ((p00 | p01 | p10 | p11) == 0) return 0;
  return Gather(Lerp(Lerp(Spread(p00), Spread(p01), fx), Lerp(Spread(p10), Spread(p11), fx), fy));
}

// 255 / a in 16.16 fixed point, for taking premultiplied colours back to straight ones.
struct TReciprocals {
  uint32_t of[256];
  TReciprocals() {
    of[0] = 0;
    for (uint32_t a = 1; a < 256; ++a) of[a] = (255u * 65536u + a / 2) / a;
  }
};

inline uint32_t Unmultiply(uint32_t premultiplied) {
  static const TReciprocals reciprocals;
  const uint32_t a = premultiplied >> 24, k = reciprocals.of[a];
  const auto channel = [&](int shift) {
    return std::min<uint32_t>(255, (Channel(premultiplied, shift) * k + 32768) >> 16);
  };
  return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

uint64_t NewArtId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(a) << 24) | (Div255(uint32_t(r) * a) << 16) | (Div255(uint32_t(g) * a) << 8) |
         Div255(uint32_t(b) * a);
}

// A draw's box snapped to the pixel grid: the pixel of its first column and
// row, how many it covers, and where the box's edge lies from that pixel's
// left (or top) edge, in (-0.5, 0.5].
struct TCanvas::TBox {
  int64_t left, top;
  int64_t cols, rows;
  double phaseX, phaseY;
  double stepX, stepY;  // art texels per destination pixel

  static bool Make(const TArt& art, double x, double y, double w, double h, TBox& box) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
      return false;
    if (std::fabs(x) > FarEdge || std::fabs(y) > FarEdge || std::fabs(x + w) > FarEdge ||
        std::fabs(y + h) > FarEdge)
      return false;
    if (!(w > 0.0) || !(h > 0.0)) return false;
    box.left = static_cast<int64_t>(std::ceil(x - 0.5));
    box.top = static_cast<int64_t>(std::ceil(y - 0.5));
    box.cols = static_cast<int64_t>(std::ceil(x + w - 0.5)) - box.left;
    box.rows = static_cast<int64_t>(std::ceil(y + h - 0.5)) - box.top;
    box.phaseX = x - static_cast<double>(box.left);
    box.phaseY = y - static_cast<double>(box.top);
    box.stepX = art.width / w;
    box.stepY = art.height / h;
    return box.cols > 0 && box.rows > 0;
  }
};

// Sampled art as one paint puts it on the canvas: the pixels tinted and faded
// once, and cut into runs that are either copied whole (opaque, and every
// pixel the mask draws) or blended over what is there; pixels the paint
// leaves alone are in no run. Drawing is then little more than copying.
struct TCanvas::TPainted {
  struct TRun {
    int row, begin, end;
    bool blends;
  };
  uint64_t key = 0;
  int cols = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, premultiplied where they blend
  std::vector<uint8_t> inverse;  // 255 - alpha, where they blend
  std::vector<TRun> runs;

  size_t Bytes() const { return pixels.size() * 5 + runs.size() * sizeof(TRun); }

  // What is kept apart: the mode, the tint and how the alpha is applied. No key
  // when the paint draws nothing at all.
  static bool KeyOf(const TPaint& paint, uint64_t& key) {
    const uint64_t tint = (uint64_t(ClampByte(paint.r)) << 16) |
                          (uint64_t(ClampByte(paint.g)) << 8) | ClampByte(paint.b);
    const bool mask = paint.blend == MaskBlend;
    const uint32_t level = mask ? MaskThreshold(paint.alpha) : AlphaByte(paint.alpha);
    if (mask ? level > 255 : level == 0) return false;
    key = (uint64_t(mask) << 40) | (uint64_t(level) << 24) | tint;
    return true;
  }

  void Make(TSampled& sampled, uint64_t paintKey);
};

// Art resampled to destination pixels, untinted: premultiplied colour for
// blending, and straight colour with the alpha on top for the mask, whose
// opaque pixels show the art's own colour however faint its alpha. It keeps
// what the paints drawn with it made of it.
struct TCanvas::TSampled {
  int cols = 0, rows = 0;
  std::vector<uint32_t> premultiplied;
  std::vector<uint32_t> straight;  // made when the mask first asks for it
  std::vector<TPainted> painted;

  // Counted with the straight colours, which the mask may add.
  size_t Bytes() const { return premultiplied.size() * 8; }

  // Rows [row0, row0 + rows) by columns [col0, col0 + cols) of the box.
  void Fill(const TArt& art, const TBox& box, int64_t col0, int colCount, int64_t row0,
            int rowCount) {
    cols = colCount;
    rows = rowCount;
    premultiplied.resize(size_t(cols) * rows);
    straight.clear();
    painted.clear();
    TAxis xs, ys;
    xs.Build(art.width, art.filtered, box.phaseX, box.stepX, col0, cols);
    ys.Build(art.height, art.filtered, box.phaseY, box.stepY, row0, rows);
    for (int r = 0; r < rows; ++r) {
      const uint32_t* upper = art.pixels + size_t(ys.first[r]) * art.width;
      const uint32_t* lower = art.pixels + size_t(ys.second[r]) * art.width;
      const uint32_t fy = ys.weight[r];
      uint32_t* out = &premultiplied[size_t(r) * cols];
      for (int c = 0; c < cols; ++c) {
        const int first = xs.first[c], second = xs.second[c];
        out[c] = Mix(upper[first], upper[second], lower[first], lower[second], xs.weight[c], fy);
      }
    }
  }

  const std::vector<uint32_t>& Straight() {
    if (straight.empty()) {
      straight.resize(premultiplied.size());
      std::transform(premultiplied.begin(), premultiplied.end(), straight.begin(), Unmultiply);
    }
    return straight;
  }
};

void TCanvas::TPainted::Make(TSampled& sampled, uint64_t paintKey) {
  key = paintKey;
  cols = sampled.cols;
  const bool mask = (key >> 40) & 1;
  const uint32_t level = (key >> 24) & 0xFFFF;
  const uint32_t r = (key >> 16) & 255, g = (key >> 8) & 255, b = key & 255;
  const size_t count = sampled.premultiplied.size();
  pixels.resize(count);
  inverse.resize(count);
  // Plain pointers let the compiler see that the stores touch neither the
  // vectors nor the source, and vectorise the loops.
  uint32_t* __restrict out = pixels.data();
  uint8_t* __restrict through = inverse.data();
  if (mask) {
    const uint32_t* __restrict src = sampled.Straight().data();
    for (size_t i = 0; i < count; ++i) {
      out[i] = Tint(src[i], r, g, b);
      through[i] = (src[i] >> 24) >= level ? 0 : 255;
    }
  } else {
    // Faded alpha and colour round alike, so colour + what shows through never passes 255.
    const uint32_t kr = Div255(r * level), kg = Div255(g * level), kb = Div255(b * level);
    const uint32_t* __restrict src = sampled.premultiplied.data();
    for (size_t i = 0; i < count; ++i) {
      out[i] = Tint(src[i], kr, kg, kb);
      through[i] = static_cast<uint8_t>(255 - Div255((src[i] >> 24) * level));
    }
  }
  // Where all of the canvas shows through nothing is drawn, where none of it
  // does the pixel is copied, and anything between blends.
  runs.clear();
  for (int row = 0; row < sampled.rows; ++row) {
    const uint8_t* through = &inverse[size_t(row) * cols];
    for (int c = 0; c < cols;) {
      const auto kind = [](uint8_t t) { return t == 255 ? 0 : t == 0 ? 1 : 2; };
      const int here = kind(through[c]);
      int end = c + 1;
      while (end < cols && kind(through[end]) == here) ++end;
      if (here != 0) runs.push_back({row, c, end, here == 2});
      c = end;
    }
  }
}

struct TCanvas::TCache {
  struct TKey {
    uint64_t id;
    bool filtered;
    double w, h, phaseX, phaseY;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      size_t h = std::hash<uint64_t>()(k.id) ^ (k.filtered ? 0x9e3779b9u : 0u);
      for (double d : {k.w, k.h, k.phaseX, k.phaseY}) h = h * 1000003u ^ std::hash<double>()(d);
      return h;
    }
  };
  std::unordered_map<TKey, TSampled, THash> entries;
  size_t bytes = 0;
};

TCanvas::TCanvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * _height, 0),
      _cache(std::make_unique<TCache>()),
      _scratch(std::make_unique<TSampled>()),
      _scratchPainted(std::make_unique<TPainted>()) {}

TCanvas::~TCanvas() = default;

uint32_t TCanvas::PixelAt(int x, int y) const {
  assert(x >= 0 && x < _width && y >= 0 && y < _height);
  return _pixels[size_t(y) * _width + x];
}

void TCanvas::Clear(uint32_t xrgb) { std::fill(_pixels.begin(), _pixels.end(), xrgb & 0xFFFFFFu); }

void TCanvas::FillRect(float x, float y, float w, float h, const TPaint& paint) {
  const TArt unit{0, 1, 1, nullptr, false};
  TBox box;
  if (!TBox::Make(unit, x, y, w, h, box)) return;
  const int64_t x0 = std::max<int64_t>(box.left, 0),
                x1 = std::min<int64_t>(box.left + box.cols, _width);
  const int64_t y0 = std::max<int64_t>(box.top, 0),
                y1 = std::min<int64_t>(box.top + box.rows, _height);
  if (x0 >= x1 || y0 >= y1) return;

  const uint32_t r = ClampByte(paint.r), g = ClampByte(paint.g), b = ClampByte(paint.b);
  uint32_t alpha = AlphaByte(paint.alpha);
  if (paint.blend == MaskBlend) alpha = paint.alpha >= 0.5f ? 255 : 0;
  if (alpha == 0) return;
  const uint32_t solid = (r << 16) | (g << 8) | b;
  const uint32_t inverse = 255 - alpha;
  const uint32_t kr = r * alpha, kg = g * alpha, kb = b * alpha;
  for (int64_t py = y0; py < y1; ++py) {
    uint32_t* row = &_pixels[size_t(py) * _width];
    if (alpha == 255) {
      std::fill(row + x0, row + x1, solid);
      continue;
    }
    for (int64_t px = x0; px < x1; ++px) {
      const uint32_t d = row[px];
      row[px] = (Div255(kr + Channel(d, 16) * inverse) << 16) |
                (Div255(kg + Channel(d, 8) * inverse) << 8) | Div255(kb + Channel(d, 0) * inverse);
    }
  }
}

void TCanvas::DrawArt(const TArt& art, float x, float y, float w, float h, const TPaint& paint) {
  if (!art.pixels || art.width <= 0 || art.height <= 0) return;
  uint64_t paintKey;
  if (!TPainted::KeyOf(paint, paintKey)) return;
  TBox box;
  if (!TBox::Make(art, x, y, w, h, box)) return;
  const int64_t x0 = std::max<int64_t>(box.left, 0),
                x1 = std::min<int64_t>(box.left + box.cols, _width);
  const int64_t y0 = std::max<int64_t>(box.top, 0),
                y1 = std::min<int64_t>(box.top + box.rows, _height);
  if (x0 >= x1 || y0 >= y1) return;

  const bool whole =
      x0 == box.left && x1 == box.left + box.cols && y0 == box.top && y1 == box.top + box.rows;
  if (!whole || box.cols * box.rows > MaxCachedPixels || art.id == 0) {
    _scratch->Fill(art, box, x0 - box.left, static_cast<int>(x1 - x0), y0 - box.top,
                   static_cast<int>(y1 - y0));
    _scratchPainted->Make(*_scratch, paintKey);
    Blit(*_scratchPainted, static_cast<int>(x0), static_cast<int>(y0));
    return;
  }
  const TCache::TKey key{art.id, art.filtered, w, h, box.phaseX, box.phaseY};
  auto found = _cache->entries.find(key);
  if (found == _cache->entries.end()) {
    if (_cache->bytes > MaxCacheBytes) {
      _cache->entries.clear();
      _cache->bytes = 0;
    }
    found = _cache->entries.emplace(key, TSampled()).first;
    found->second.Fill(art, box, 0, static_cast<int>(box.cols), 0, static_cast<int>(box.rows));
    _cache->bytes += found->second.Bytes();
  }
  std::vector<TPainted>& painted = found->second.painted;
  auto paintedHere = std::find_if(painted.begin(), painted.end(),
                                  [&](const TPainted& p) { return p.key == paintKey; });
  if (paintedHere == painted.end()) {
    // A fading draw makes a new paint every frame: keep only the recent ones.
    if (painted.size() >= MaxPaintsPerArt) {
      for (const TPainted& p : painted) _cache->bytes -= std::min(_cache->bytes, p.Bytes());
      painted.clear();
    }
    painted.emplace_back().Make(found->second, paintKey);
    _cache->bytes += painted.back().Bytes();
    paintedHere = painted.end() - 1;
  }
  Blit(*paintedHere, static_cast<int>(x0), static_cast<int>(y0));
}

void TCanvas::Blit(const TPainted& painted, int left, int top) {
  for (const TPainted::TRun& run : painted.runs) {
    const size_t from = size_t(run.row) * painted.cols;
    const uint32_t* __restrict src = &painted.pixels[from];
    uint32_t* __restrict dst = &_pixels[size_t(top + run.row) * _width + left];
    if (!run.blends) {
      std::memcpy(dst + run.begin, src + run.begin, size_t(run.end - run.begin) * sizeof(uint32_t));
      continue;
    }
    // Source over: the premultiplied colour plus what shows through of the
    // canvas, red and blue side by side in one word.
    const uint8_t* __restrict inverse = &painted.inverse[from];
    const int begin = run.begin, end = run.end;
    for (int c = begin; c < end; ++c) {
      const uint32_t d = dst[c], through = inverse[c];
      uint32_t rb = (d & 0xFF00FFu) * through + 0x800080u;
      rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
      uint32_t g = (d & 0xFF00u) * through + 0x8000u;
      g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
      dst[c] = src[c] + rb + g;
    }
  }
}
