/*
 * Loads sounds through whichever platform is currently installed.
 */
#include "Audio.h"
#include "Platform.h"

std::shared_ptr<TSound> TAudioDriver::LoadSound(const std::string& path, int flags) {
  return CurrentPlatform().LoadSound(path, flags);
}
