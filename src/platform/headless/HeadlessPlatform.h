#pragma once

// The platform without a machine: a virtual clock that only moves when the game
// sleeps or waits (or the test advances it), scripted mouse and keys, a canvas
// that the test reads, and records of every sound played and every notice shown.
// Everything but the real window runs on it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform.h"

class THeadlessPlatform : public IPlatform {
 public:
  struct TSoundPlay {
    std::string path;
    int64_t atMicros;
  };
  struct TNotice {
    std::string caption;
    std::string text;
    int kind;
    int64_t atMicros;
  };

  THeadlessPlatform();
  ~THeadlessPlatform() override;

  bool OpenWindow(int width, int height, const std::string& title, std::string& error) override;
  void Present(const TCanvas& canvas) override;
  int64_t NowMicros() override { return _now; }
  void SleepMicros(int64_t micros) override;
  void PumpEvents() override;
  std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) override;
  void Notify(const std::string& caption, const std::string& text, int kind) override;

  // The virtual clock. Advancing runs the scheduled events that fall due.
  void Advance(int64_t micros);
  // Runs `action` (usually some scripted input) once the clock reaches `atMicros`.
  void At(int64_t atMicros, std::function<void()> action);
  // Called on every PumpEvents, after due events: a script that looks at the clock.
  void OnPump(std::function<void()> hook) { _pumpHook = std::move(hook); }

  // Scripted input, applied at once.
  void MoveMouse(int x, int y) { Input().MouseMoved(x, y); }
  void PressKey(int key) { Input().KeyDown(key); }
  void ReleaseKey(int key) { Input().KeyUp(key); }
  void TapKey(int key) { PressKey(key), ReleaseKey(key); }
  void PressButton(int button) { Input().ButtonDown(button); }
  void ReleaseButton(int button) { Input().ButtonUp(button); }
  void RequestTerminate() { Input().TerminateRequested(); }

  // A notice keeps the (virtual) box open this long before it returns.
  void SetNoticeDuration(int64_t micros) { _noticeMicros = micros; }
  // Runs inside every notice, while the box is "open".
  void OnNotice(std::function<void()> hook) { _noticeHook = std::move(hook); }

  const std::vector<TSoundPlay>& SoundPlays() const { return _plays; }
  void ClearSoundPlays() { _plays.clear(); }
  int CountPlays(const std::string& fileName) const;
  const std::vector<TNotice>& Notices() const { return _notices; }
  int Presents() const { return _presents; }
  // The picture a window would show: each Present copies into it only the
  // parts of the canvas marked changed since the previous one, as the real
  // window gets them. 0x00RRGGBB, row by row, the canvas's width a row.
  const std::vector<uint32_t>& Presented() const { return _presented; }
  // Pixels copied by the last Present.
  int64_t LastPresentedPixels() const { return _lastPresentedPixels; }
  bool WindowOpen() const { return _windowOpen; }
  // Makes OpenWindow fail, as on a machine without a display.
  void FailWindow(std::string why) { _windowFailure = std::move(why); }

  void RecordPlay(const std::string& path) { _plays.push_back({path, _now}); }

 private:
  void RunDue();

  int64_t _now = 1'000'000;  // a clock that does not start at 0, like the real one
  std::multimap<int64_t, std::function<void()>> _scheduled;
  std::function<void()> _pumpHook;
  std::function<void()> _noticeHook;
  int64_t _noticeMicros = 0;
  std::vector<TSoundPlay> _plays;
  std::vector<TNotice> _notices;
  int _presents = 0;
  std::vector<uint32_t> _presented;
  int _presentedWidth = 0;
  int64_t _lastPresentedPixels = 0;
  bool _windowOpen = false;
  std::string _windowFailure;
};

// Installs a fresh headless platform for the guard's lifetime and uninstalls it
// after. Tests make one per case.
class THeadlessScope {
 public:
  THeadlessScope();
  ~THeadlessScope();
  THeadlessScope(const THeadlessScope&) = delete;
  THeadlessScope& operator=(const THeadlessScope&) = delete;
  THeadlessPlatform& operator*() { return _platform; }
  THeadlessPlatform* operator->() { return &_platform; }

 private:
  THeadlessPlatform _platform;
  IPlatform* _previous;
};
