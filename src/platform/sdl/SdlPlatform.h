#pragma once

// The real machine: an SDL2 window, SDL's keyboard and mouse events, our own
// mixer on SDL's audio device (TSdlMixer) and SDL's message box. Only this
// backend's sources include SDL.
//
// The window comes on screen with the first frame in it, and from then on
// only the parts of the canvas that changed are sent to it: on an X display
// with a true-colour visual without waiting for the server each frame
// (TX11Presenter), elsewhere (Windows, Wayland) through SDL's window surface,
// unaccelerated where SDL gives one, else SDL's default (Wayland's needs it).
// A window made larger than asked (some window managers maximise every
// window) shows the canvas at its top left and the clear colour beyond.
//
// What differs between systems lies in rooms of its own, each built only
// where it applies: x11/ and posix/ on Linux, windows/ on Windows
// (DisplaySystem.h, OperatingSystem.h).
//
// SDL turns SIGINT and SIGTERM into a quit event, which arrives here as a
// terminate request like the window's close box. SDL shows its message box
// on X from a process of its own, which is killed by the kernel when the game
// ends, so no box outlives it (TNoticeGuard); on Windows the box is the
// game's own.
//
// Every held state and press count is forgotten when the window loses or
// gains activation; on X and on Windows, what is already held down when it
// gains activation counts only once released and pressed again
// (TX11HeldInput, TWindowsHeldInput).

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Platform.h"

struct SDL_Window;
union SDL_Event;
class IEventCheck;
class IHeldInput;
class IWindowPresenter;
class TSdlMixer;

class TSdlPlatform : public IPlatform {
 public:
  // A start-up error in one line, where the player sees it (stderr, and on
  // Windows a message box).
  static void ReportStartUpError(const std::string& line);
  // Makes the folder of the executable (SDL_GetBasePath, or argv0) the working
  // directory and readies events, timing and audio; no window exists yet. A
  // missing sound device is not an error: sound is then silent. Returns no
  // platform, with the reason in `error`, when SDL itself cannot start.
  static std::unique_ptr<TSdlPlatform> Prepare(const char* argv0, std::string& error);
  ~TSdlPlatform() override;
  TSdlPlatform(const TSdlPlatform&) = delete;
  TSdlPlatform& operator=(const TSdlPlatform&) = delete;

  // Fails with "no display: ..." when SDL finds no real display and would fall
  // back to an offscreen or dummy driver that nobody asked for by name.
  bool OpenWindow(int width, int height, const std::string& title, std::string& error) override;
  void Present(const TCanvas& canvas) override;
  int64_t NowMicros() override;
  // One sleep to an absolute deadline on the monotonic clock.
  void SleepMicros(int64_t micros) override;
  // Takes SDL's queued events; asks the display for new ones at most once a
  // millisecond while a window is open, and on X only when some came.
  void PumpEvents() override;
  std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) override;
  void Notify(const std::string& caption, const std::string& text, int kind) override;

 private:
  TSdlPlatform();
  // Feeds one event into the input state; PumpEvents calls it for every event.
  void HandleEvent(const SDL_Event& event);
  // Activation gained: every held state and count is forgotten, and what the
  // display holds down already is ignored until it has been released.
  void StartInputAfresh();
  // Creates the window with what draws into it: the display's own
  // presenter, or SDL's window surface. When the surface cannot show the canvas, leaves no
  // window and the reason in `undrawable`; `error` names any other failure.
  bool CreateDrawableWindow(int width, int height, const std::string& title, std::string& error,
                            std::string& undrawable);
  bool RestartVideoWithDefaultFramebuffer(std::string& error);
  static std::vector<TCanvas::TRect> RectsToSend(const TCanvas& canvas, int width, int height,
                                                 bool whole);
  static std::vector<TCanvas::TRect> RectsBeyond(const TCanvas& canvas, int width, int height);
  bool BeginFrame(int width, int height);
  // The window comes on screen with the first frame sent to it.
  void ShowOnce();

  static constexpr int64_t DisplayPollMicros = 1000;
  // SDL is asked at least this often, for what does not come from the
  // display (a quit signal) or waits unread in Xlib's own buffers.
  static constexpr int64_t FullPumpMicros = 50'000;

  SDL_Window* _window = nullptr;
  int64_t _lastPump = 0;
  int64_t _lastFullPump = 0;
  // Where the display can tell: when SDL's pump has nothing to read.
  std::unique_ptr<IEventCheck> _events;
  // Where the display can tell: what is held down when the window gains activation.
  std::unique_ptr<IHeldInput> _heldInput;
  bool _shown = false;
  bool _exposed = false;
  // The window's size when last presented to.
  int _width = 0, _height = 0;
  // The way frames go into the window: the display's own, or SDL's window surface.
  std::unique_ptr<IWindowPresenter> _presenter;
  bool _videoStarted = false;
  std::shared_ptr<TSdlMixer> _mixer;
};
