#include "SdlPlatform.h"

#include <SDL.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Canvas.h"
#include "ChildrenDieWithUs.h"
#include "KeyMap.h"
#include "QuietStderr.h"
#include "SdlAudio.h"
#include "X11EventCheck.h"
#include "X11HeldInput.h"
#include "X11Presenter.h"

namespace {

// The folder the running executable lies in, or empty when it cannot be told.
std::filesystem::path ExecutableFolder(const char* argv0) {
  char target[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", target, sizeof(target) - 1);
  if (length > 0) {
    target[length] = '\0';
    return std::filesystem::path(target).parent_path();
  }
  // Without /proc, argv0 names the executable when it holds a path; a bare
  // name was found on PATH and tells nothing.
  if (argv0 == nullptr || std::string(argv0).find('/') == std::string::npos) return {};
  std::error_code error;
  auto path = std::filesystem::absolute(argv0, error);
  return error ? std::filesystem::path() : path.parent_path();
}

// SDL never fails for want of a display: it quietly falls back to drivers
// that draw into memory. Those count as a display only when asked for.
bool IsHeadlessDriver(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool VideoDriverNamedByUser() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  return named != nullptr && *named != '\0';
}

std::string NoDisplayReason() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool x11 = display != nullptr && *display != '\0';
  const bool way = wayland != nullptr && *wayland != '\0';
  if (!x11 && !way) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string("no display: cannot reach ") + (x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
         (x11 ? display : wayland) + " (SDL fell back to its " + (driver ? driver : "null") +
         " driver)";
}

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

// Sleeps until the steady clock (CLOCK_MONOTONIC) reads `due` microseconds,
// in one wake-up: an absolute deadline does not drift when a nap is cut short.
void SleepUntilMicros(int64_t due) {
  const timespec deadline{static_cast<time_t>(due / 1'000'000),
                          static_cast<long>(due % 1'000'000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace

std::unique_ptr<TSdlPlatform> TSdlPlatform::Prepare(const char* argv0, std::string& error) {
  const std::filesystem::path folder = ExecutableFolder(argv0);
  std::error_code ignored;
  // A folder that cannot be entered leaves the resources unfound, which the
  // game survives; it is not a reason to stop here.
  if (!folder.empty()) std::filesystem::current_path(folder, ignored);

  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) < 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<TSdlPlatform> platform(new TSdlPlatform());
  platform->_mixer = TSdlMixer::Open();
  return platform;
}

TSdlPlatform::TSdlPlatform() = default;

TSdlPlatform::~TSdlPlatform() {
  _presenter.reset();
  _events.reset();
  _heldInput.reset();
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // Sounds still held elsewhere keep the mixer, and with it the audio, open.
  _mixer.reset();
}

bool TSdlPlatform::OpenWindow(int width, int height, const std::string& title, std::string& error) {
  if (_window) {
    error = "the window is already open";
    return false;
  }
  // The accelerated window framebuffer goes through software GL under X
  // servers without a GPU and costs a third of a core; the plain surface is
  // shared memory and costs well under a millisecond a frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!_videoStarted) {
    TQuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
      error = std::string("no display: ") + SDL_GetError();
      return false;
    }
    _videoStarted = true;
  }
  if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !VideoDriverNamedByUser()) {
    error = NoDisplayReason();
    return false;
  }
  // Shown by the first Present, with the first frame in it: an empty window
  // would stand on the screen meanwhile.
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_HIDDEN);
  if (_window == nullptr) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  _width = width;
  _height = height;
  _presenter = TX11Presenter::Open(_window, width, height);
  _events = TX11EventCheck::Open(_window);
  _heldInput = TX11HeldInput::Open(_window);
  if (_presenter == nullptr && SDL_GetWindowSurface(_window) == nullptr) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
  }
  return true;
}

// What to send of the canvas: all of it, or the tiles it marks changed, in
// either case within the window's width and height.
std::vector<TCanvas::TRect> TSdlPlatform::RectsToSend(const TCanvas& canvas, int width, int height,
                                                      bool whole) {
  width = std::min(canvas.Width(), width);
  height = std::min(canvas.Height(), height);
  std::vector<TCanvas::TRect> rects;
  if (width <= 0 || height <= 0) return rects;
  if (whole) {
    rects.push_back(TCanvas::TRect{0, 0, width, height});
    return rects;
  }
  for (const TCanvas::TRect& r : canvas.ChangedRects()) {
    const int w = std::min(r.x + r.w, width) - r.x, h = std::min(r.y + r.h, height) - r.y;
    if (w > 0 && h > 0) rects.push_back(TCanvas::TRect{r.x, r.y, w, h});
  }
  return rects;
}

