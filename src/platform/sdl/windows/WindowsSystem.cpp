// The steady clock, the sleep and the start-up error on Windows. The box
// needs no guard here: it is shown in the game's own process.

#include <SDL.h>
#include <windows.h>

#include <cstdio>

#include "OperatingSystem.h"

namespace {

int64_t CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace

int64_t TOperatingSystem::SteadyMicros() {
  static const int64_t frequency = CounterFrequency();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // In two steps, so that a counter of many megahertz does not overflow.
  const int64_t seconds = now.QuadPart / frequency;
  const int64_t rest = now.QuadPart % frequency;
  return seconds * 1'000'000 + rest * 1'000'000 / frequency;
}

// Windows sleeps in whole milliseconds; SDL's timer start set the system's
// timer to a millisecond's resolution (from 15.6 ms). The sleep is rounded up,
// so it never ends early; the timer and the frame pacing keep absolute
// deadlines, so a late wake-up does not add up.
void TOperatingSystem::SleepUntilSteadyMicros(int64_t due) {
  for (int64_t left = due - SteadyMicros(); left > 0; left = due - SteadyMicros()) {
    Sleep(static_cast<DWORD>((left + 999) / 1000));
  }
}

// A program started from Explorer has no stderr anyone reads: the line is
// shown in a box as well, once.
void TOperatingSystem::ReportStartUpError(const std::string& line) {
  std::fprintf(stderr, "varnotel: %s\n", line.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Varnotel", line.c_str(), nullptr);
}

struct TNoticeGuard::TGuards {};

TNoticeGuard::TNoticeGuard() = default;
TNoticeGuard::~TNoticeGuard() = default;
