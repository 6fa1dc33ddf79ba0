#pragma once

// The real machine: an SDL2 window presenting the canvas through the plain
// window surface, SDL's keyboard and mouse events, SDL2_mixer for sound and
// SDL's message box. Only this backend's source includes SDL.

#include <memory>
#include <string>

#include "Platform.h"

class TSdlPlatform : public IPlatform {
 public:
  // Makes the folder of the executable (argv0, or /proc/self/exe) the working
  // directory and readies events, timing and audio; no window exists yet. A
  // missing sound device is not an error: sound is then silent. Returns no
  // platform, with the reason in `error`, when SDL itself cannot start.
  static std::unique_ptr<TSdlPlatform> Prepare(const char* argv0, std::string& error);
  ~TSdlPlatform() override;
};
