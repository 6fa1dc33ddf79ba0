#pragma once

#include <cstdint>
#include <memory>

// Milliseconds since an arbitrary start, from the platform's clock.
int ClockMillis();

// A periodic timer whose ticks are only counted. Its period is 1000 / hertz
// milliseconds, truncated to whole milliseconds (16 ms at 60 hertz).
class TTimer {
 public:
  static std::shared_ptr<TTimer> Create(float hertz);
  // Blocks until at least one tick has arrived since the previous wait (since
  // creation on the first), then returns the number of ticks since then. Takes
  // the window's pending events while it waits.
  int Wait();
  int PeriodMillis() const { return _periodMillis; }

 private:
  explicit TTimer(int periodMillis, int64_t startMicros);
  int64_t TicksSinceStart() const;

  int _periodMillis;
  int64_t _startMicros;
  int64_t _ticksTaken = 0;
};
