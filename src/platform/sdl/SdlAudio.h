#pragma once

// The sound device as SDL's audio drives it, and the sounds that play on it.
// Sounds are decoded by our own WAV reader and converted once to the
// device's format (16-bit stereo at 44100 Hz); the device's callback adds up
// the plays under way, each on a channel of its own, so that dozens of plays
// started in one tick all overlap, and a limiter keeps their sum under full
// scale. One sound started again before the callback has mixed any of its
// last start plays once: copies started at the same instant would add
// nothing but loudness. When no device can be opened the mixer is silent:
// every readable sound still loads, and its plays do nothing.
//
// Each sound keeps the mixer alive, so the device closes only after the last
// sound has gone, whatever order the game lets go of them in.
//
// A device that goes away while the game runs (a sound server restarted, a
// headset unplugged) is reopened: the default device is asked for again at
// once and then every RetryMicros until it comes, in the same format, so the
// sounds already loaded play on it. Plays meanwhile are lost.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "SoundLimiter.h"

struct TPcmSound;

class TSdlMixer : public std::enable_shared_from_this<TSdlMixer> {
 public:
  static constexpr int Channels = 64;
  static constexpr int64_t RetryMicros = 2'000'000;

  // Starts SDL's audio and opens the default device (SDL_AUDIODRIVER chooses
  // another driver: "dummy" is silent, "disk" records what is played).
  static std::shared_ptr<TSdlMixer> Open();
  ~TSdlMixer();
  TSdlMixer(const TSdlMixer&) = delete;
  TSdlMixer& operator=(const TSdlMixer&) = delete;

  // No sound when the file is missing or is not PCM WAV; a silent sound when
  // there is no device.
  std::shared_ptr<TSound> LoadSound(const std::string& path);
  std::shared_ptr<TSound> MakeSound(const std::string& path, const TPcmSound& pcm);

  bool IsSilent() const { return !_open; }
  // SDL reported the audio device `device` gone; other devices are not ours.
  void DeviceRemoved(uint32_t device);
  // Reopens a device that went away, when a retry is due at `nowMicros`
  // (any monotonic clock); cheap when nothing is lost.
  void Recover(int64_t nowMicros) {
    if (_lost && nowMicros >= _retryAt) Reopen(nowMicros);
  }
  // The device's format, valid while not silent.
  int SampleRate() const { return _rate; }
  int OutputChannels() const { return _outputChannels; }

  // Starts the samples (interleaved, in the device's format) on the given
  // channel, or for -1 on the channel where they wait to be mixed from their
  // start, else on the first free one; returns the channel, or -1 when it is
  // busy or all are. The samples must stay until Stop.
  int Start(const std::vector<int16_t>* samples, int channel);
  // Ends every play of these samples.
  void Stop(const std::vector<int16_t>* samples);

 private:
  struct TVoice {
    const std::vector<int16_t>* samples = nullptr;
    size_t at = 0;
  };

  // Its tests hold the device between starts, and see what a sound became.
  friend class SdlMixerTest;

  TSdlMixer() = default;
  // Starts SDL's audio and opens the default device in the mixer's format;
  // false, with audio stopped again, when either fails.
  bool OpenDevice();
  void Reopen(int64_t nowMicros);
  // The samples converted to the device's format, or false when they cannot be.
  bool Convert(const TPcmSound& pcm, std::vector<int16_t>& out) const;
  // The channel where these samples wait to be mixed from their start, or -1.
  int WaitingChannel(const std::vector<int16_t>* samples) const;
  int FreeChannel() const;
  // The device's callback: the plays under way, added up and limited.
  static void Mix(void* mixer, uint8_t* stream, int bytes);

  // The format is known and sounds are loaded for it, device or not.
  bool _open = false;
  // The device went away; until it is back, _device is 0.
  bool _lost = false;
  bool _audioStarted = false;
  int64_t _retryAt = 0;
  uint32_t _device = 0;
  int _rate = 0;
  int _outputChannels = 0;
  uint16_t _format = 0;
  // Touched by the callback's thread: only with the device locked.
  std::array<TVoice, Channels> _voices{};
  std::vector<int32_t> _sums;
  TSoundLimiter _limiter;
};
