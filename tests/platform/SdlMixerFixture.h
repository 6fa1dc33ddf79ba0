#pragma once

// The mixer on SDL's own audio drivers, for its tests: "dummy" plays into
// nothing, "disk" writes the mixed output to a file that the test reads back.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SdlAudio.h"
#include "SdlEnvironment.h"
#include "Wav.h"
#include "WavFixtures.h"

// SDL's disk driver waits the milliseconds SDL_DISKAUDIODELAY names between
// buffers. SDL 2.26 on Windows hands out every SDL_getenv in one buffer, and
// the driver reads the delay after the file's name, whose text the delay's
// then overwrites: there the driver keeps to real time.
#ifdef _WIN32
inline constexpr bool CanHurryDiskAudio = false;
#else
inline constexpr bool CanHurryDiskAudio = true;
#endif

// Outside the unnamed namespace: the mixer names it as a friend.
class SdlMixerTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: two runs of the tests at once, on one machine,
    // would otherwise write and delete each other's files.
    _folder = std::filesystem::path(testing::TempDir()) /
              ("mixer-" + std::to_string(getpid()) + "-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(_folder);
  }
  void TearDown() override {
    ClearSdlEnv("SDL_AUDIODRIVER");
    ClearSdlEnv("SDL_DISKAUDIOFILE");
    ClearSdlEnv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(_folder);
  }

  std::string Write(const std::string& name, const wav::Bytes& bytes) {
    const auto path = _folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Opens the disk driver, lets `play` start its sounds, records `seconds`
  // of output after that, and returns the interleaved stereo samples.
  std::vector<int16_t> Record(
      const std::function<std::vector<std::shared_ptr<TSound>>(TSdlMixer&)>& play, double seconds) {
    const std::string raw = (_folder / "output.raw").string();
    SetSdlEnv("SDL_AUDIODRIVER", "disk");
    SetSdlEnv("SDL_DISKAUDIOFILE", raw.c_str());
    // Milliseconds between buffers: faster than real time, still in order.
    if (CanHurryDiskAudio) SetSdlEnv("SDL_DISKAUDIODELAY", "2");
    {
      auto mixer = TSdlMixer::Open();
      EXPECT_FALSE(mixer->IsSilent());
      EXPECT_EQ(mixer->SampleRate(), 44100);
      EXPECT_EQ(mixer->OutputChannels(), 2);
      if (mixer->IsSilent()) return {};
      // Every start of `play` falls in one mixing period.
      Hold(*mixer);
      auto sounds = play(*mixer);
      Release(*mixer);
      const uintmax_t start = FileSize(raw);
      const uintmax_t wanted = start + static_cast<uintmax_t>(seconds * 44100) * 4;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (FileSize(raw) < wanted && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_GE(FileSize(raw), wanted) << "the disk driver stopped writing";
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) samples.push_back(sample);
    return samples;
  }

  // While held, the mixer's callback waits: starts made then fall in one period.
  static void Hold(const TSdlMixer& mixer) { SDL_LockAudioDevice(mixer._device); }
  static void Release(const TSdlMixer& mixer) { SDL_UnlockAudioDevice(mixer._device); }

  // The samples the mixer plays for a file: the file in the device's format.
  static std::vector<int16_t> Converted(const TSdlMixer& mixer, const std::string& path) {
    TPcmSound pcm;
    std::vector<int16_t> samples;
    EXPECT_TRUE(LoadPcmWav(path, pcm)) << path;
    EXPECT_TRUE(mixer.Convert(pcm, samples)) << path;
    return samples;
  }

  static uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
  }

  std::filesystem::path _folder;
};

// Stereo frames whose left and right samples are both within 1.5% of the levels.
inline int FramesAt(const std::vector<int16_t>& samples, int left, int right) {
  auto near = [](int v, int level) {
    return std::abs(v - level) <= std::abs(level) * 15 / 1000 + 2;
  };
  int frames = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    if (near(samples[i], left) && near(samples[i + 1], right)) ++frames;
  }
  return frames;
}

inline int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}
