#pragma once

// Sampled sound. A sound is loaded once from a PCM WAV file and played any
// number of times; plays overlap rather than cut each other off. Without a
// usable sound device every sound loads and plays nothing.

#include <memory>
#include <string>

class TSound {
 public:
  virtual ~TSound() = default;
  // Plays the sound once at the default volume, pan and rate; returns the
  // channel used (-1 when none was free or there is no device).
  virtual int Play(int channel = -1) = 0;
  // The file the sound was loaded from.
  virtual const std::string& Path() const = 0;
};

class TAudioDriver {
 public:
  // Flags 0: a plain sound that plays once per play. Returns no sound when the
  // file is missing or is not a PCM WAV file.
  static std::shared_ptr<TSound> LoadSound(const std::string& path, int flags);
};
