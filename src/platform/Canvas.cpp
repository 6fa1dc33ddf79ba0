#include "Canvas.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <unordered_map>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Boxes reaching further than this draw nothing: they could only come from a
// broken caller, and keeping coordinates this small keeps every conversion defined.
constexpr double FarEdge = 1e9;

// A resampled picture bigger than this is drawn straight from the art, not kept.
constexpr int MaxCachedPixels = 256 * 256;
// A frame of the game keeps well under a megabyte of art; the rest of the
// store holds what was drawn lately and may come back.
constexpr size_t MaxCacheBytes = 3u << 20;
// Art seen once is only remembered by its key, so that a stream of one-off
// sizes (a bar stretching a little every frame) costs no pixels; this many
// keys at most.
constexpr size_t MaxCacheEntries = 4096;
constexpr size_t MaxPaintsPerArt = 16;
constexpr size_t FrameArtSlots = 16;
// Art kept for its frame is no bigger than this, with this many paints.
constexpr int64_t MaxFrameArtPixels = 96 * 96;
constexpr size_t MaxFrameArtPaints = 4;
// Copy runs at least this long are copied whole; shorter ones, and gaps
// shorter than this, are blended with their neighbours in one pass.
constexpr int LongRun = 16;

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

// Bilinear sampling in two passes, each rounding as (a (256 - w) + b w + 128)
// / 256, rounded down, channel by channel: first across, then down. A mixed
// colour never exceeds its alpha.
//
// One art row mixed across to the destination columns: per column, its two
// texels weighed by the column's weight.
void MixAcrossFrom(int c, const uint32_t* texels, const TAxis& xs, int cols, uint16_t* mixed) {
#if defined(__SSE2__)
  // Two columns at a time, a 16-bit lane per channel; no sum passes 65408.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i full = _mm_set1_epi16(256);
  for (; c + 2 <= cols; c += 2) {
    const __m128i a = _mm_unpacklo_epi8(
        _mm_set_epi32(0, 0, int(texels[xs.first[c + 1]]), int(texels[xs.first[c]])), zero);
    const __m128i b = _mm_unpacklo_epi8(
        _mm_set_epi32(0, 0, int(texels[xs.second[c + 1]]), int(texels[xs.second[c]])), zero);
    const short w0 = static_cast<short>(xs.weight[c]), w1 = static_cast<short>(xs.weight[c + 1]);
    const __m128i w = _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0);
    const __m128i sum = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w)), half);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + 4 * c), _mm_srli_epi16(sum, 8));
  }
#endif
  for (; c < cols; ++c) {
    const uint32_t a = texels[xs.first[c]], b = texels[xs.second[c]], w = xs.weight[c];
    for (int k = 0; k < 4; ++k) {
      const uint32_t ak = (a >> (8 * k)) & 255u, bk = (b >> (8 * k)) & 255u;
      mixed[4 * c + k] = static_cast<uint16_t>((ak * (256 - w) + bk * w + 128) >> 8);
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VARNOTEL_AVX2_MIX 1
// Four columns at a time on processors with AVX2, their texels gathered by
// index; weights are below 256, a byte each.
__attribute__((target("avx2"))) void MixAcrossAvx2(const uint32_t* texels, const TAxis& xs,
                                                   int cols, uint16_t* mixed) {
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i full = _mm256_set1_epi16(256);
  constexpr char Z = static_cast<char>(0x80);  // selects a zero byte
  const __m256i spread = _mm256_setr_epi8(0, Z, 0, Z, 0, Z, 0, Z, 1, Z, 1, Z, 1, Z, 1, Z,  //
                                          2, Z, 2, Z, 2, Z, 2, Z, 3, Z, 3, Z, 3, Z, 3, Z);
  const int* first = xs.first.data();
  const int* second = xs.second.data();
  const uint32_t* weight = xs.weight.data();
  int c = 0;
  for (; c + 4 <= cols; c += 4) {
    const __m128i fromFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + c));
    const __m128i fromSecond = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + c));
    const __m256i a = _mm256_cvtepu8_epi16(
        _mm_i32gather_epi32(reinterpret_cast<const int*>(texels), fromFirst, 4));
    const __m256i b = _mm256_cvtepu8_epi16(
        _mm_i32gather_epi32(reinterpret_cast<const int*>(texels), fromSecond, 4));
    const __m128i w32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + c));
    const __m128i w8 = _mm_packus_epi16(_mm_packus_epi32(w32, w32), _mm_setzero_si128());
    const __m256i w = _mm256_shuffle_epi8(_mm256_set1_epi32(_mm_cvtsi128_si32(w8)), spread);
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, w)),
                                          _mm256_mullo_epi16(b, w)),
                         half);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixed + 4 * c), _mm256_srli_epi16(sum, 8));
  }
  MixAcrossFrom(c, texels, xs, cols, mixed);
}
#endif

