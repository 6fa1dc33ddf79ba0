#include "SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "QuietStderr.h"
#include "Wav.h"

namespace {

constexpr int WantedRate = 44100;
constexpr int WantedChannels = 2;
// 46 ms a buffer: each buffer wakes the audio thread, and waking costs more
// than mixing; the game's short sounds do not need it sooner.
constexpr int BufferFrames = 2048;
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
  TMixerSound(std::shared_ptr<TSdlMixer> mixer, std::string path, std::vector<int16_t> samples)
      : _mixer(std::move(mixer)), _path(std::move(path)), _samples(std::move(samples)) {}
  // The plays still under way end before the samples go.
  ~TMixerSound() override { _mixer->Stop(&_samples); }
  TMixerSound(const TMixerSound&) = delete;
  TMixerSound& operator=(const TMixerSound&) = delete;

  int Play(int channel) override { return _mixer->Start(&_samples, channel); }
  const std::string& Path() const override { return _path; }

 private:
  std::shared_ptr<TSdlMixer> _mixer;
  std::string _path;
  std::vector<int16_t> _samples;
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
  for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
    wide.push_back(0);
    wide.insert(wide.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                data.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return wide;
}

}  // namespace

std::shared_ptr<TSdlMixer> TSdlMixer::Open() {
  std::shared_ptr<TSdlMixer> mixer(new TSdlMixer());
  mixer->_open = mixer->OpenDevice();
  return mixer;
}

bool TSdlMixer::OpenDevice() {
  TQuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  _audioStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = WantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = WantedChannels;
  wanted.samples = BufferFrames;
  wanted.callback = Mix;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes, so every
  // device opened gets the same format.
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioStarted = false;
    return false;
  }
  _device = device;
  _rate = got.freq;
  _outputChannels = got.channels;
  _format = got.format;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void TSdlMixer::DeviceRemoved(uint32_t device) {
  if (device == 0 || device != _device) return;
  // Its thread ends here: the voices are the main thread's until a device is back.
  SDL_CloseAudioDevice(_device);
  _device = 0;
  _voices.fill(TVoice{});
  _lost = true;
  _retryAt = 0;
}

void TSdlMixer::Reopen(int64_t nowMicros) {
  // Audio starts afresh, so that a back end whose server went away connects again.
  if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _audioStarted = false;
  if (OpenDevice()) {
    _lost = false;
  } else {
    _retryAt = nowMicros + RetryMicros;
  }
}

TSdlMixer::~TSdlMixer() {
  if (_device != 0) SDL_CloseAudioDevice(_device);
  if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int TSdlMixer::Start(const std::vector<int16_t>* samples, int channel) {
  if (_device == 0 || channel < -1 || channel >= Channels) return -1;
  SDL_LockAudioDevice(_device);
  if (channel == -1) {
    channel = WaitingChannel(samples);
    if (channel == -1) channel = FreeChannel();
  } else if (_voices[channel].samples != nullptr) {
    channel = -1;
  }
  if (channel != -1) _voices[channel] = TVoice{samples, 0};
  SDL_UnlockAudioDevice(_device);
  return channel;
}

int TSdlMixer::WaitingChannel(const std::vector<int16_t>* samples) const {
  for (int c = 0; c < Channels; ++c) {
    if (_voices[c].samples == samples && _voices[c].at == 0) return c;
  }
  return -1;
}

int TSdlMixer::FreeChannel() const {
  for (int c = 0; c < Channels; ++c) {
    if (_voices[c].samples == nullptr) return c;
  }
  return -1;
}

void TSdlMixer::Stop(const std::vector<int16_t>* samples) {
  // Without a device no callback runs, and the voices are already empty.
  if (_device == 0) return;
  SDL_LockAudioDevice(_device);
  for (TVoice& voice : _voices) {
    if (voice.samples == samples) voice = TVoice{};
  }
  SDL_UnlockAudioDevice(_device);
}

void TSdlMixer::Mix(void* self, uint8_t* stream, int bytes) {
  TSdlMixer& mixer = *static_cast<TSdlMixer*>(self);
  const size_t count = size_t(bytes) / sizeof(int16_t);
  mixer._sums.assign(count, 0);
  for (TVoice& voice : mixer._voices) {
    if (voice.samples == nullptr) continue;
    const std::vector<int16_t>& samples = *voice.samples;
    const size_t n = std::min(count, samples.size() - voice.at);
    for (size_t i = 0; i < n; ++i) mixer._sums[i] += samples[voice.at + i];
    voice.at += n;
    if (voice.at >= samples.size()) voice = TVoice{};
  }
  const size_t frames = count / static_cast<size_t>(mixer._outputChannels);
  mixer._limiter.Limit(mixer._sums.data(), reinterpret_cast<int16_t*>(stream), frames,
                       mixer._outputChannels);
}

std::shared_ptr<TSound> TSdlMixer::LoadSound(const std::string& path) {
  TPcmSound pcm;
  if (!LoadPcmWav(path, pcm)) return nullptr;
  return MakeSound(path, pcm);
}

std::shared_ptr<TSound> TSdlMixer::MakeSound(const std::string& path, const TPcmSound& pcm) {
  if (!_open) return std::make_shared<TSilentSound>(path);
  std::vector<int16_t> samples;
  if (!Convert(pcm, samples)) return nullptr;
  return std::make_shared<TMixerSound>(shared_from_this(), path, std::move(samples));
}

bool TSdlMixer::Convert(const TPcmSound& pcm, std::vector<int16_t>& out) const {
  const std::vector<uint8_t> source = pcm.bitsPerSample == 24 ? Widen24To32(pcm.data) : pcm.data;
  if (source.empty()) return false;

  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, SourceFormat(pcm.bitsPerSample), static_cast<Uint8>(pcm.channels),
                        pcm.sampleRate, _format, static_cast<Uint8>(_outputChannels), _rate);
  if (built < 0) return false;
  std::vector<uint8_t> converted;
  if (built == 0) {
    converted = source;
  } else {
    const uint64_t work = uint64_t{source.size()} * static_cast<uint64_t>(cvt.len_mult);
    if (work > MaxConvertedBytes || work > uint64_t{std::numeric_limits<int>::max()}) return false;
    converted.assign(static_cast<std::size_t>(work), 0);
    std::memcpy(converted.data(), source.data(), source.size());
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(source.size());
    if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0) return false;
    converted.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  // Whole frames of the device's 16-bit samples.
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(_outputChannels);
  out.resize(converted.size() / frameBytes * static_cast<size_t>(_outputChannels));
  std::memcpy(out.data(), converted.data(), out.size() * sizeof(int16_t));
  return true;
}
