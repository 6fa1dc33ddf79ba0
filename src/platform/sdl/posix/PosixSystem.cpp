// The steady clock, the sleep, the start-up error and the guards around the
// end-of-play box on a POSIX system.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ChildrenDieWithUs.h"
#include "OperatingSystem.h"

namespace {

// While a notice runs its own event loop, SDL's signal handlers would only
// queue a quit that nobody reads until the box is closed. The game keeps
// nothing to save, so a SIGTERM or SIGINT then ends it at once with status 0,
// as Escape would.
void EndAtOnce(int) { _exit(0); }

class TEndOnSignal {
 public:
  TEndOnSignal() {
    struct sigaction end {};
    end.sa_handler = EndAtOnce;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, &_savedTerm);
    sigaction(SIGINT, &end, &_savedInt);
  }
  ~TEndOnSignal() {
    sigaction(SIGTERM, &_savedTerm, nullptr);
    sigaction(SIGINT, &_savedInt, nullptr);
  }
  TEndOnSignal(const TEndOnSignal&) = delete;
  TEndOnSignal& operator=(const TEndOnSignal&) = delete;

 private:
  struct sigaction _savedTerm {};
  struct sigaction _savedInt {};
};

}  // namespace

int64_t TOperatingSystem::SteadyMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

// One wake-up at an absolute deadline: it does not drift when a nap is cut short.
void TOperatingSystem::SleepUntilSteadyMicros(int64_t due) {
  const timespec deadline{static_cast<time_t>(due / 1'000'000),
                          static_cast<long>(due % 1'000'000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void TOperatingSystem::ReportStartUpError(const std::string& line) {
  std::fprintf(stderr, "varnotel: %s\n", line.c_str());
}

struct TNoticeGuard::TGuards {
  TEndOnSignal endOnSignal;
  TChildrenDieWithUs boxDiesWithTheGame;
};

TNoticeGuard::TNoticeGuard() : _guards(std::make_unique<TGuards>()) {}
TNoticeGuard::~TNoticeGuard() = default;