void MixAcross(const uint32_t* texels, const TAxis& xs, int cols, uint16_t* mixed) {
#if defined(VARNOTEL_AVX2_MIX)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    MixAcrossAvx2(texels, xs, cols, mixed);
    return;
  }
#endif
  MixAcrossFrom(0, texels, xs, cols, mixed);
}

// Two rows mixed across, weighed down into destination pixels. Plain loops
// over the channels, which the compiler turns into vector code.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixDown(const uint16_t* upper, const uint16_t* lower, uint32_t w, int cols, uint32_t* out) {
  if (w == 0 || upper == lower) {
    for (int c = 0; c < cols; ++c) {
      const uint16_t* p = upper + 4 * c;
      out[c] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return;
  }
  for (int c = 0; c < cols; ++c) {
    const uint16_t* a = upper + 4 * c;
    const uint16_t* b = lower + 4 * c;
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) {
      pixel |= ((uint32_t(a[k]) * (256 - w) + uint32_t(b[k]) * w + 128) >> 8) << (8 * k);
    }
    out[c] = pixel;
  }
}

// The colour channels of a pixel multiplied by r, g, b (0..255 each); no alpha.
inline uint32_t Tint(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b) {
  return (Div255(Channel(pixel, 16) * r) << 16) | (Div255(Channel(pixel, 8) * g) << 8) |
         Div255(Channel(pixel, 0) * b);
}

// Tints straight colours for the mask: drawn opaque where the alpha reaches
// the level, else not at all (no colour, all of the canvas through).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TintMasked(const uint32_t* __restrict src, size_t count, uint32_t r, uint32_t g, uint32_t b,
                uint32_t level, uint32_t* __restrict out, uint8_t* __restrict through) {
  for (size_t i = 0; i < count; ++i) {
    const bool drawn = (src[i] >> 24) >= level;
    out[i] = drawn ? Tint(src[i], r, g, b) : 0;
    through[i] = drawn ? 0 : 255;
  }
}

// Tints and fades premultiplied colours for blending. Faded alpha and colour
// round alike, so colour + what shows through never passes 255.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TintFaded(const uint32_t* __restrict src, size_t count, uint32_t r, uint32_t g, uint32_t b,
               uint32_t level, uint32_t* __restrict out, uint8_t* __restrict through) {
  const uint32_t kr = Div255(r * level), kg = Div255(g * level), kb = Div255(b * level);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t t = 255 - Div255((src[i] >> 24) * level);
    out[i] = t == 255 ? 0 : Tint(src[i], kr, kg, kb);
    through[i] = static_cast<uint8_t>(t);
  }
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

// Source over for one pixel: the premultiplied colour plus what shows through
// of the canvas, red and blue side by side in one word, each channel rounded
// as (x + (x >> 8) + 128) >> 8 of x = channel * through.
inline uint32_t Over(uint32_t src, uint32_t dst, uint32_t through) {
  uint32_t rb = (dst & 0xFF00FFu) * through + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t g = (dst & 0xFF00u) * through + 0x8000u;
  g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return src + rb + g;
}

// Painted art's rows as Blit hands them to the pixel loops: per row, spans
// to copy or blend, limited to the columns [colFrom, colTo) and the rows
// [rowFrom, rowTo) that the clip lets through.
struct TSpan {
  int begin, end;
  bool copies;
};

