/*
 * Keeps the installed platform in one file-local pointer, which CurrentPlatform asserts is set.
 */
#include "Platform.h"

#include <cassert>

namespace {
IPlatform* installed = nullptr;
}

void InstallPlatform(IPlatform* platform) { installed = platform; }

IPlatform& CurrentPlatform() {
  assert(installed && "no platform installed");
  return *installed;
}

bool HasPlatform() { return installed != nullptr; }
