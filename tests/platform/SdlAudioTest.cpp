// The mixer on SDL's own audio drivers: "dummy" plays into nothing, "disk"
// writes the mixed output to a file that the test reads back, and a driver
// name that does not exist stands for a machine without a sound device.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SdlMixerFixture.h"

using namespace wav;

TEST_F(SdlMixerTest, WithoutADeviceReadableSoundsLoadSilent) {
  SetSdlEnv("SDL_AUDIODRIVER", "no-such-device");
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
  SetSdlEnv("SDL_AUDIODRIVER", "dummy");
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
  SetSdlEnv("SDL_AUDIODRIVER", "dummy");
  auto mixer = TSdlMixer::Open();
  ASSERT_FALSE(mixer->IsSilent());
  // Two seconds long, so nothing ends while the channels are handed out.
  const std::string path = Write("long.wav", SteadyWav(16, 22050, 44100, {2000}));
  std::vector<std::shared_ptr<TSound>> sounds;
  for (int i = 0; i <= TSdlMixer::Channels; ++i) {
    sounds.push_back(mixer->LoadSound(path));
    ASSERT_NE(sounds.back(), nullptr);
  }
  // The plays start in one mixing period, however slow the loading was.
  Hold(*mixer);
  std::set<int> channels;
  for (int i = 0; i < TSdlMixer::Channels; ++i) {
    const int channel = sounds[static_cast<std::size_t>(i)]->Play();
    EXPECT_GE(channel, 0) << "play " << i;
    channels.insert(channel);
  }
  const int oneMore = sounds.back()->Play();
  Release(*mixer);
  EXPECT_EQ(channels.size(), static_cast<std::size_t>(TSdlMixer::Channels))
      << "each sound's play takes a channel of its own";
  EXPECT_EQ(oneMore, -1) << "every channel is busy";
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

// Different sounds add up, to the sample while their sum stays under full
// scale; one sound started twice in one mixing period plays once.
TEST_F(SdlMixerTest, PlaysOfDifferentSoundsAddUpAndRepeatedStartsPlayOnce) {
  const std::string first = Write("first.wav", SteadyWav(16, 44100, 44100 / 4, {7000}));
  const std::string second = Write("second.wav", SteadyWav(16, 44100, 44100 / 4, {6000}));
  const auto samples = Record(
      [&](TSdlMixer& mixer) {
        auto a = mixer.LoadSound(first);
        auto b = mixer.LoadSound(second);
        EXPECT_NE(a, nullptr);
        EXPECT_NE(b, nullptr);
        if (a && b) {
          EXPECT_GE(a->Play(), 0);
          EXPECT_GE(a->Play(), 0);
          EXPECT_GE(b->Play(), 0);
        }
        return std::vector<std::shared_ptr<TSound>>{a, b};
      },
      0.6);
  // A quarter of a second at 7000 + 6000, to the sample but for the
  // converter's edge, never 7000 + 7000 + 6000.
  int frames = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    frames += samples[i] == 13000 && samples[i + 1] == 13000;
  }
  EXPECT_GE(frames, 44100 / 4 - 2);
  EXPECT_EQ(Peak(samples), 13000);
}

// The game's own sounds: one alone plays as its file holds it, to the bit;
// fifty starts of the loudest in one period, and a pile of every sound many
// times over, never reach full scale.
TEST_F(SdlMixerTest, GameSoundsNeverReachFullScale) {
  const std::vector<std::string> names{"place", "blip1", "match1",  "match2",
                                       "noway", "virus", "zenkesh", "spill"};
  auto path = [](const std::string& name) { return "Resources/Sounds/" + name + ".wav"; };
  std::string loudest;
  int loudestPeak = 0;
  for (const auto& name : names) {
    TPcmSound pcm;
    ASSERT_TRUE(LoadPcmWav(path(name), pcm)) << "run from the game's folder";
    ASSERT_EQ(pcm.bitsPerSample, 16);
    std::vector<int16_t> samples(pcm.data.size() / 2);
    std::memcpy(samples.data(), pcm.data.data(), samples.size() * 2);
    if (Peak(samples) > loudestPeak) loudest = name, loudestPeak = Peak(samples);
  }

  // Alone: the recording holds what the mixer made of the file, to the bit.
  std::vector<int16_t> converted;
  const auto alone = Record(
      [&](TSdlMixer& mixer) {
        converted = Converted(mixer, path(loudest));
        auto sound = mixer.LoadSound(path(loudest));
        EXPECT_NE(sound, nullptr);
        if (sound) {
          EXPECT_GE(sound->Play(), 0);
        }
        return std::vector<std::shared_ptr<TSound>>{sound};
      },
      1.0);
  ASSERT_FALSE(converted.empty());
  const auto played = std::search(alone.begin(), alone.end(), converted.begin(), converted.end());
  EXPECT_NE(played, alone.end()) << "the sound alone is not played as converted";

  const auto fifty = Record(
      [&](TSdlMixer& mixer) {
        auto sound = mixer.LoadSound(path(loudest));
        EXPECT_NE(sound, nullptr);
        for (int i = 0; sound && i < 50; ++i) sound->Play();
        return std::vector<std::shared_ptr<TSound>>{sound};
      },
      1.0);
  EXPECT_EQ(Peak(fifty), Peak(converted)) << "fifty starts in one period play once";

  // Each sound loaded four times over: thirty-two plays at once, whose sum
  // would clip many times over.
  const auto pile = Record(
      [&](TSdlMixer& mixer) {
        std::vector<std::shared_ptr<TSound>> sounds;
        for (int copy = 0; copy < 4; ++copy) {
          for (const auto& name : names) sounds.push_back(mixer.LoadSound(path(name)));
        }
        for (auto& sound : sounds) {
          EXPECT_NE(sound, nullptr);
          if (sound) {
            EXPECT_GE(sound->Play(), 0);
          }
        }
        return sounds;
      },
      1.0);
  int atFullScale = 0;
  for (int16_t s : pile) atFullScale += s == 32767 || s <= -32767;
  EXPECT_EQ(atFullScale, 0);
  EXPECT_GT(Peak(pile), TSoundLimiter::Ceiling * 9 / 10) << "limited, not silenced";
}

TEST_F(SdlMixerTest, NothingPlayedIsSilence) {
  const auto samples =
      Record([](TSdlMixer&) { return std::vector<std::shared_ptr<TSound>>{}; }, 0.2);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(Peak(samples), 0);
}

TEST_F(SdlMixerTest, SoundsKeepTheDeviceOpenAfterTheMixerIsLetGo) {
  SetSdlEnv("SDL_AUDIODRIVER", "dummy");
  auto mixer = TSdlMixer::Open();
  ASSERT_FALSE(mixer->IsSilent());
  auto sound = mixer->LoadSound(Write("tone.wav", SteadyWav(16, 22050, 2205, {3000})));
  ASSERT_NE(sound, nullptr);
  mixer.reset();
  EXPECT_GE(sound->Play(), 0);
  sound.reset();  // the device closes here, after its last sound
}
