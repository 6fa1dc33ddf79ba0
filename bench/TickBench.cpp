// One tick of the game (TGame::UpdateGame) on a full board during a cascade:
// each tick timed on its own, so that the slowest ticks, the match passes,
// show beside the median. And the catch-up after the end-of-play notice was
// left open for ten seconds: 625 ticks back to back before the next frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BusyScene.h"

namespace {

using TClock = std::chrono::steady_clock;

// A cascade from a full board takes a few steps 30 ticks apart; then the
// hand-over and the piece in hand.
constexpr int TicksPerCascade = 150;
constexpr int CatchUpTicks = 625;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  const size_t at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void BM_TickDuringCascade(benchmark::State& state) {
  TBusyScene scene;
  std::vector<double> micros;
  int tick = 0;
  for (auto _ : state) {
    if (tick % TicksPerCascade == 0) scene.StartCascade();
    const auto start = TClock::now();
    scene.game.UpdateGame();
    const std::chrono::duration<double> took = TClock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    ++tick;
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = Percentile(micros, 1.0);
}

void BM_CatchUp625Ticks(benchmark::State& state) {
  TBusyScene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.StartCascade();
    state.ResumeTiming();
    for (int i = 0; i < CatchUpTicks; ++i) scene.game.UpdateGame();
  }
}

}  // namespace

BENCHMARK(BM_TickDuringCascade)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CatchUp625Ticks)->Unit(benchmark::kMillisecond);
