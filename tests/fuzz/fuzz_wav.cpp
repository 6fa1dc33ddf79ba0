// The sound reader on any bytes, and what it accepts handed on as the game
// would: converted to the mixer's format (SDL's silent "dummy" device stands
// in for a sound card) and loaded as a chunk.

#include <cstdlib>

#include "FuzzFile.h"
#include "SdlAudio.h"
#include "Wav.h"

namespace {

TSdlMixer& Mixer() {
  static std::shared_ptr<TSdlMixer> mixer = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = TSdlMixer::Open();
    FUZZ_CHECK(!opened->IsSilent());
    return opened;
  }();
  return *mixer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPcmSound sound;
  if (!DecodePcmWav(data, size, sound)) return 0;
  FUZZ_CHECK(sound.channels >= 1 && sound.channels <= 8);
  FUZZ_CHECK(sound.bitsPerSample % 8 == 0 && sound.bitsPerSample >= 8 && sound.bitsPerSample <= 32);
  const size_t frameBytes = size_t(sound.channels) * (sound.bitsPerSample / 8);
  FUZZ_CHECK(!sound.data.empty() && sound.data.size() % frameBytes == 0);
  FUZZ_CHECK(sound.data.size() <= size);
  auto made = Mixer().MakeSound("fuzz.wav", sound);
  if (made) FUZZ_CHECK(made->Path() == "fuzz.wav");
  return 0;
}