struct TBlitRows {
  const uint32_t* src;
  const uint8_t* through;
  int srcPitch;
  const TSpan* spans;
  const int* rowStart;
  uint32_t* dst;  // the canvas pixel under the art's top-left texel
  int dstPitch;
  int rowFrom, rowTo, colFrom, colTo;
  // Past the last segment of a row and up to this column, the art's row
  // holds only pixels that leave the canvas as it is (padding included), on
  // the canvas: a vector loop may run on into them rather than stop short.
  int noOpUntil;
  // Every pixel either replaces the canvas's or leaves it (the mask): a
  // blend is then a choice between the two.
  bool chooses;
};

// Over() along a run, one pixel at a time.
inline void BlendPixels(uint32_t* __restrict dst, const uint32_t* __restrict src,
                        const uint8_t* __restrict through, int count) {
  for (int c = 0; c < count; ++c) dst[c] = Over(src[c], dst[c], through[c]);
}

#if !defined(__SSE2__)
void BlitRowsPlain(const TBlitRows& job) {
  for (int row = job.rowFrom; row < job.rowTo; ++row) {
    const size_t from = size_t(row) * job.srcPitch;
    uint32_t* dst = job.dst + size_t(row) * job.dstPitch;
    for (int k = job.rowStart[row]; k < job.rowStart[row + 1]; ++k) {
      const int begin = std::max(job.spans[k].begin, job.colFrom);
      const int end = std::min(job.spans[k].end, job.colTo);
      if (begin >= end) continue;
      if (job.spans[k].copies) {
        std::memcpy(dst + begin, job.src + from + begin, size_t(end - begin) * 4);
      } else {
        BlendPixels(dst + begin, job.src + from + begin, job.through + from + begin, end - begin);
      }
    }
  }
}
#endif

#if defined(__SSE2__)
// Over() for four pixels, a 16-bit lane per channel: the same result
// exactly, as every product and sum fits the lane.
inline void BlendFourSse2(uint32_t* dst, const uint32_t* src, const uint8_t* through) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  int32_t four;
  std::memcpy(&four, through, sizeof four);
  __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);  // t0 t1 t2 t3 in words
  t = _mm_unpacklo_epi16(t, t);                                  // t0 t0 t1 t1 ...
  const __m128i tLow = _mm_unpacklo_epi32(t, t);                 // t0 x4, t1 x4
  const __m128i tHigh = _mm_unpackhi_epi32(t, t);                // t2 x4, t3 x4
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), tLow), half);
  __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), tHigh), half);
  // (y + (y >> 8)) >> 8 is (y * 257) >> 16 for every 16-bit y: one multiply.
  low = _mm_mulhi_epu16(low, _mm_set1_epi16(257));
  high = _mm_mulhi_epu16(high, _mm_set1_epi16(257));
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi32(s, _mm_packus_epi16(low, high)));
}

