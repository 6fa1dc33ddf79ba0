#pragma once

// What the operating system supplies beneath SDL, from the room of the
// platform built for it: posix/ on Linux, windows/ on Windows.

#include <cstdint>
#include <memory>
#include <string>

class TOperatingSystem {
 public:
  // A steady clock in microseconds, from an arbitrary start.
  static int64_t SteadyMicros();
  // Sleeps until SteadyMicros reads `due`, to the millisecond at least.
  static void SleepUntilSteadyMicros(int64_t due);
  // A start-up error, one line, shown where the player sees it: stderr, and
  // on Windows, where a program started from Explorer has no stderr anyone
  // reads, a message box as well.
  static void ReportStartUpError(const std::string& line);
};

// Held while the end-of-play box is open. On POSIX systems, SIGTERM and
// SIGINT then end the game at once (the box's own loop would leave SDL's quit
// unread until it closed), and the box's process, a child on X, is killed
// by the kernel when the game ends. Windows shows the box in the game's own
// process and needs neither.
class TNoticeGuard {
 public:
  TNoticeGuard();
  ~TNoticeGuard();
  TNoticeGuard(const TNoticeGuard&) = delete;
  TNoticeGuard& operator=(const TNoticeGuard&) = delete;

 private:
  struct TGuards;
  std::unique_ptr<TGuards> _guards;
};
