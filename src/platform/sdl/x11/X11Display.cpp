// On an X display, frames go through the X11 presenter, the pump looks at the
// socket first, and what the server holds down is asked for at activation.
// Elsewhere on Linux (Wayland, offscreen) each of these finds no X11 window
// and gives none.

#include <SDL.h>

#include <string>

#include "DisplaySystem.h"
#include "X11EventCheck.h"
#include "X11HeldInput.h"
#include "X11Presenter.h"

namespace {

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string(driver) == "x11";
}

}  // namespace

void TDisplaySystem::PrepareWindow() {
  if (!OnX11()) return;
  if (const unsigned long visual = TX11Presenter::VisualForWindow()) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
  }
}

std::string TDisplaySystem::WhyNoTrueColour(SDL_Window* window) {
  // SDL knows no pixel format for the visuals of a screen with a palette.
  if (!OnX11() || SDL_GetWindowPixelFormat(window) != SDL_PIXELFORMAT_UNKNOWN) return {};
  return "the X screen's visual is " + TX11Presenter::DefaultVisualName() +
         ", and the game draws in true colour";
}

std::unique_ptr<IWindowPresenter> TDisplaySystem::OpenPresenter(SDL_Window* window, int width,
                                                                int height) {
  return TX11Presenter::Open(window, width, height);
}

std::unique_ptr<IEventCheck> TDisplaySystem::OpenEventCheck(SDL_Window* window) {
  return TX11EventCheck::Open(window);
}

std::unique_ptr<IHeldInput> TDisplaySystem::OpenHeldInput(SDL_Window* window) {
  return TX11HeldInput::Open(window);
}
