#include "Resampling.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

void TAxis::Build(int artSize, bool filtered, double phase, double step, int64_t from, int count) {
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

namespace {

// Bilinear sampling in two passes, each rounding as (a (256 - w) + b w + 128)
// / 256, rounded down, channel by channel: first across, then down. A mixed
// colour never exceeds its alpha.
//
// One art row mixed across to the destination columns from column c on:
// per column, its two texels weighed by the column's weight.
inline void MixAcrossPlainFrom(int c, const uint32_t* texels, const TAxis& xs, int cols,
                               uint16_t* mixed) {
  for (; c < cols; ++c) {
    const uint32_t a = texels[xs.first[c]], b = texels[xs.second[c]], w = xs.weight[c];
    for (int k = 0; k < 4; ++k) {
      const uint32_t ak = (a >> (8 * k)) & 255u, bk = (b >> (8 * k)) & 255u;
      mixed[4 * c + k] = static_cast<uint16_t>((ak * (256 - w) + bk * w + 128) >> 8);
    }
  }
}

void MixAcrossPlain(const uint32_t* texels, const TAxis& xs, int cols, uint16_t* mixed) {
  MixAcrossPlainFrom(0, texels, xs, cols, mixed);
}

#if defined(__SSE2__)
// Two columns at a time, a 16-bit lane per channel; no sum passes 65408.
inline void MixAcrossSse2From(int c, const uint32_t* texels, const TAxis& xs, int cols,
                              uint16_t* mixed) {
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
  MixAcrossPlainFrom(c, texels, xs, cols, mixed);
}

void MixAcrossSse2(const uint32_t* texels, const TAxis& xs, int cols, uint16_t* mixed) {
  MixAcrossSse2From(0, texels, xs, cols, mixed);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define VARNOTEL_AVX2 1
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
  MixAcrossSse2From(c, texels, xs, cols, mixed);
}
#endif

// Two rows mixed across, weighed down into destination pixels. A plain loop
// over the channels, which the compiler turns into vector code: compiled
// once for the baseline processor and once for AVX2.
[[gnu::always_inline]] inline void MixDownLoop(const uint16_t* upper, const uint16_t* lower,
                                               uint32_t w, int cols, uint32_t* out) {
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

void MixDownBaseline(const uint16_t* upper, const uint16_t* lower, uint32_t w, int cols,
                     uint32_t* out) {
  MixDownLoop(upper, lower, w, cols, out);
}

#if defined(VARNOTEL_AVX2)
__attribute__((target("avx2"))) void MixDownAvx2(const uint16_t* upper, const uint16_t* lower,
                                                 uint32_t w, int cols, uint32_t* out) {
  MixDownLoop(upper, lower, w, cols, out);
}
#endif

}  // namespace

TResampler::TResampler([[maybe_unused]] TSimd simd)
    : _mixAcross(MixAcrossPlain), _mixDown(MixDownBaseline) {
#if defined(__SSE2__)
  if (simd != TSimd::Plain) _mixAcross = MixAcrossSse2;
#endif
#if defined(VARNOTEL_AVX2)
  if (simd == TSimd::Avx2) _mixAcross = MixAcrossAvx2, _mixDown = MixDownAvx2;
#endif
}

void TResampler::Resample(const TArt& art, const TDrawBox& box, int64_t col0, int cols,
                          int64_t row0, int rows, uint32_t* out) {
  _xs.Build(art.width, art.filtered, box.phaseX, box.stepX, col0, cols);
  _ys.Build(art.height, art.filtered, box.phaseY, box.stepY, row0, rows);
  // Each art row a destination row needs is mixed across once, and every
  // destination row then mixes two of those: the same arithmetic, in the
  // same order, as mixing four texels for every pixel.
  const int low = *std::min_element(_ys.first.begin(), _ys.first.end());
  const int high = *std::max_element(_ys.second.begin(), _ys.second.end());
  _across.resize(size_t(high - low + 1) * cols * 4);
  _made.assign(size_t(high - low + 1), 0);
  const auto across = [&](int artRow) {
    uint16_t* mixed = &_across[size_t(artRow - low) * cols * 4];
    if (!_made[artRow - low]) {
      _made[artRow - low] = 1;
      _mixAcross(art.pixels.get() + size_t(artRow) * art.width, _xs, cols, mixed);
    }
    return mixed;
  };
  for (int r = 0; r < rows; ++r) {
    _mixDown(across(_ys.first[r]), across(_ys.second[r]), _ys.weight[r], cols,
             out + size_t(r) * cols);
  }
}
