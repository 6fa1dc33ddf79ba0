/*
 * Reads time from the installed platform's clock; TTimer counts whole periods since its creation,
 * and Wait returns the ones not yet taken.
 */
#include "Time.h"

#include "Platform.h"

int ClockMillis() { return static_cast<int>(CurrentPlatform().NowMicros() / 1000); }

TTimer::TTimer(int periodMillis, int64_t startMicros)
    : _periodMillis(periodMillis), _startMicros(startMicros) {}

std::shared_ptr<TTimer> TTimer::Create(float hertz) {
  // At 60 hertz 1000 / 60 truncates to 16 ms; a zero or negative rate gives 1000 ms.
  int period = hertz > 0.0f ? static_cast<int>(1000.0f / hertz) : 1000;
  if (period < 1) period = 1;
  return std::shared_ptr<TTimer>(new TTimer(period, CurrentPlatform().NowMicros()));
}

int64_t TTimer::TicksSinceStart() const {
  int64_t elapsed = CurrentPlatform().NowMicros() - _startMicros;
  return elapsed / (int64_t{_periodMillis} * 1000);
}

int TTimer::Wait() {
  IPlatform& platform = CurrentPlatform();
  const int64_t periodMicros = int64_t{_periodMillis} * 1000;
  for (;;) {
    platform.PumpEvents();
    int64_t ticks = TicksSinceStart();
    if (ticks > _ticksTaken) {
      int64_t arrived = ticks - _ticksTaken;
      _ticksTaken = ticks;
      return static_cast<int>(arrived);
    }
    // The sleep aims at the next untaken tick, but an early or late wake-up just loops: the tick
    // count, not the sleep, decides.
    int64_t due = _startMicros + (_ticksTaken + 1) * periodMicros;
    int64_t left = due - platform.NowMicros();
    platform.SleepMicros(left > 0 ? left : 0);
  }
}
