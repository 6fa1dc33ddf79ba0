#pragma once

// A platform on SDL prepared without sound, for tests that feed SDL's event
// queue by hand and read what the input state made of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SdlEnvironment.h"
#include "SdlPlatform.h"

class SdlPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    SetSdlEnv("SDL_AUDIODRIVER", "dummy");
    std::string error;
    _platform = TSdlPlatform::Prepare(nullptr, error);
    ASSERT_NE(_platform, nullptr) << error;
  }
  void TearDown() override {
    _platform.reset();
    ClearSdlEnv("SDL_AUDIODRIVER");
    ClearSdlEnv("SDL_VIDEODRIVER");
  }

  TInputState& Pumped() {
    _platform->PumpEvents();
    return _platform->Input();
  }

  std::unique_ptr<TSdlPlatform> _platform;
};
