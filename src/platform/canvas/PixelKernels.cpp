#include "PixelKernels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// AVX2 loops are compiled in beside the baseline ones, and run where the
// processor has AVX2.
#define VARNOTEL_AVX2 1
#endif

namespace {

// The colour channels of a pixel multiplied by r, g, b (0..255 each); no alpha.
inline uint32_t Tint(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b) {
  return (Div255(Channel(pixel, 16) * r) << 16) | (Div255(Channel(pixel, 8) * g) << 8) |
         Div255(Channel(pixel, 0) * b);
}

// The tint loops are plain loops that the compiler turns into vector code:
// compiled once for the baseline processor and once for AVX2.
[[gnu::always_inline]] inline void TintMaskedLoop(const uint32_t* __restrict src, size_t count,
                                                  uint32_t r, uint32_t g, uint32_t b,
                                                  uint32_t level, uint32_t* __restrict out,
                                                  uint8_t* __restrict through) {
  for (size_t i = 0; i < count; ++i) {
    const bool drawn = (src[i] >> 24) >= level;
    out[i] = drawn ? Tint(src[i], r, g, b) : 0;
    through[i] = drawn ? 0 : 255;
  }
}

[[gnu::always_inline]] inline void TintFadedLoop(const uint32_t* __restrict src, size_t count,
                                                 uint32_t r, uint32_t g, uint32_t b, uint32_t level,
                                                 uint32_t* __restrict out,
                                                 uint8_t* __restrict through) {
  const uint32_t kr = Div255(r * level), kg = Div255(g * level), kb = Div255(b * level);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t t = 255 - Div255((src[i] >> 24) * level);
    out[i] = t == 255 ? 0 : Tint(src[i], kr, kg, kb);
    through[i] = static_cast<uint8_t>(t);
  }
}

void TintMaskedBaseline(const uint32_t* __restrict src, size_t count, uint32_t r, uint32_t g,
                        uint32_t b, uint32_t level, uint32_t* __restrict out,
                        uint8_t* __restrict through) {
  TintMaskedLoop(src, count, r, g, b, level, out, through);
}

void TintFadedBaseline(const uint32_t* __restrict src, size_t count, uint32_t r, uint32_t g,
                       uint32_t b, uint32_t level, uint32_t* __restrict out,
                       uint8_t* __restrict through) {
  TintFadedLoop(src, count, r, g, b, level, out, through);
}

#if defined(VARNOTEL_AVX2)
__attribute__((target("avx2"))) void TintMaskedAvx2(const uint32_t* __restrict src, size_t count,
                                                    uint32_t r, uint32_t g, uint32_t b,
                                                    uint32_t level, uint32_t* __restrict out,
                                                    uint8_t* __restrict through) {
  TintMaskedLoop(src, count, r, g, b, level, out, through);
}

__attribute__((target("avx2"))) void TintFadedAvx2(const uint32_t* __restrict src, size_t count,
                                                   uint32_t r, uint32_t g, uint32_t b,
                                                   uint32_t level, uint32_t* __restrict out,
                                                   uint8_t* __restrict through) {
  TintFadedLoop(src, count, r, g, b, level, out, through);
}
#endif

}  // namespace

namespace {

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

// Over() along a run, one pixel at a time.
inline void BlendPixels(uint32_t* __restrict dst, const uint32_t* __restrict src,
                        const uint8_t* __restrict through, int count) {
  for (int c = 0; c < count; ++c) dst[c] = Over(src[c], dst[c], through[c]);
}

// Walks the rows and segments of the job that the clip lets through:
// segments that copy are copied, and each that blends is handed to
// blend(dst, src, through, begin, end, lastOfRow): the row's canvas pixels,
// painted pixels and what shows through, the columns [begin, end) to blend,
// and whether the segment is its row's last and ends within the clip, so
// that past it, up to noOpUntil, every pixel leaves the canvas as it is.
template <class TBlend>
[[gnu::always_inline]] inline void EachSegment(const TBlitRows& job, TBlend&& blend) {
  for (int row = job.rowFrom; row < job.rowTo; ++row) {
    const size_t from = size_t(row) * job.srcPitch;
    uint32_t* dst = job.dst + size_t(row) * job.dstPitch;
    for (int k = job.rowStart[row]; k < job.rowStart[row + 1]; ++k) {
      const int begin = std::max(job.segments[k].begin, job.colFrom);
      const int end = std::min(job.segments[k].end, job.colTo);
      if (begin >= end) continue;
      const uint32_t* src = job.src + from;
      if (job.segments[k].copies) {
        std::memcpy(dst + begin, src + begin, size_t(end - begin) * 4);
        continue;
      }
      const bool lastOfRow = k + 1 == job.rowStart[row + 1] && job.segments[k].end <= job.colTo;
      blend(dst, src, job.through + from, begin, end, lastOfRow);
    }
  }
}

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
#endif

// One pixel at a time.
void BlitRowsPlain(const TBlitRows& job) {
  EachSegment(job,
              [](uint32_t* dst, const uint32_t* src, const uint8_t* through, int begin, int end,
                 bool) { BlendPixels(dst + begin, src + begin, through + begin, end - begin); });
}

#if defined(__SSE2__)
// Four pixels at a time with SSE2, which every x86-64 processor has.
void BlitRowsSse2(const TBlitRows& job) {
  EachSegment(job, [](uint32_t* dst, const uint32_t* src, const uint8_t* through, int begin,
                      int end, bool) {
    int c = begin;
    for (; c + 4 <= end; c += 4) BlendFourSse2(dst + c, src + c, through + c);
    BlendPixels(dst + c, src + c, through + c, end - c);
  });
}
#endif

#if defined(VARNOTEL_AVX2)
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
  EachSegment(
      job, [&job](uint32_t * dst, const uint32_t* src, const uint8_t* through, int begin, int end,
                  bool lastOfRow) __attribute__((target("avx2"))) {
        const int until = lastOfRow ? std::max(end, job.noOpUntil) : end;
        int c = begin;
        if (job.chooses) {
          for (; c < end && c + 8 <= until; c += 8) {
            const __m256i t = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(through + c)));
            const __m256i drawn = _mm256_cmpeq_epi32(t, _mm256_setzero_si256());
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + c));
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + c));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + c),
                                _mm256_blendv_epi8(d, s, drawn));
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
      });
}
#endif

}  // namespace

std::vector<TSimd> SimdAvailable() {
  std::vector<TSimd> sets{TSimd::Plain};
#if defined(__SSE2__)
  sets.push_back(TSimd::Sse2);
#endif
#if defined(VARNOTEL_AVX2)
  if (__builtin_cpu_supports("avx2")) sets.push_back(TSimd::Avx2);
#endif
  return sets;
}

TSimd WidestSimd() { return SimdAvailable().back(); }

const TPixelKernels& TPixelKernels::For([[maybe_unused]] TSimd simd) {
  static constexpr TPixelKernels plain{TintMaskedBaseline, TintFadedBaseline, BlitRowsPlain};
#if defined(__SSE2__)
  static constexpr TPixelKernels sse2{TintMaskedBaseline, TintFadedBaseline, BlitRowsSse2};
  if (simd == TSimd::Sse2) return sse2;
#endif
#if defined(VARNOTEL_AVX2)
  static constexpr TPixelKernels avx2{TintMaskedAvx2, TintFadedAvx2, BlitRowsAvx2};
  if (simd == TSimd::Avx2) return avx2;
#endif
  return plain;
}
