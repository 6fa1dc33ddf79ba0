#include "Wav.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// No sound of the game comes near this; anything larger is not one of ours.
constexpr std::size_t MaxFileBytes = 64u * 1024u * 1024u;
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
// The tail of KSDATAFORMAT_SUBTYPE_PCM after its leading 16-bit format code.
constexpr std::array<uint8_t, 14> PcmSubformatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The fmt chunk's body, `size` bytes, all inside the file.
bool ParseFormat(const uint8_t* body, uint32_t size, TPcmSound& out) {
  if (size < 16) return false;
  const uint16_t format = Read16(body);
  const uint16_t channels = Read16(body + 2);
  const uint32_t rate = Read32(body + 4);
  const uint32_t byteRate = Read32(body + 8);
  const uint16_t blockAlign = Read16(body + 12);
  const uint16_t bits = Read16(body + 14);

  if (format == FormatExtensible) {
    // cbSize, valid bits, channel mask, then the subformat GUID.
    if (size < 40 || Read16(body + 16) < 22) return false;
    const uint16_t validBits = Read16(body + 18);
    if (validBits == 0 || validBits > bits) return false;
    if (Read16(body + 24) != FormatPcm) return false;
    if (std::memcmp(body + 26, PcmSubformatTail.data(), PcmSubformatTail.size()) != 0) return false;
  } else if (format != FormatPcm) {
    return false;
  }

  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (channels < 1 || channels > 8) return false;
  if (rate < MinSampleRate || rate > MaxSampleRate) return false;
  if (blockAlign != channels * (bits / 8)) return false;
  if (byteRate != rate * blockAlign) return false;

  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  out.bitsPerSample = bits;
  return true;
}

}  // namespace

bool DecodePcmWav(const uint8_t* bytes, std::size_t size, TPcmSound& out) {
  if (bytes == nullptr || size < 12 || size > MaxFileBytes) return false;
  if (!IsTag(bytes, "RIFF") || !IsTag(bytes + 8, "WAVE")) return false;
  // The RIFF size counts everything after its own field; a file shorter than
  // that is truncated. Bytes after the RIFF chunk are not ours and are ignored.
  const uint64_t riffEnd = uint64_t{Read32(bytes + 4)} + 8;
  if (riffEnd > size || riffEnd < 12) return false;

  TPcmSound sound;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;

  uint64_t at = 12;
  while (at + 8 <= riffEnd) {
    const uint8_t* header = bytes + at;
    const uint64_t bodySize = Read32(header + 4);
    const uint64_t bodyAt = at + 8;
    if (bodySize > riffEnd - bodyAt) return false;
    const uint8_t* body = bytes + bodyAt;

    if (IsTag(header, "fmt ")) {
      if (haveFormat || !ParseFormat(body, static_cast<uint32_t>(bodySize), sound)) return false;
      haveFormat = true;
    } else if (IsTag(header, "data")) {
      if (data != nullptr) return false;
      data = body;
      dataSize = static_cast<uint32_t>(bodySize);
    }
    // Chunks are padded to an even size; a pad missing at the very end is forgiven.
    at = bodyAt + bodySize + (bodySize & 1);
  }
  // Stray bytes too short to be a chunk header mean the sizes do not add up.
  if (at < riffEnd && riffEnd - at < 8) return false;

  if (!haveFormat || data == nullptr) return false;
  const uint32_t frameBytes = static_cast<uint32_t>(sound.channels * (sound.bitsPerSample / 8));
  if (dataSize == 0 || dataSize % frameBytes != 0) return false;

  sound.data.assign(data, data + dataSize);
  out = std::move(sound);
  return true;
}

bool LoadPcmWav(const std::string& path, TPcmSound& out) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > MaxFileBytes) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;

  // Read up to one byte past the cap, so an oversized file is seen as such even
  // if it grows while being read.
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 64 * 1024> block;
  while (bytes.size() <= MaxFileBytes) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file);
    bytes.insert(bytes.end(), block.data(), block.data() + got);
    if (got < block.size()) break;
  }
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed || bytes.size() > MaxFileBytes) return false;
  return DecodePcmWav(bytes.data(), bytes.size(), out);
}
