// The mixer on SDL's own audio drivers: "dummy" plays into nothing, "disk"
// writes the mixed output to a file that the test reads back, and a driver
// name that does not exist stands for a machine without a sound device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SdlAudio.h"
#include "Wav.h"
#include "WavFixtures.h"

using namespace wav;

namespace {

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
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(_folder);
  }

  std::string Write(const std::string& name, const Bytes& bytes) {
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
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // Milliseconds between buffers: faster than real time, still in order.
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    {
      auto mixer = TSdlMixer::Open();
      EXPECT_FALSE(mixer->IsSilent());
      EXPECT_EQ(mixer->SampleRate(), 44100);
      EXPECT_EQ(mixer->OutputChannels(), 2);
      if (mixer->IsSilent()) return {};
      auto sounds = play(*mixer);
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

  static uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
  }

  std::filesystem::path _folder;
};

// Stereo frames whose left and right samples are both within 1.5% of the levels.
int FramesAt(const std::vector<int16_t>& samples, int left, int right) {
  auto near = [](int v, int level) {
    return std::abs(v - level) <= std::abs(level) * 15 / 1000 + 2;
  };
  int frames = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    if (near(samples[i], left) && near(samples[i + 1], right)) ++frames;
  }
  return frames;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace

TEST_F(SdlMixerTest, WithoutADeviceReadableSoundsLoadSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  auto mixer = TSdlMixer::Open();
  ASSERT_TRUE(mixer->IsSilent());

  const std::string path = Write("tone.wav", SteadyWav(16, 22050, 100, {1000}));
  auto sound = mixer->LoadSound(path);
  ASSERT_NE(sound, nullptr) << "the game runs on with silent sounds";
  EXPECT_EQ(sound->Path(), path);
  EXPECT_EQ(sound->Play(), -1);
  EXPECT_EQ(sound->Play(), -1);

  EXPECT_EQ(mixer->LoadSound((_folder / "missing.wav").string()), nullptr);
  EXPECT_EQ(mixer->LoadSound(
                Write("float.wav", Riff({Fmt(3, 1, 22050, 32), Chunk("data", Bytes(8, 0))}))),
            nullptr)
      << "what is not PCM WAV is no sound, device or not";
}

TEST_F(SdlMixerTest, EveryPcmLayoutLoads) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = TSdlMixer::Open();
  ASSERT_FALSE(mixer->IsSilent());
  for (int bits : {8, 16, 24, 32}) {
    for (int channels = 1; channels <= 8; ++channels) {
      for (uint32_t rate : {8000u, 22050u, 44100u, 96000u}) {
        const std::vector<int> levels(static_cast<std::size_t>(channels), 4000);
        TPcmSound pcm;
        const Bytes file = SteadyWav(bits, rate, 50, levels);
        ASSERT_TRUE(DecodePcmWav(file.data(), file.size(), pcm));
        EXPECT_NE(mixer->MakeSound("x.wav", pcm), nullptr)
            << bits << " bits, " << channels << " channels, " << rate << " Hz";
      }
    }
  }
}

TEST_F(SdlMixerTest, DozensOfPlaysOverlapUntilTheChannelsRunOut) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = TSdlMixer::Open();
  ASSERT_FALSE(mixer->IsSilent());
  // Two seconds long, so nothing ends while the channels are handed out.
  auto sound = mixer->LoadSound(Write("long.wav", SteadyWav(16, 22050, 44100, {2000})));
  ASSERT_NE(sound, nullptr);
  std::set<int> channels;
  for (int i = 0; i < TSdlMixer::Channels; ++i) {
    const int channel = sound->Play();
    EXPECT_GE(channel, 0) << "play " << i;
    channels.insert(channel);
  }
  EXPECT_EQ(channels.size(), static_cast<std::size_t>(TSdlMixer::Channels))
      << "each play of the same sound takes a channel of its own";
  EXPECT_EQ(sound->Play(), -1) << "every channel is busy";
}

TEST_F(SdlMixerTest, PlaysAtTheLevelInTheFile) {
  struct Case {
    const char* name;
    int bits;
    uint32_t rate;
    std::vector<int> levels;  // on the 16-bit scale, one per channel
    int left, right;          // expected on the stereo output
  };
  const Case cases[] = {
      {"8-bit mono", 8, 11025, {12032}, 12032, 12032},
      {"16-bit mono", 16, 22050, {12000}, 12000, 12000},
      {"16-bit stereo", 16, 44100, {12000, -6000}, 12000, -6000},
      {"24-bit mono", 24, 48000, {-10000}, -10000, -10000},
      {"32-bit stereo", 32, 96000, {-9000, 3000}, -9000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        Write("steady.wav", SteadyWav(c.bits, c.rate, static_cast<int>(c.rate / 4), c.levels));
    const auto samples = Record(
        [&](TSdlMixer& mixer) {
          auto sound = mixer.LoadSound(path);
          EXPECT_NE(sound, nullptr);
          if (sound) {
            EXPECT_GE(sound->Play(), 0);
          }
          return std::vector<std::shared_ptr<TSound>>{sound};
        },
        0.6);
    // A quarter of a second at the level, minus the resampler's edges.
    EXPECT_GT(FramesAt(samples, c.left, c.right), 44100 / 5);
    EXPECT_LT(Peak(samples), std::max(std::abs(c.left), std::abs(c.right)) * 6 / 5);
  }
}

TEST_F(SdlMixerTest, PlaysOfOneSoundAddUp) {
  const std::string path = Write("steady.wav", SteadyWav(16, 44100, 44100 / 4, {7000}));
  const auto samples = Record(
      [&](TSdlMixer& mixer) {
        auto sound = mixer.LoadSound(path);
        EXPECT_NE(sound, nullptr);
        if (sound) {
          EXPECT_GE(sound->Play(), 0);
          EXPECT_GE(sound->Play(), 0);
        }
        return std::vector<std::shared_ptr<TSound>>{sound};
      },
      0.6);
  // Started together, the two plays sound as one at twice the level; a
  // second play that cut off the first would leave the single level.
  EXPECT_GT(FramesAt(samples, 14000, 14000), 44100 / 10);
}

TEST_F(SdlMixerTest, NothingPlayedIsSilence) {
  const auto samples =
      Record([](TSdlMixer&) { return std::vector<std::shared_ptr<TSound>>{}; }, 0.2);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(Peak(samples), 0);
}

TEST_F(SdlMixerTest, SoundsKeepTheDeviceOpenAfterTheMixerIsLetGo) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = TSdlMixer::Open();
  ASSERT_FALSE(mixer->IsSilent());
  auto sound = mixer->LoadSound(Write("tone.wav", SteadyWav(16, 22050, 2205, {3000})));
  ASSERT_NE(sound, nullptr);
  mixer.reset();
  EXPECT_GE(sound->Play(), 0);
  sound.reset();  // the device closes here, after its last sound
}
