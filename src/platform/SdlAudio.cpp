/*
 * Opens SDL audio through SDL_mixer and turns PCM WAV data into sounds played on mixer channels.
 * TSdlMixer::Open always returns a mixer; if the device fails to open, the mixer stays closed and
 * MakeSound hands out silent sounds whose Play returns -1. Otherwise Convert reshapes the PCM into
 * the format, channel count and rate the device reported. TMixerSound keeps those bytes for the
 * chunk that points into them, and holds the mixer so the device stays open while any sound lives.
 */
#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <limits>

#include "QuietStderr.h"
#include "Wav.h"

namespace {

// The device is asked for these, but Open records what Mix_QuerySpec reports, and conversion
// targets that instead.
constexpr int WantedRate = 44100;
constexpr int WantedChannels = 2;
constexpr int BufferFrames = 1024;
// A converted sound larger than this is refused rather than allocated.
constexpr uint64_t MaxConvertedBytes = 256ull * 1024 * 1024;

// A sound whose every play is lost: what loads when there is no device.
class TSilentSound : public TSound {
 public:
  explicit TSilentSound(std::string path) : _path(std::move(path)) {}
  int Play(int) override { return -1; }
  const std::string& Path() const override { return _path; }

 private:
  std::string _path;
};

class TMixerSound : public TSound {
 public:
  TMixerSound(std::shared_ptr<TSdlMixer> mixer, std::string path, std::vector<uint8_t> samples)
      : _mixer(std::move(mixer)), _path(std::move(path)), _samples(std::move(samples)) {
    // Mix_QuickLoad_RAW keeps a pointer into _samples rather than copying, so _samples must not be
    // resized or freed while the chunk exists.
    _chunk = Mix_QuickLoad_RAW(_samples.data(), static_cast<Uint32>(_samples.size()));
  }
  // Freeing the chunk stops the channels still playing it, so the samples can go after.
  ~TMixerSound() override {
    if (_chunk) Mix_FreeChunk(_chunk);
  }
  TMixerSound(const TMixerSound&) = delete;
  TMixerSound& operator=(const TMixerSound&) = delete;

  bool IsLoaded() const { return _chunk != nullptr; }
  int Play(int channel) override { return Mix_PlayChannel(channel, _chunk, 0); }
  const std::string& Path() const override { return _path; }

 private:
  // Keeps the mixer, and so the open device, alive until this chunk has been freed.
  std::shared_ptr<TSdlMixer> _mixer;
  std::string _path;
  std::vector<uint8_t> _samples;
  Mix_Chunk* _chunk = nullptr;
};

SDL_AudioFormat SourceFormat(int bitsPerSample) {
  switch (bitsPerSample) {
    case 8:
      return AUDIO_U8;
    case 16:
      return AUDIO_S16LSB;
    default:  // 24-bit samples are widened to 32 bits first
      return AUDIO_S32LSB;
  }
}

// SDL converts no 24-bit audio: each sample becomes the top three bytes of a
// little-endian 32-bit one.
std::vector<uint8_t> Widen24To32(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> wide;
  wide.reserve(data.size() / 3 * 4);
  // Trailing bytes that make no whole sample are dropped: 7 bytes give two samples, 8 wide bytes.
  for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
    // The zero comes first so the little-endian word holds the 24-bit value in its top three
    // bytes.
    wide.push_back(0);
    wide.insert(wide.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                data.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return wide;
}

}  // namespace

std::shared_ptr<TSdlMixer> TSdlMixer::Open() {
  std::shared_ptr<TSdlMixer> mixer(new TSdlMixer());
  TQuietStderr quiet;
  // On failure _open stays false, yet the mixer is still returned so that later loads give silent
  // sounds.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return mixer;
  if (Mix_OpenAudio(WantedRate, AUDIO_S16SYS, WantedChannels, BufferFrames) < 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return mixer;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(Channels);
  mixer->_open = true;
  mixer->_rate = rate;
  mixer->_outputChannels = channels;
  mixer->_format = format;
  return mixer;
}

TSdlMixer::~TSdlMixer() {
  if (!_open) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<TSound> TSdlMixer::LoadSound(const std::string& path) {
  TPcmSound pcm;
  if (!LoadPcmWav(path, pcm)) return nullptr;
  return MakeSound(path, pcm);
}

std::shared_ptr<TSound> TSdlMixer::MakeSound(const std::string& path, const TPcmSound& pcm) {
  // A closed device never yields null here, only a sound that plays nowhere.
  if (!_open) return std::make_shared<TSilentSound>(path);
  std::vector<uint8_t> samples;
  if (!Convert(pcm, samples)) return nullptr;
  auto sound = std::make_shared<TMixerSound>(shared_from_this(), path, std::move(samples));
  if (!sound->IsLoaded()) return nullptr;
  return sound;
}

bool TSdlMixer::Convert(const TPcmSound& pcm, std::vector<uint8_t>& out) const {
  const std::vector<uint8_t> source = pcm.bitsPerSample == 24 ? Widen24To32(pcm.data) : pcm.data;
  if (source.empty()) return false;

  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, SourceFormat(pcm.bitsPerSample), static_cast<Uint8>(pcm.channels),
                        pcm.sampleRate, _format, static_cast<Uint8>(_outputChannels), _rate);
  if (built < 0) return false;
  // Zero means the formats already match: the bytes are used as they are.
  if (built == 0) {
    out = source;
    return true;
  }
  // SDL converts in place and may need len_mult times the source: 1000 bytes with len_mult 4 need
  // a 4000-byte buffer. The check also keeps the length within SDL's int.
  const uint64_t work = uint64_t{source.size()} * static_cast<uint64_t>(cvt.len_mult);
  if (work > MaxConvertedBytes || work > uint64_t{std::numeric_limits<int>::max()}) return false;

  out.assign(static_cast<std::size_t>(work), 0);
  std::memcpy(out.data(), source.data(), source.size());
  cvt.buf = out.data();
  cvt.len = static_cast<int>(source.size());
  if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0) return false;
  // len_cvt is the true converted size, usually smaller than the working buffer.
  out.resize(static_cast<std::size_t>(cvt.len_cvt));
  return true;
}