void TSdlPlatform::Present(const TCanvas& canvas) {
  if (_window == nullptr) return;
  if (_presenter) {
    // The window keeps what was sent last, unless it lost it to an expose.
    const std::vector<TCanvas::TRect> rects =
        RectsToSend(canvas, _width, _height, !_shown || _exposed);
    if (rects.empty()) return;
    ShowOnce();
    _exposed = false;
    _presenter->Present(canvas, rects);
    return;
  }
  // Asked for every frame: SDL makes a new surface when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(_window);
  if (surface == nullptr) return;
  // The surface keeps the pixels shown last, so only the tiles the canvas
  // marks changed need copying and sending, unless the surface is new or
  // the window lost what it showed.
  const std::vector<TCanvas::TRect> changed =
      RectsToSend(canvas, surface->w, surface->h, !_shown || _exposed || surface != _surface);
  if (changed.empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
  const int bytes = SDL_BYTESPERPIXEL(surface->format->format);
  std::vector<SDL_Rect> rects;
  for (const TCanvas::TRect& r : changed) {
    // A straight copy when the formats agree, a conversion otherwise.
    const auto* from = reinterpret_cast<const uint8_t*>(canvas.Pixels()) +
                       size_t(r.y) * canvas.Pitch() + size_t(r.x) * 4;
    auto* to =
        static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * surface->pitch + size_t(r.x) * bytes;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888, from, canvas.Pitch(),
                      surface->format->format, to, surface->pitch);
    rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  ShowOnce();
  _surface = surface;
  _exposed = false;
  SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
}

void TSdlPlatform::ShowOnce() {
  if (_shown) return;
  SDL_ShowWindow(_window);
  _shown = true;
}

int64_t TSdlPlatform::NowMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

void TSdlPlatform::SleepMicros(int64_t micros) {
  if (micros <= 0) return;
  SleepUntilMicros(NowMicros() + micros);
}

void TSdlPlatform::PumpEvents() {
  // Asking the display for its events costs several system calls, and the
  // game asks about its input a dozen times a tick. With a window open the
  // display is asked at most once a millisecond, and on X only when its
  // socket has something (or FullPumpMicros have passed); what SDL has
  // queued is taken every time.
  const int64_t now = NowMicros();
  if (_window == nullptr || now - _lastPump >= DisplayPollMicros) {
    if (!_events || _events->MayHaveEvents() || now - _lastFullPump >= FullPumpMicros) {
      SDL_PumpEvents();
      _lastFullPump = now;
    }
    _lastPump = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event);
  }
  _mixer->Recover(now);
}

void TSdlPlatform::HandleEvent(const SDL_Event& event) {
  TInputState& input = Input();
  switch (event.type) {
    case SDL_QUIT:
      input.TerminateRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input.TerminateRequested();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // What the window showed is gone; the next frame is sent whole.
          _exposed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
          StartInputAfresh();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
          input.ResetKeysAndButtons();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // The state counts a press only on up to down; repeats are dropped
      // here anyway so a held key cannot look like a fresh one.
      if (event.key.repeat == 0) {
        if (int key = VirtualKeyOf(event.key.keysym)) input.KeyDown(key);
      }
      break;
    case SDL_KEYUP:
      if (int key = VirtualKeyOf(event.key.keysym)) input.KeyUp(key);
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (event.adevice.iscapture == 0) _mixer->DeviceRemoved(event.adevice.which);
      break;
    case SDL_MOUSEMOTION:
      input.MouseMoved(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.MouseMoved(event.button.x, event.button.y);
      if (int button = MouseButtonOf(event.button.button)) {
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          input.ButtonDown(button);
        } else {
          input.ButtonUp(button);
        }
      }
      break;
    default:
      break;
  }
}

std::shared_ptr<TSound> TSdlPlatform::LoadSound(const std::string& path, int) {
  return _mixer->LoadSound(path);
}

void TSdlPlatform::Notify(const std::string& caption, const std::string& text, int) {
  // The clock runs on meanwhile, so the timer counts the ticks of the open box.
  {
    const TEndOnSignal endOnSignal;
    const TChildrenDieWithUs boxDiesWithTheGame;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), _window);
  }
  // The box took the activation from the window, whether or not a window
  // manager tells the window so.
  StartInputAfresh();
}

void TSdlPlatform::StartInputAfresh() {
  TInputState& input = Input();
  input.ResetKeysAndButtons();
  if (!_heldInput) return;
  for (int key : _heldInput->HeldKeys()) input.IgnoreKeyUntilReleased(key);
  for (int button : _heldInput->HeldButtons()) input.IgnoreButtonUntilReleased(button);
}
