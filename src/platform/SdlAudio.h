#pragma once

// The sound device as SDL2_mixer drives it, and the sounds that play on it.
// Sounds are decoded by our own WAV reader, converted once to the device's
// format and handed to the mixer as raw chunks, so the mixer never parses a
// file. Many channels are allocated so that dozens of plays started in one
// tick all overlap. When no device can be opened the mixer is silent: every
// readable sound still loads, and its plays do nothing.
//
// Each sound keeps the mixer alive, so the device closes only after the last
// sound has gone, whatever order the game lets go of them in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"

struct TPcmSound;

class TSdlMixer : public std::enable_shared_from_this<TSdlMixer> {
 public:
  static constexpr int Channels = 64;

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
  // The device's format, valid while not silent.
  int SampleRate() const { return _rate; }
  int OutputChannels() const { return _outputChannels; }

 private:
  TSdlMixer() = default;
  // The samples converted to the device's format, or false when they cannot be.
  bool Convert(const TPcmSound& pcm, std::vector<uint8_t>& out) const;

  bool _open = false;
  int _rate = 0;
  int _outputChannels = 0;
  uint16_t _format = 0;
};