void BlitRowsSse2(const TBlitRows& job) {
  for (int row = job.rowFrom; row < job.rowTo; ++row) {
    const size_t from = size_t(row) * job.srcPitch;
    uint32_t* dst = job.dst + size_t(row) * job.dstPitch;
    for (int k = job.rowStart[row]; k < job.rowStart[row + 1]; ++k) {
      const int begin = std::max(job.spans[k].begin, job.colFrom);
      const int end = std::min(job.spans[k].end, job.colTo);
      if (begin >= end) continue;
      const uint32_t* src = job.src + from;
      if (job.spans[k].copies) {
        std::memcpy(dst + begin, src + begin, size_t(end - begin) * 4);
        continue;
      }
      const uint8_t* through = job.through + from;
      int c = begin;
      for (; c + 4 <= end; c += 4) BlendFourSse2(dst + c, src + c, through + c);
      BlendPixels(dst + c, src + c, through + c, end - c);
    }
  }
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define VARNOTEL_AVX2_BLIT 1
// The same eight pixels at a time, on processors that have AVX2. Within each
// 128-bit half the bytes unpack to pixels 0, 1 (4, 5) and 2, 3 (6, 7), and
// pack back in order.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendEightAvx2(__m256i d, __m256i s,
                                                                             int64_t eight) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  constexpr char Z = static_cast<char>(0x80);  // selects a zero byte
  const __m256i spreadLow = _mm256_setr_epi8(0, Z, 0, Z, 0, Z, 0, Z, 1, Z, 1, Z, 1, Z, 1, Z,  //
                                             4, Z, 4, Z, 4, Z, 4, Z, 5, Z, 5, Z, 5, Z, 5, Z);
  const __m256i spreadHigh = _mm256_setr_epi8(2, Z, 2, Z, 2, Z, 2, Z, 3, Z, 3, Z, 3, Z, 3, Z,  //
                                              6, Z, 6, Z, 6, Z, 6, Z, 7, Z, 7, Z, 7, Z, 7, Z);
  const __m256i t = _mm256_set1_epi64x(eight);
  __m256i low = _mm256_unpacklo_epi8(d, zero);
  __m256i high = _mm256_unpackhi_epi8(d, zero);
  low = _mm256_add_epi16(_mm256_mullo_epi16(low, _mm256_shuffle_epi8(t, spreadLow)), half);
  high = _mm256_add_epi16(_mm256_mullo_epi16(high, _mm256_shuffle_epi8(t, spreadHigh)), half);
  // (y + (y >> 8)) >> 8 is (y * 257) >> 16 for every 16-bit y: one multiply.
  low = _mm256_mulhi_epu16(low, _mm256_set1_epi16(257));
  high = _mm256_mulhi_epu16(high, _mm256_set1_epi16(257));
  return _mm256_add_epi32(s, _mm256_packus_epi16(low, high));
}

__attribute__((target("avx2"))) void BlitRowsAvx2(const TBlitRows& job) {
  for (int row = job.rowFrom; row < job.rowTo; ++row) {
    const size_t from = size_t(row) * job.srcPitch;
    uint32_t* dst = job.dst + size_t(row) * job.dstPitch;
    for (int k = job.rowStart[row]; k < job.rowStart[row + 1]; ++k) {
      const int begin = std::max(job.spans[k].begin, job.colFrom);
      const int end = std::min(job.spans[k].end, job.colTo);
      if (begin >= end) continue;
      const uint32_t* src = job.src + from;
      if (job.spans[k].copies) {
        std::memcpy(dst + begin, src + begin, size_t(end - begin) * 4);
        continue;
      }
      const uint8_t* through = job.through + from;
      const bool lastOfRow = k + 1 == job.rowStart[row + 1] && job.spans[k].end <= job.colTo;
      const int until = lastOfRow ? std::max(end, job.noOpUntil) : end;
      int c = begin;
      if (job.chooses) {
        for (; c < end && c + 8 <= until; c += 8) {
          const __m256i t =
              _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(through + c)));
          const __m256i drawn = _mm256_cmpeq_epi32(t, _mm256_setzero_si256());
          const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + c));
          const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + c));
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + c), _mm256_blendv_epi8(d, s, drawn));
        }
      }
      for (; c < end && c + 8 <= until; c += 8) {
        int64_t eight;
        std::memcpy(&eight, through + c, sizeof eight);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + c));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + c), BlendEightAvx2(d, s, eight));
      }
      if (c + 4 <= end) {
        BlendFourSse2(dst + c, src + c, through + c);
        c += 4;
      }
      BlendPixels(dst + c, src + c, through + c, end - c);
    }
  }
}
#endif

using TBlitRowsFunction = void (*)(const TBlitRows&);

TBlitRowsFunction ChooseBlitRows() {
#if defined(VARNOTEL_AVX2_BLIT)
  if (__builtin_cpu_supports("avx2")) return BlitRowsAvx2;
#endif
#if defined(__SSE2__)
  return BlitRowsSse2;
#else
  return BlitRowsPlain;
#endif
}

inline uint64_t BitsOf(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

}  // namespace

bool ColumnsAllSame(const uint32_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + size_t(y) * width;
    if (!std::all_of(row, row + width, [&](uint32_t p) { return p == row[0]; })) return false;
  }
  return true;
}

