#pragma once

// What the display system under SDL offers beyond SDL's portable road,
// supplied by the room of the platform built for this system: x11/ on Linux
// (a faster presenter, a cheap look for events, what the server holds down),
// windows/ on Windows. Where a system has nothing to offer, the answer is
// none, and the portable road serves.

#include <memory>
#include <string>
#include <vector>

#include "WindowPresenter.h"

struct SDL_Window;

// Tells, without reading it, whether the display's connection may hold events.
class IEventCheck {
 public:
  virtual ~IEventCheck() = default;
  virtual bool MayHaveEvents() const = 0;
};

// The keys and mouse buttons held down at this moment, whatever window they
// went to: asked when the window gains activation, it tells which belong to
// what had it before.
class IHeldInput {
 public:
  virtual ~IHeldInput() = default;
  // Virtual-key codes of the held keys the game has a code for.
  virtual std::vector<int> HeldKeys() const = 0;
  // The held mouse buttons as the game numbers them (1 left, 2 right, 3 middle).
  virtual std::vector<int> HeldButtons() const = 0;
};

class TDisplaySystem {
 public:
  // Sets what SDL needs to know before it creates the window.
  static void PrepareWindow();
  // Why the display cannot show true colour, to add to SDL's reason for not
  // giving the window a surface; empty when the display tells nothing.
  static std::string WhyNoTrueColour(SDL_Window* window);
  // The display's own way into the window, or none: SDL's window surface.
  static std::unique_ptr<IWindowPresenter> OpenPresenter(SDL_Window* window, int width, int height);
  // None: SDL's pump is asked every time.
  static std::unique_ptr<IEventCheck> OpenEventCheck(SDL_Window* window);
  // None: nothing held elsewhere is known.
  static std::unique_ptr<IHeldInput> OpenHeldInput(SDL_Window* window);
};
