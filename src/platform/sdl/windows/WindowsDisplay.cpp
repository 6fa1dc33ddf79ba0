// On Windows the frame goes through SDL's window surface (a GDI bitmap that
// SDL blits without waiting), SDL's pump is cheap enough to ask every time,
// and the keys held at activation are Windows' own to tell.

#include "DisplaySystem.h"
#include "WindowsHeldInput.h"

void TDisplaySystem::PrepareWindow() {}

std::string TDisplaySystem::WhyNoTrueColour(SDL_Window*) { return {}; }

std::unique_ptr<IWindowPresenter> TDisplaySystem::OpenPresenter(SDL_Window*, int, int) {
  return nullptr;
}

std::unique_ptr<IEventCheck> TDisplaySystem::OpenEventCheck(SDL_Window*) { return nullptr; }

std::unique_ptr<IHeldInput> TDisplaySystem::OpenHeldInput(SDL_Window*) {
  return std::make_unique<TWindowsHeldInput>();
}