uint64_t NewArtId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(a) << 24) | (Div255(uint32_t(r) * a) << 16) | (Div255(uint32_t(g) * a) << 8) |
         Div255(uint32_t(b) * a);
}

// What resampling keeps between draws, so that it allocates nothing: the two
// axes and the art rows mixed across.
struct TCanvas::TResampling {
  TAxis xs, ys;
  std::vector<uint16_t> across;  // four channels a pixel, blue first
  std::vector<uint8_t> made;
};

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
// once, and cut, row by row, into segments that are either copied whole
// (opaque, and every pixel the mask draws) or blended over what is there.
// Pixels the paint leaves alone are in no segment, or, inside a blended
// segment, hold no colour and let all of the canvas through, which leaves
// them as they were. Drawing is then little more than copying.
struct TCanvas::TPainted {
  using TSegment = TSpan;
  uint64_t key = 0;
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

  // Tints and fades the sampled art; cut, it is split into copied and
  // blended segments, which pays off for art drawn again and again, else
  // every row is blended whole.
  void Make(TSampled& sampled, uint64_t paintKey, bool cut = true);

 private:
  void Cut(const uint8_t* through);
};

// Art resampled to destination pixels, untinted: premultiplied colour for
// blending, and straight colour with the alpha on top for the mask, whose
// opaque pixels show the art's own colour however faint its alpha. It keeps
// what the paints drawn with it more than once made of it. A key seen only
// once holds no pixels.
struct TCanvas::TSampled {
  int cols = 0, rows = 0;
  bool filled = false;
  uint64_t lastUse = 0;
  std::vector<uint32_t> premultiplied;
  std::vector<uint32_t> straight;    // made when the mask first asks for it
  std::vector<TPainted> painted;     // key 0: free for the next paint
  std::vector<uint64_t> paintsSeen;  // paint keys drawn once and not kept

  // Counted with the straight colours, which the mask may add.
  size_t Bytes() const { return premultiplied.size() * 8; }

