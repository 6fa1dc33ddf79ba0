#pragma once

// A strict reader of RIFF/WAVE files holding uncompressed PCM (8, 16, 24 or 32
// bits, 1 to 8 channels). Anything else, or a file whose chunks do not fit
// inside it, is refused; no input makes it read out of bounds.

#include <cstdint>
#include <string>
#include <vector>

struct TPcmSound {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<uint8_t> data;  // interleaved samples as stored in the file
};

bool DecodePcmWav(const uint8_t* bytes, std::size_t size, TPcmSound& out);
bool LoadPcmWav(const std::string& path, TPcmSound& out);
