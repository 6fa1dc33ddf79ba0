#include "QuietStderr.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>

// Present only in a build under the sanitizers: called once a report is
// written and the process is about to end.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// A signal handler takes no argument: the one guard in force keeps its
// descriptors here.
std::atomic<int> savedStderr{-1};
std::atomic<int> kept{-1};

constexpr std::array<int, 6> FatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
std::array<struct sigaction, FatalSignals.size()> previous{};

// Async-signal-safe: stderr back where it was, then what was kept written to it.
void GiveBackStderr() {
  const int saved = savedStderr.exchange(-1);
  const int text = kept.exchange(-1);
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  if (text < 0) return;
  char buffer[4096];
  off_t at = 0;
  for (ssize_t got; (got = pread(text, buffer, sizeof buffer, at)) > 0; at += got) {
    for (ssize_t sent = 0, n; sent < got; sent += n) {
      n = write(STDERR_FILENO, buffer + sent, static_cast<size_t>(got - sent));
      if (n <= 0) return;
    }
  }
}

void RestorePreviousHandlers() {
  for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
    sigaction(FatalSignals[i], &previous[i], nullptr);
  }
}

// The process is dying: what was kept is shown, and the signal goes on to
// whoever handled it before (a sanitizer, or the default that ends the
// process). A fault the hardware raised comes again as the handler returns;
// a signal sent by someone is sent again.
void ShowAndPassOn(int signal, siginfo_t* info, void*) {
  GiveBackStderr();
  RestorePreviousHandlers();
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void ShowBeforeDying() { GiveBackStderr(); }

}  // namespace

TQuietStderr::TQuietStderr() {
  if (savedStderr.load() >= 0) return;
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved < 0) return;
  int text = memfd_create("quiet-stderr", MFD_CLOEXEC);
  // Without a place to keep the text, it is dropped; a crash still gets stderr back.
  const int target = text >= 0 ? text : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (target < 0) {
    close(saved);
    return;
  }
  struct sigaction show {};
  show.sa_sigaction = ShowAndPassOn;
  show.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&show.sa_mask);
  savedStderr = saved;
  kept = text;
  for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
    sigaction(FatalSignals[i], &show, &previous[i]);
  }
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(ShowBeforeDying);
  dup2(target, STDERR_FILENO);
  if (text < 0) close(target);
  _quiet = true;
}

TQuietStderr::~TQuietStderr() {
  if (!_quiet) return;
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nullptr);
  RestorePreviousHandlers();
  const int saved = savedStderr.exchange(-1);
  const int text = kept.exchange(-1);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (text >= 0) close(text);
}
