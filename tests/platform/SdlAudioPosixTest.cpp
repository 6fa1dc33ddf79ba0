// The mixer's device on a POSIX system: a device that goes (a write into
// /dev/full fails) and comes back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SdlMixerFixture.h"
#include "SdlPlatform.h"

using namespace wav;

// A sound server restarted: SDL's disk driver reports its device gone when a
// write fails, as a real back end does when its server goes away. The game's
// first device writes into /dev/full; the platform hears it go, finds no
// device at first (a folder that is not there), and once one can be opened
// again, the sounds already loaded play on it.
TEST_F(SdlMixerTest, SoundComesBackWhenTheDeviceGoesAndReturns) {
  const std::string raw = (_folder / "after.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  std::string error;
  auto platform = TSdlPlatform::Prepare(nullptr, error);
  ASSERT_NE(platform, nullptr) << error;
  auto sound = platform->LoadSound(Write("tone.wav", SteadyWav(16, 44100, 4410, {9000})), 0);
  ASSERT_NE(sound, nullptr);
  ASSERT_GE(sound->Play(), 0) << "the first device opened";

  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto pumpUntil = [&](const std::function<bool()>& seen) {
    while (!seen() && std::chrono::steady_clock::now() < giveUp) {
      platform->PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen();
  };
  setenv("SDL_DISKAUDIOFILE", (_folder / "missing" / "none.raw").c_str(), 1);
  ASSERT_TRUE(pumpUntil([&] { return sound->Play() == -1; }))
      << "the device never went, or a device that cannot open came back";

  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  ASSERT_TRUE(pumpUntil([&] { return FileSize(raw) > 0; })) << "no device was opened again";
  ASSERT_TRUE(pumpUntil([&] { return sound->Play() >= 0; }));
  std::vector<int16_t> samples;
  ASSERT_TRUE(pumpUntil([&] {
    std::ifstream in(raw, std::ios::binary);
    samples.clear();
    for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    return FramesAt(samples, 9000, 9000) > 4000;
  })) << "the sound played on the new device is not in its recording";
  platform.reset();
  sound.reset();
}
