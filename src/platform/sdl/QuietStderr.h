#pragma once

// Points stderr at /dev/null for the guard's lifetime. SDL's back ends (ALSA,
// libwayland) print their own reasons there when a device or display cannot
// be opened; a machine without a sound card or a display is an ordinary case
// that the game reports in its own words, once, or not at all.

#include <fcntl.h>
#include <unistd.h>

class TQuietStderr {
 public:
  TQuietStderr() : _saved(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~TQuietStderr() {
    if (_saved < 0) return;
    dup2(_saved, STDERR_FILENO);
    close(_saved);
  }
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

 private:
  int _saved;
};