  // Rows [row0, row0 + rows) by columns [col0, col0 + cols) of the box.
  void Fill(const TArt& art, const TBox& box, int64_t col0, int colCount, int64_t row0,
            int rowCount, TResampling& work) {
    cols = colCount;
    rows = rowCount;
    filled = true;
    premultiplied.resize(size_t(cols) * rows);
    straight.clear();
    // Paints of the art before are dropped; their buffers stay for the next.
    for (TPainted& p : painted) p.key = 0;
    paintsSeen.clear();
    TAxis& xs = work.xs;
    TAxis& ys = work.ys;
    xs.Build(art.width, art.filtered, box.phaseX, box.stepX, col0, cols);
    ys.Build(art.height, art.filtered, box.phaseY, box.stepY, row0, rows);
    // Each art row a destination row needs is mixed across once, and every
    // destination row then mixes two of those: the same arithmetic, in the
    // same order, as mixing four texels for every pixel.
    const int low = *std::min_element(ys.first.begin(), ys.first.end());
    const int high = *std::max_element(ys.second.begin(), ys.second.end());
    work.across.resize(size_t(high - low + 1) * cols * 4);
    work.made.assign(size_t(high - low + 1), 0);
    const auto across = [&](int artRow) {
      uint16_t* mixed = &work.across[size_t(artRow - low) * cols * 4];
      if (!work.made[artRow - low]) {
        work.made[artRow - low] = 1;
        MixAcross(art.pixels + size_t(artRow) * art.width, xs, cols, mixed);
      }
      return mixed;
    };
    for (int r = 0; r < rows; ++r) {
      MixDown(across(ys.first[r]), across(ys.second[r]), ys.weight[r], cols,
              &premultiplied[size_t(r) * cols]);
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

void TCanvas::TPainted::Make(TSampled& sampled, uint64_t paintKey, bool cut) {
  key = paintKey;
  cols = sampled.cols;
  rows = sampled.rows;
  const bool mask = (key >> 40) & 1;
  const uint32_t level = (key >> 24) & 0xFFFF;
  const uint32_t r = (key >> 16) & 255, g = (key >> 8) & 255, b = key & 255;
  pitch = (cols + 7) & ~7;
  chooses = mask;
  pixels.resize(size_t(rows) * pitch);
  inverse.resize(size_t(rows) * pitch);
  const uint32_t* src = mask ? sampled.Straight().data() : sampled.premultiplied.data();
  for (int row = 0; row < rows; ++row) {
    uint32_t* out = &pixels[size_t(row) * pitch];
    uint8_t* through = &inverse[size_t(row) * pitch];
    if (mask) {
      TintMasked(src + size_t(row) * cols, size_t(cols), r, g, b, level, out, through);
    } else {
      TintFaded(src + size_t(row) * cols, size_t(cols), r, g, b, level, out, through);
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
void TCanvas::TPainted::Cut(const uint8_t* through) {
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

struct TCanvas::TCache {
  struct TKey {
    uint64_t id;
    bool filtered;
    double w, h, phaseX, phaseY;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      uint64_t h = (k.id * 2 + (k.filtered ? 1 : 0)) * 0x9E3779B97F4A7C15ull;
      h ^= BitsOf(k.w) * 0xC2B2AE3D27D4EB4Full;
      h ^= BitsOf(k.h) * 0x165667B19E3779F9ull;
      h ^= BitsOf(k.phaseX) * 0xD6E8FEB86659FD93ull;
      h ^= BitsOf(k.phaseY) * 0xFF51AFD7ED558CCDull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  std::unordered_map<TKey, TSampled, THash> entries;
  size_t bytes = 0;
  uint64_t uses = 0;

  // Art first drawn in this frame at a size and place, kept to the frame's
  // end for the frame's later draws of it (outlined text draws each glyph
  // five times), in buffers used again frame after frame.
  struct TFrameArt {
    TKey key{};
    bool used = false;
    TSampled sampled;
  };
  std::vector<TFrameArt> frame = std::vector<TFrameArt>(FrameArtSlots);

  TSampled* FrameArtOf(const TKey& key) {
    for (TFrameArt& art : frame) {
      if (art.used && art.key == key) return &art.sampled;
    }
    return nullptr;
  }
  TFrameArt* FreeFrameArt() {
    for (TFrameArt& art : frame) {
      if (!art.used) return &art;
    }
    return nullptr;
  }

  // Forgets the least recently drawn half of the store.
  void Trim() {
    std::vector<uint64_t> stamps;
    stamps.reserve(entries.size());
    for (const auto& [key, sampled] : entries) stamps.push_back(sampled.lastUse);
    std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
    const uint64_t keepFrom = stamps[stamps.size() / 2];
    for (auto at = entries.begin(); at != entries.end();) {
      if (at->second.lastUse < keepFrom) {
        bytes -= std::min(bytes, BytesOf(at->second));
        at = entries.erase(at);
      } else {
        ++at;
      }
    }
  }

  static size_t BytesOf(const TSampled& sampled) {
    size_t total = sampled.Bytes();
    for (const TPainted& p : sampled.painted) total += p.Bytes();
    return total;
  }
};

TCanvas::TCanvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * _height, 0),
      _tileCols((_width + TileSize - 1) / TileSize),
      _tileRows((_height + TileSize - 1) / TileSize),
      _changed(size_t(_tileCols) * _tileRows, 0),
      _cache(std::make_unique<TCache>()),
      _scratch(std::make_unique<TSampled>()),
      _scratchPainted(std::make_unique<TPainted>()),
      _resampling(std::make_unique<TResampling>()) {
  ResetClip();
  // What a window shows before its first frame is not this canvas.
  ChangeAll();
}

TCanvas::~TCanvas() = default;

uint32_t TCanvas::PixelAt(int x, int y) const {
  assert(x >= 0 && x < _width && y >= 0 && y < _height);
  return _pixels[size_t(y) * _width + x];
}

namespace {
// The overlap of a box [x0, x1) by [y0, y1) with a rectangle; false when none.
bool Overlap(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const TCanvas::TRect& r, int64_t& ox0,
             int64_t& oy0, int64_t& ox1, int64_t& oy1) {
  ox0 = std::max<int64_t>(x0, r.x), ox1 = std::min<int64_t>(x1, int64_t(r.x) + r.w);
  oy0 = std::max<int64_t>(y0, r.y), oy1 = std::min<int64_t>(y1, int64_t(r.y) + r.h);
  return ox0 < ox1 && oy0 < oy1;
}
}  // namespace

void TCanvas::Clear(uint32_t xrgb) { Clear(xrgb, TRect{}); }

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

bool TCanvas::Reach(float x, float y, float w, float h, TRect& reach) const {
  const TArt unit{0, 1, 1, nullptr, false};
  TBox box;
  if (!TBox::Make(unit, x, y, w, h, box)) return false;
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
  if (paint.blend == TCanvas::MaskBlend) return paint.alpha >= 0.5f ? 255 : 0;
  return AlphaByte(paint.alpha);
}

}  // namespace

bool TCanvas::FillsOpaque(const TPaint& paint) { return RectAlpha(paint) == 255; }

void TCanvas::FillRect(float x, float y, float w, float h, const TPaint& paint) {
  const TArt unit{0, 1, 1, nullptr, false};
  TBox box;
  if (!TBox::Make(unit, x, y, w, h, box)) return;
  const uint32_t r = ClampByte(paint.r), g = ClampByte(paint.g), b = ClampByte(paint.b);
  const uint32_t alpha = RectAlpha(paint);
  if (alpha == 0) return;
  const uint32_t solid = (r << 16) | (g << 8) | b;
  const uint32_t inverse = 255 - alpha;
  const uint32_t kr = r * alpha, kg = g * alpha, kb = b * alpha;
  for (const TRect& clip : _clip) {
    int64_t x0, y0, x1, y1;
    if (!Overlap(box.left, box.top, box.left + box.cols, box.top + box.rows, clip, x0, y0, x1, y1))
      continue;
    for (int64_t py = y0; py < y1; ++py) {
      uint32_t* row = &_pixels[size_t(py) * _width];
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
  if (!TPainted::KeyOf(paint, paintKey)) return;
  TBox box;
  if (!TBox::Make(art, x, y, w, h, box)) return;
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

  const bool whole =
      x0 == box.left && x1 == box.left + box.cols && y0 == box.top && y1 == box.top + box.rows;
  TSampled* sampled = nullptr;
  bool inFrame = false;
  if (whole && box.cols * box.rows <= MaxCachedPixels && art.id != 0) {
    const TCache::TKey key{art.id, art.filtered, w, h, box.phaseX, box.phaseY};
    auto found = _cache->entries.find(key);
    if (found != _cache->entries.end() && found->second.filled) {
      sampled = &found->second;
      sampled->lastUse = ++_cache->uses;
    } else if ((sampled = _cache->FrameArtOf(key)) != nullptr) {
      inFrame = true;
    } else if (found != _cache->entries.end()) {
      // Drawn again in a later frame: kept.
      sampled = &found->second;
      sampled->lastUse = ++_cache->uses;
      if (_cache->bytes > MaxCacheBytes) {
        _cache->Trim();
        sampled = &_cache->entries.find(key)->second;
      }
      sampled->Fill(art, box, 0, static_cast<int>(box.cols), 0, static_cast<int>(box.rows),
                    *_resampling);
      _cache->bytes += sampled->Bytes();
    } else {
      if (_cache->entries.size() >= MaxCacheEntries) _cache->Trim();
      // Only remembered for later frames, and kept for this one's.
      _cache->entries.emplace(key, TSampled()).first->second.lastUse = ++_cache->uses;
      // Art the clip lets through only in part is sampled there alone.
      const bool seenWhole = cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1;
      TCache::TFrameArt* slot =
          seenWhole && box.cols * box.rows <= MaxFrameArtPixels ? _cache->FreeFrameArt() : nullptr;
      if (slot != nullptr) {
        slot->key = key;
        slot->used = true;
        slot->sampled.Fill(art, box, 0, static_cast<int>(box.cols), 0, static_cast<int>(box.rows),
                           *_resampling);
        sampled = &slot->sampled;
        inFrame = true;
      }
    }
  }
  const TPainted* painted;
  int left, top;
  if (sampled == nullptr) {
    _scratch->Fill(art, box, cx0 - box.left, static_cast<int>(cx1 - cx0), cy0 - box.top,
                   static_cast<int>(cy1 - cy0), *_resampling);
    _scratchPainted->Make(*_scratch, paintKey, false);
    painted = _scratchPainted.get();
    left = static_cast<int>(cx0), top = static_cast<int>(cy0);
  } else {
    painted = &Painted(*sampled, paintKey, inFrame);
    left = static_cast<int>(box.left), top = static_cast<int>(box.top);
  }
  for (const TRect& clip : _clip) {
    int64_t ox0, oy0, ox1, oy1;
    if (!Overlap(x0, y0, x1, y1, clip, ox0, oy0, ox1, oy1)) continue;
    Blit(*painted, left, top, clip);
    MarkChanged(ox0, oy0, ox1, oy1);
  }
}

const TCanvas::TPainted& TCanvas::Painted(TSampled& sampled, uint64_t paintKey, bool inFrame) {
  std::vector<TPainted>& painted = sampled.painted;
  auto here = std::find_if(painted.begin(), painted.end(),
                           [&](const TPainted& p) { return p.key == paintKey; });
  if (here != painted.end()) return *here;
  if (!inFrame) {
    // A fading draw makes a new paint every frame: those are made for the
    // draw and not kept, and a paint is kept only when it comes back.
    std::vector<uint64_t>& seen = sampled.paintsSeen;
    auto seenAt = std::find(seen.begin(), seen.end(), paintKey);
    if (seenAt == seen.end()) {
      if (seen.size() >= MaxPaintsPerArt) seen.erase(seen.begin());
      seen.push_back(paintKey);
      _scratchPainted->Make(sampled, paintKey, false);
      return *_scratchPainted;
    }
    seen.erase(seenAt);
  }
  // Into the buffers of a dropped paint, else of the oldest when full.
  auto reused =
      std::find_if(painted.begin(), painted.end(), [](const TPainted& p) { return p.key == 0; });
  if (reused == painted.end() &&
      painted.size() >= (inFrame ? MaxFrameArtPaints : MaxPaintsPerArt)) {
    reused = painted.begin();
  }
  TPainted& into = reused != painted.end() ? *reused : painted.emplace_back();
  // Art kept for the frame only is not counted in the store.
  if (!inFrame) _cache->bytes -= std::min(_cache->bytes, into.Bytes());
  into.Make(sampled, paintKey);
  if (!inFrame) _cache->bytes += into.Bytes();
  return into;
}

void TCanvas::EndFrame() {
  for (TCache::TFrameArt& art : _cache->frame) art.used = false;
}

void TCanvas::Blit(const TPainted& painted, int left, int top, const TRect& clip) {
  static const TBlitRowsFunction blitRows = ChooseBlitRows();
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
  blitRows(job);
}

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
  const int tx0 = static_cast<int>(x0 / TileSize), tx1 = static_cast<int>((x1 - 1) / TileSize);
  const int ty0 = static_cast<int>(y0 / TileSize), ty1 = static_cast<int>((y1 - 1) / TileSize);
  for (int ty = ty0; ty <= ty1; ++ty) {
    uint8_t* row = &_changed[size_t(ty) * _tileCols];
    for (int tx = tx0; tx <= tx1; ++tx) {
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

std::vector<TCanvas::TRect> TCanvas::TileRects(const std::vector<uint8_t>& flagged, int cols,
                                               int rows, int width, int height) {
  std::vector<TRect> rects;
  std::vector<size_t> open, stillOpen;  // rectangles reaching the row above, left to right
  for (int ty = 0; ty < rows; ++ty) {
    stillOpen.clear();
    const uint8_t* row = &flagged[size_t(ty) * cols];
    const int y = ty * TileSize, h = std::min(TileSize, height - y);
    size_t search = 0;
    for (int tx = 0; tx < cols;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < cols && row[end]) ++end;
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
