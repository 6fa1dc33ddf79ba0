// Measures the pacing of the game's main loop on the real machine: the same
// timer (60 hertz, a 16 ms period), the same flip (paced to 60 frames a
// second) and a real window, for the seconds given, without the game's
// rules or drawing. Prints the frames and the ticks a second, and the
// longest gap between two frames once the window is on screen (the first
// frame shows it). A developer's tool for the systems whose
// sleep differs (Windows sleeps in whole milliseconds):
//
//   build-win64/tools/pacing_probe.exe 10        (under tools/wine-run.sh)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Graphics.h"
#include "Input.h"
#include "Platform.h"
#include "SdlPlatform.h"
#include "Time.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: pacing_probe [SECONDS]\n");
    return 2;
  }
  std::string error;
  auto platform = TSdlPlatform::Prepare(argc > 0 ? argv[0] : nullptr, error);
  if (!platform) {
    TSdlPlatform::ReportStartUpError(error);
    return 1;
  }
  InstallPlatform(platform.get());
  ApplicationTitle = "Varnotel";
  if (!OpenGraphics(800, 600, 0, 60, 0)) {
    TSdlPlatform::ReportStartUpError("cannot open the window: " + GraphicsError());
    return 1;
  }
  auto timer = TTimer::Create(60.0f);
  const int64_t start = platform->NowMicros();
  const int64_t end = start + int64_t{seconds} * 1'000'000;
  int64_t frames = 0, ticks = 0, lastFrame = start, longestGap = 0;
  while (platform->NowMicros() < end) {
    ticks += timer->Wait();
    Cls();
    FlipWithSync(-1);
    const int64_t now = platform->NowMicros();
    if (frames > 0) longestGap = std::max(longestGap, now - lastFrame);
    lastFrame = now;
    ++frames;
    if (TakeTerminateRequest()) break;
  }
  const double elapsed = static_cast<double>(platform->NowMicros() - start) / 1e6;
  std::printf("%.1f s: %.2f frames a second, %.2f ticks a second, longest frame gap %.1f ms\n",
              elapsed, static_cast<double>(frames) / elapsed, static_cast<double>(ticks) / elapsed,
              static_cast<double>(longestGap) / 1000.0);
  return 0;
}
