#pragma once

// The seam between the game and the machine. Every platform operation the game
// calls (drawing, input, audio, time, the message box) ends up in one IPlatform:
// TSdlPlatform for the real window, THeadlessPlatform for tests. Game code never
// sees which one is installed.

#include <cstdint>
#include <memory>
#include <string>

#include "InputState.h"

class TCanvas;
class TSound;

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // Opens the window with a client area of width by height pixels, centred and
  // not resizable, titled `title`. On failure returns false and says why in `error`.
  virtual bool OpenWindow(int width, int height, const std::string& title, std::string& error) = 0;
  // Shows the canvas's framebuffer in the window (a no-op without a window).
  virtual void Present(const TCanvas& canvas) = 0;

  // Monotonic time in microseconds. Only the timer, the flip pacing and
  // ClockMillis read it; the rules count ticks.
  virtual int64_t NowMicros() = 0;
  // Sleeps (or, on a virtual clock, advances time) by `micros`, at least 0.
  virtual void SleepMicros(int64_t micros) = 0;

  // Takes the window's pending events into Input(). Every input query and the
  // timer's wait call it first.
  virtual void PumpEvents() = 0;
  TInputState& Input() { return _input; }

  // A PCM WAV file as a sound, or no sound when it cannot be read or played.
  virtual std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) = 0;

  // A modal message box with an OK button captioned `caption`; returns when closed.
  virtual void Notify(const std::string& caption, const std::string& text, int kind) = 0;

 private:
  TInputState _input;
};

// The platform every operation goes to. InstallPlatform does not take ownership;
// the platform must outlive every call made through it.
void InstallPlatform(IPlatform* platform);
IPlatform& CurrentPlatform();
bool HasPlatform();
