#pragma once

// Small builders of RIFF/WAVE files, byte by byte, for the reader's and the
// mixer's tests: chunks with their padding, format chunks right or wrong on
// purpose, and files of a steady level whose playback is easy to recognise.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wav {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A chunk with its size and, after an odd body, the pad byte.
inline Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes out(tag, tag + 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) out.push_back(0);
  return out;
}

// The file is one RIFF chunk holding the form type and the chunks, unpadded:
// a test may hand it a chunk cut short on purpose.
inline Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes out{'R', 'I', 'F', 'F'};
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline Bytes FmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint32_t byteRate,
                     uint16_t blockAlign, uint16_t bits) {
  Bytes body;
  Put16(body, format);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, byteRate);
  Put16(body, blockAlign);
  Put16(body, bits);
  return body;
}

// Every field as given, consistent or not.
inline Bytes FmtRaw(uint16_t format, uint16_t channels, uint32_t rate, uint32_t byteRate,
                    uint16_t blockAlign, uint16_t bits) {
  return Chunk("fmt ", FmtBody(format, channels, rate, byteRate, blockAlign, bits));
}

inline Bytes FmtWithTail(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const Bytes& tail) {
  const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
  Bytes body = FmtBody(format, channels, rate, rate * align, align, bits);
  body.insert(body.end(), tail.begin(), tail.end());
  return Chunk("fmt ", body);
}

// A consistent format chunk.
inline Bytes Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  return FmtWithTail(format, channels, rate, bits, {});
}

inline Bytes PcmGuid() {
  return {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

inline Bytes FloatGuid() {
  Bytes guid = PcmGuid();
  guid[0] = 0x03;
  return guid;
}

// WAVE_FORMAT_EXTENSIBLE with the given container and valid bits and subformat.
inline Bytes Extensible(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t validBits,
                        const Bytes& subformat) {
  Bytes tail;
  Put16(tail, 22);
  Put16(tail, validBits);
  Put32(tail, channels == 2 ? 3 : 4);  // channel mask
  tail.insert(tail.end(), subformat.begin(), subformat.end());
  return FmtWithTail(0xFFFE, channels, rate, bits, tail);
}

// One sample of `level` (on the 16-bit scale) at the given width, as stored.
inline void PutSample(Bytes& out, int bits, int level) {
  switch (bits) {
    case 8:
      out.push_back(static_cast<uint8_t>(128 + level / 256));
      break;
    case 16:
      Put16(out, static_cast<uint16_t>(level));
      break;
    case 24: {
      const uint32_t v = static_cast<uint32_t>(level) << 8;
      out.push_back(static_cast<uint8_t>(v));
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v >> 16));
      break;
    }
    default:
      Put32(out, static_cast<uint32_t>(level) << 16);
      break;
  }
}

// A plain PCM file holding `frames` frames, each channel at its steady level.
inline Bytes SteadyWav(int bits, uint32_t rate, int frames, const std::vector<int>& levels) {
  Bytes data;
  for (int f = 0; f < frames; ++f) {
    for (int level : levels) PutSample(data, bits, level);
  }
  return Riff({Fmt(1, static_cast<uint16_t>(levels.size()), rate, static_cast<uint16_t>(bits)),
               Chunk("data", data)});
}

}  // namespace wav
