#include "SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DisplaySystem.h"
#include "Graphics.h"
#include "KeyMap.h"
#include "OperatingSystem.h"
#include "QuietStderr.h"
#include "SdlAudio.h"
#include "SurfacePresenter.h"

namespace {

// A path from SDL, which speaks UTF-8 on every system (on Windows a path of
// std::string would be read in the ANSI code page).
std::filesystem::path PathOfUtf8(const char* text) {
  const std::string bytes = text;
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

// The folder the running executable lies in, or empty when it cannot be told.
std::filesystem::path ExecutableFolder(const char* argv0) {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path folder = PathOfUtf8(base);
    SDL_free(base);
    return folder;
  }
  // Without it, argv0 names the executable when it holds a path; a bare
  // name was found on PATH and tells nothing.
  if (argv0 == nullptr || std::string(argv0).find_first_of("/\\") == std::string::npos) return {};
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
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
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

// Why SDL's window surface cannot show the canvas, or nothing when it can.
std::string WhySurfaceCannotShowTheCanvas(SDL_Window* window) {
  SDL_ClearError();
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (surface == nullptr) {
    std::string reason = SDL_GetError();
    if (reason.empty()) {
      reason = std::string("SDL's ") + (driver ? driver : "video") +
               " driver gives the window no surface to draw in";
    }
    const std::string why = TDisplaySystem::WhyNoTrueColour(window);
    if (!why.empty()) reason += " (" + why + ")";
    return reason;
  }
  const Uint32 format = surface->format->format;
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
    return "the display shows " + std::to_string(SDL_BITSPERPIXEL(format)) +
           "-bit colours from a palette (" + SDL_GetPixelFormatName(format) +
           "), and the game draws in true colour";
  }
  return {};
}

// The colour the game clears its frames with, 0x00RRGGBB: the window beyond
// the canvas shows it too.
uint32_t ClearColour() {
  int r = 0, g = 0, b = 0;
  GetClsColor(r, g, b);
  const auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

void TSdlPlatform::ReportStartUpError(const std::string& line) {
  TOperatingSystem::ReportStartUpError(line);
}

std::unique_ptr<TSdlPlatform> TSdlPlatform::Prepare(const char* argv0, std::string& error) {
  const std::filesystem::path folder = ExecutableFolder(argv0);
  std::error_code ignored;
  // A folder that cannot be entered leaves the resources unfound, which the
  // game survives; it is not a reason to stop here.
  if (!folder.empty()) std::filesystem::current_path(folder, ignored);

  // The game's own main() is the program's entry, not SDL's.
  SDL_SetMainReady();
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
  std::string undrawable;
  if (!CreateDrawableWindow(width, height, title, error, undrawable)) {
    // Some drivers (Wayland's) give a window surface only through the
    // accelerated framebuffer, which SDL looks for once a start of its video.
    if (!error.empty() || !RestartVideoWithDefaultFramebuffer(error)) return false;
    if (!CreateDrawableWindow(width, height, title, error, undrawable)) {
      if (error.empty()) error = "cannot draw into the window: " + undrawable;
      return false;
    }
  }
  _events = TDisplaySystem::OpenEventCheck(_window);
  _heldInput = TDisplaySystem::OpenHeldInput(_window);
  return true;
}

bool TSdlPlatform::CreateDrawableWindow(int width, int height, const std::string& title,
                                        std::string& error, std::string& undrawable) {
  TDisplaySystem::PrepareWindow();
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
  _presenter = TDisplaySystem::OpenPresenter(_window, width, height);
  if (_presenter != nullptr) return true;
  undrawable = WhySurfaceCannotShowTheCanvas(_window);
  if (undrawable.empty()) {
    _presenter = std::make_unique<TSurfacePresenter>(_window);
    return true;
  }
  SDL_DestroyWindow(_window);
  _window = nullptr;
  return false;
}

bool TSdlPlatform::RestartVideoWithDefaultFramebuffer(std::string& error) {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _videoStarted = false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  TQuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  _videoStarted = true;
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

// The parts of a window of width by height beyond the canvas: a window
// manager may make the window larger than it asked to be.
std::vector<TCanvas::TRect> TSdlPlatform::RectsBeyond(const TCanvas& canvas, int width,
                                                      int height) {
  std::vector<TCanvas::TRect> rects;
  if (width > canvas.Width() && height > 0) {
    rects.push_back(TCanvas::TRect{canvas.Width(), 0, width - canvas.Width(), height});
  }
  if (height > canvas.Height() && width > 0) {
    rects.push_back(TCanvas::TRect{0, canvas.Height(), std::min(width, canvas.Width()),
                                   height - canvas.Height()});
  }
  return rects;
}

// Notes the window's size for the frame about to be sent, and tells whether
// it is to be sent whole: before it is first shown, after an expose, and
// when its size changed.
bool TSdlPlatform::BeginFrame(int width, int height) {
  const bool whole = !_shown || _exposed || width != _width || height != _height;
  _width = width;
  _height = height;
  _exposed = false;
  return whole;
}

void TSdlPlatform::Present(const TCanvas& canvas) {
  if (_window == nullptr) return;
  IWindowPresenter::TTarget target;
  if (!_presenter->BeginFrame(target)) return;
  // The window keeps what was sent last, unless it lost it or its
  // presenter's copy is new.
  const bool whole = BeginFrame(target.width, target.height) || target.fresh;
  const std::vector<TCanvas::TRect> rects = RectsToSend(canvas, target.width, target.height, whole);
  if (rects.empty()) return;
  ShowOnce();
  _presenter->Present(canvas, rects);
  if (whole) _presenter->Fill(RectsBeyond(canvas, target.width, target.height), ClearColour());
}

void TSdlPlatform::ShowOnce() {
  if (_shown) return;
  SDL_ShowWindow(_window);
  _shown = true;
}

int64_t TSdlPlatform::NowMicros() { return TOperatingSystem::SteadyMicros(); }

void TSdlPlatform::SleepMicros(int64_t micros) {
  if (micros <= 0) return;
  TOperatingSystem::SleepUntilSteadyMicros(NowMicros() + micros);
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
    const TNoticeGuard guard;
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
