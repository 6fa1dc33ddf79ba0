// A frame of the board as the game draws it: the canvas cleared, then 150
// tiles of 64 by 64 pixel art at the tile scale, each with its own tint, in
// the mask mode the board uses and in alpha blending. Each frame is drawn
// with every set of pixel loops the processor runs, side by side, which is
// how a wider set shows what it is worth.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BoardGeometry.h"
#include "Canvas.h"
#include "Simd.h"

namespace {

constexpr int Art = BoardGeometry::TileArtSize;
constexpr float Cell = BoardGeometry::CellSize;
constexpr int Tiles = 150;

// A rounded tile with a soft rim, opaque inside and transparent in its corners.
std::shared_ptr<const uint32_t[]> TileArt() {
  auto pixels = std::make_shared_for_overwrite<uint32_t[]>(Art * Art);
  for (int y = 0; y < Art; ++y)
    for (int x = 0; x < Art; ++x) {
      const float dx = std::fmax(std::fabs(x + 0.5f - 32) - 22, 0.0f);
      const float dy = std::fmax(std::fabs(y + 0.5f - 32) - 22, 0.0f);
      const float edge = 9.0f - std::sqrt(dx * dx + dy * dy);
      const float alpha = std::fmin(std::fmax(edge, 0.0f), 1.0f);
      const auto shade = static_cast<uint8_t>(200 + (x + y) / 3);
      pixels[y * Art + x] = Premultiply(shade, shade, shade, static_cast<uint8_t>(alpha * 255));
    }
  return pixels;
}

const int Tints[][3] = {{120, 90, 40}, {140, 110, 60}, {64, 64, 50}, {192, 192, 192},
                        {128, 64, 0},  {128, 0, 0},    {0, 128, 0}};

const char* SimdName(TSimd simd) {
  constexpr const char* names[] = {"plain", "sse2", "avx2"};
  return names[static_cast<int>(simd)];
}

// The benchmark's argument is the instruction set (TSimd), one for each the
// processor runs.
void EachSimd(benchmark::internal::Benchmark* bench) {
  bench->ArgName("simd");
  for (const TSimd simd : SimdAvailable()) bench->Arg(static_cast<int>(simd));
}

// `drift` moves every tile by a fraction of a pixel from frame to frame, so
// no frame can reuse the art resampled for the one before.
void DrawFrame(benchmark::State& state, int blend, float drift, float alpha = 1.0f) {
  const auto simd = static_cast<TSimd>(state.range(0));
  state.SetLabel(SimdName(simd));
  TCanvas canvas(800, 600, simd);
  const TArt art{NewArtId(), Art, Art, TileArt(), true};
  const float size = Art * BoardGeometry::TileScale;
  float shift = 0.0f;
  for (auto _ : state) {
    canvas.Clear(0x193264);
    for (int k = 0; k < Tiles; ++k) {
      const int* tint = Tints[k % 7];
      const TPaint paint{tint[0], tint[1], tint[2], alpha, blend};
      canvas.DrawArt(art, Cell * (k % 14) + shift, Cell * (k / 14) + shift, size, size, paint);
    }
    // As the frame recorder ends each frame the game draws: art first drawn
    // in this one is kept from the next on.
    canvas.EndFrame();
    shift = drift > 0 ? std::fmod(shift + drift, 1.0f) : 0.0f;
    benchmark::DoNotOptimize(canvas.Pixels());
    benchmark::ClobberMemory();
  }
}

void BM_FrameMask(benchmark::State& state) { DrawFrame(state, TCanvas::MaskBlend, 0); }
void BM_FrameAlpha(benchmark::State& state) { DrawFrame(state, TCanvas::AlphaBlend, 0); }
// Faded tiles (ghosts, poofs) blend every pixel.
void BM_FrameAlphaFaded(benchmark::State& state) { DrawFrame(state, TCanvas::AlphaBlend, 0, 0.5f); }
void BM_FrameAlphaMovingTiles(benchmark::State& state) {
  DrawFrame(state, TCanvas::AlphaBlend, 0.37f);
}

void BM_Cls(benchmark::State& state) {
  TCanvas canvas(800, 600);
  for (auto _ : state) {
    canvas.Clear(0x193264);
    benchmark::DoNotOptimize(canvas.Pixels());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_FrameMask)->Apply(EachSimd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAlpha)->Apply(EachSimd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAlphaFaded)->Apply(EachSimd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAlphaMovingTiles)->Apply(EachSimd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cls)->Unit(benchmark::kMicrosecond);
