/*
 * Implements the headless platform's virtual clock, scheduled actions, presentation and the
 * records that tests read. The clock moves only through Advance, which SleepMicros and Notify
 * call; each advance, and each PumpEvents, runs the scheduled actions whose time has come,
 * earliest first. Present keeps its own copy of the picture and copies into it only the rectangles
 * the canvas reports as changed, starting over when the size changes. Loaded sounds make no noise;
 * each play is logged with the clock's time.
 */
#include "HeadlessPlatform.h"

#include <algorithm>
#include <cstring>

#include "Audio.h"
#include "Canvas.h"
#include "Wav.h"

namespace {

class TRecordedSound : public TSound {
 public:
  TRecordedSound(THeadlessPlatform& platform, std::string path)
      : _platform(platform), _path(std::move(path)) {}
  // Ignores the requested channel and always answers channel 0.
  int Play(int) override {
    _platform.RecordPlay(_path);
    return 0;
  }
  const std::string& Path() const override { return _path; }

 private:
  // A reference, so a sound must not outlive the platform that loaded it.
  THeadlessPlatform& _platform;
  std::string _path;
};

}  // namespace

THeadlessPlatform::THeadlessPlatform() = default;
THeadlessPlatform::~THeadlessPlatform() = default;

bool THeadlessPlatform::OpenWindow(int, int, const std::string&, std::string& error) {
  if (!_windowFailure.empty()) {
    error = _windowFailure;
    return false;
  }
  _windowOpen = true;
  return true;
}

void THeadlessPlatform::Present(const TCanvas& canvas) {
  _presents += 1;
  const int width = canvas.Width(), height = canvas.Height();
  std::vector<TCanvas::TRect> rects = canvas.ChangedRects();
  // Checking the total size as well as the width means a change of height alone also resets the
  // picture.
  if (width != _presentedWidth || _presented.size() != size_t(width) * height) {
    // A window of a new size shows nothing yet.
    _presentedWidth = width;
    _presented.assign(size_t(width) * height, 0);
    rects = {TCanvas::TRect{0, 0, width, height}};
  }
  // Adds each rectangle's area as given, so overlapping rectangles are counted twice.
  _lastPresentedPixels = 0;
  for (const TCanvas::TRect& rect : rects) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      // Example: on a 640-wide canvas, a rectangle at x 10 starts its row 2 at 2 * 640 + 10 =
      // 1290.
      const size_t at = size_t(y) * width + rect.x;
      std::memcpy(&_presented[at], canvas.Pixels() + at, size_t(rect.w) * sizeof(uint32_t));
    }
    _lastPresentedPixels += int64_t(rect.w) * rect.h;
  }
}

// A negative sleep becomes zero, so sleeping never moves the clock backwards.
void THeadlessPlatform::SleepMicros(int64_t micros) { Advance(std::max<int64_t>(0, micros)); }

void THeadlessPlatform::Advance(int64_t micros) {
  _now += micros;
  RunDue();
}

void THeadlessPlatform::At(int64_t atMicros, std::function<void()> action) {
  _scheduled.emplace(atMicros, std::move(action));
}

// Each action is removed before it runs, so it may schedule more; any that fall due at or before
// now run in this same loop, and equal times run in the order they were added.
void THeadlessPlatform::RunDue() {
  while (!_scheduled.empty() && _scheduled.begin()->first <= _now) {
    auto action = std::move(_scheduled.begin()->second);
    _scheduled.erase(_scheduled.begin());
    action();
  }
}

void THeadlessPlatform::PumpEvents() {
  RunDue();
  if (_pumpHook) _pumpHook();
}

std::shared_ptr<TSound> THeadlessPlatform::LoadSound(const std::string& path, int) {
  TPcmSound pcm;
  if (!LoadPcmWav(path, pcm)) return nullptr;
  return std::make_shared<TRecordedSound>(*this, path);
}

// The notice carries the time it opened, and the hook runs before the box's duration passes.
void THeadlessPlatform::Notify(const std::string& caption, const std::string& text, int kind) {
  _notices.push_back({caption, text, kind, _now});
  if (_noticeHook) _noticeHook();
  // The box is open meanwhile: time passes, ticks keep being counted.
  Advance(_noticeMicros);
}

// Matches paths that end with fileName: "a.wav" counts plays of "dir/a.wav" and of "xa.wav", and
// an empty name counts every play.
int THeadlessPlatform::CountPlays(const std::string& fileName) const {
  return static_cast<int>(std::count_if(_plays.begin(), _plays.end(), [&](const TSoundPlay& p) {
    return p.path.size() >= fileName.size() &&
           p.path.compare(p.path.size() - fileName.size(), fileName.size(), fileName) == 0;
  }));
}

// Remembers the platform installed before, or null when there was none, and puts it back on
// destruction, so scopes nest.
THeadlessScope::THeadlessScope() : _previous(HasPlatform() ? &CurrentPlatform() : nullptr) {
  InstallPlatform(&_platform);
}

THeadlessScope::~THeadlessScope() { InstallPlatform(_previous); }
