/*
 * Tests DecodePcmWav on files built in memory with the wav builders, and LoadPcmWav on files
 * written to a per-process temporary folder. The decoder must accept plain and extensible integer
 * PCM at 8, 16, 24 and 32 bits with one to eight channels, in any chunk order. It hands back the
 * data chunk's bytes as stored, with the rate, channel count and stored width from the fmt chunk.
 * It must refuse every damaged, truncated, unsupported or inconsistent file, yet tolerate a last
 * odd chunk without its pad and bytes after the RIFF chunk. A seeded loop of random header damage
 * checks that whatever is accepted describes whole frames within the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Wav.h"
#include "WavFixtures.h"

using namespace wav;

namespace {

// Decodes from a heap block of exactly the file's size, so the sanitizer sees
// any read past its end.
bool Decode(const Bytes& file, TPcmSound& out) {
  // An empty file still gets a one-byte block so the pointer is valid, but the decoder is told its
  // size is 0.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
  std::copy(file.begin(), file.end(), exact.get());
  return DecodePcmWav(exact.get(), file.size(), out);
}

bool Decodes(const Bytes& file) {
  TPcmSound out;
  return Decode(file, out);
}

// Returns a copy with one byte overwritten. at() throws on an offset outside the file, so a case
// built past the end fails loudly instead of writing out of bounds.
Bytes WithByte(Bytes file, std::size_t at, uint8_t value) {
  file.at(at) = value;
  return file;
}

// Writes the value little-endian into the four bytes at `at`, which is how every size field in a
// RIFF file is stored.
Bytes With32(Bytes file, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) file.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
  return file;
}

const Bytes Samples16 = {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x40, 0x00, 0xC0};

}  // namespace

TEST(DecodePcmWav, ReadsEveryPlainPcmLayout) {
  struct Case {
    const char* name;
    Bytes file;
    int rate, channels, bits;
    Bytes data;
  };
  const Bytes six(6 * 3 * 2, 0x11);  // two frames of six 24-bit channels
  const Case cases[] = {
      {"8-bit mono",
       Riff({Fmt(1, 1, 8000, 8), Chunk("data", {0, 128, 255})}),
       8000,
       1,
       8,
       {0, 128, 255}},
      {"16-bit stereo", Riff({Fmt(1, 2, 44100, 16), Chunk("data", Samples16)}), 44100, 2, 16,
       Samples16},
      {"24-bit six channels", Riff({Fmt(1, 6, 48000, 24), Chunk("data", six)}), 48000, 6, 24, six},
      {"32-bit mono", Riff({Fmt(1, 1, 22050, 32), Chunk("data", Samples16)}), 22050, 1, 32,
       Samples16},
      {"eight channels", Riff({Fmt(1, 8, 11025, 8), Chunk("data", Bytes(16, 7))}), 11025, 8, 8,
       Bytes(16, 7)},
      {"extensible PCM", Riff({Extensible(2, 44100, 16, 16, PcmGuid()), Chunk("data", Samples16)}),
       44100, 2, 16, Samples16},
      {"extensible 24 in 32",
       Riff({Extensible(1, 96000, 32, 24, PcmGuid()), Chunk("data", Samples16)}), 96000, 1, 32,
       Samples16},
      {"fmt with cbSize", Riff({FmtWithTail(1, 1, 22050, 16, {0, 0}), Chunk("data", Samples16)}),
       22050, 1, 16, Samples16},
      {"chunks before and after",
       Riff({Chunk("LIST", Bytes(10, 'x')), Fmt(1, 1, 22050, 16), Chunk("fact", Bytes(4, 0)),
             Chunk("data", Samples16), Chunk("cue ", Bytes(4, 0))}),
       22050, 1, 16, Samples16},
      // An odd-sized chunk is followed by one pad byte; a reader that forgot
      // it would take the pad for the next chunk's tag.
      {"odd chunk padded",
       Riff({Chunk("junk", Bytes(3, 'j')), Fmt(1, 1, 8000, 8), Chunk("data", {1, 2, 3})}),
       8000,
       1,
       8,
       {1, 2, 3}},
      {"data before fmt", Riff({Chunk("data", Samples16), Fmt(1, 1, 22050, 16)}), 22050, 1, 16,
       Samples16},
  };
  // For extensible files, bits is the stored container width: 32 for 24 valid bits, not 24.
  for (const Case& c : cases) {
    TPcmSound out;
    ASSERT_TRUE(Decode(c.file, out)) << c.name;
    EXPECT_EQ(out.sampleRate, c.rate) << c.name;
    EXPECT_EQ(out.channels, c.channels) << c.name;
    EXPECT_EQ(out.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(out.data, c.data) << c.name;
  }
}

TEST(DecodePcmWav, ForgivesWhatLiesOutsideTheChunks) {
  const Bytes good = Riff({Fmt(1, 1, 8000, 8), Chunk("data", {1, 2, 3})});
  // The pad byte of a last odd chunk is often left out by writers.
  Bytes unpadded = good;
  unpadded.pop_back();
  // The file is now one byte shorter, so the RIFF size, which is the file size minus the 8-byte
  // RIFF header, is rewritten to match.
  unpadded = With32(unpadded, 4, static_cast<uint32_t>(unpadded.size() - 8));
  // Bytes after the RIFF chunk belong to nobody.
  Bytes trailing = good;
  // Five bytes past the end that the RIFF size does not count.
  trailing.insert(trailing.end(), {9, 9, 9, 9, 9});

  for (const Bytes& file : {unpadded, trailing}) {
    TPcmSound out;
    ASSERT_TRUE(Decode(file, out));
    EXPECT_EQ(out.data, (Bytes{1, 2, 3}));
  }
}

TEST(DecodePcmWav, RefusesEverythingElse) {
  const Bytes data = Chunk("data", Samples16);
  const Bytes good = Riff({Fmt(1, 1, 22050, 16), data});
  struct Case {
    const char* name;
    Bytes file;
  };
  // The fmt body is 16 bytes. The size is set to 14 and the chunk cut to its 8-byte header plus 14
  // bytes, which drops the bits field.
  Bytes sizeTooShort = Fmt(1, 1, 22050, 16);
  sizeTooShort = With32(sizeTooShort, 4, 14);
  sizeTooShort.resize(8 + 14);
  // Each case departs once from `good`, a 16-bit mono file. Offset 4 holds the RIFF size and
  // offset 16 the fmt size. The data chunk starts at good.size() - data.size(), and its size field
  // lies 4 bytes further on.
  const Case cases[] = {
      {"empty", {}},
      {"shorter than a header", Bytes(good.begin(), good.begin() + 11)},
      {"not RIFF", WithByte(good, 0, 'X')},
      {"not WAVE", WithByte(good, 8, 'A')},
      {"RIFF size past the end", With32(good, 4, static_cast<uint32_t>(good.size() - 8 + 2))},
      {"RIFF size at the maximum", With32(good, 4, 0xFFFFFFFF)},
      {"RIFF size below its header", With32(good, 4, 2)},
      {"RIFF ends inside a chunk", With32(good, 4, static_cast<uint32_t>(good.size() - 8 - 2))},
      {"data size past the end", With32(good, good.size() - data.size() + 4, 100)},
      {"data size at the maximum", With32(good, good.size() - data.size() + 4, 0xFFFFFFFF)},
      {"fmt size at the maximum", With32(good, 16, 0xFFFFFFFF)},
      {"no fmt", Riff({data})},
      {"no data", Riff({Fmt(1, 1, 22050, 16)})},
      {"empty data", Riff({Fmt(1, 1, 22050, 16), Chunk("data", {})})},
      {"two fmt", Riff({Fmt(1, 1, 22050, 16), Fmt(1, 1, 22050, 16), data})},
      {"two data", Riff({Fmt(1, 1, 22050, 16), data, data})},
      {"fmt too short", Riff({sizeTooShort, data})},
      {"IEEE float", Riff({Fmt(3, 1, 22050, 32), data})},
      {"ADPCM", Riff({Fmt(2, 1, 22050, 16), data})},
      {"extensible float", Riff({Extensible(1, 22050, 32, 32, FloatGuid()), data})},
      {"extensible, short", Riff({FmtWithTail(0xFFFE, 1, 22050, 16, {22, 0, 16, 0}), data})},
      {"extensible, more valid bits than stored", Riff({Extensible(1, 22050, 16, 24, PcmGuid()), data})},
      {"12 bits", Riff({Fmt(1, 1, 22050, 12), data})},
      {"no channels", Riff({FmtRaw(1, 0, 22050, 0, 2, 16), data})},
      {"nine channels", Riff({Fmt(1, 9, 22050, 8), Chunk("data", Bytes(18, 0))})},
      {"zero rate", Riff({Fmt(1, 1, 0, 16), data})},
      {"absurd rate", Riff({Fmt(1, 1, 4'000'000, 16), data})},
      {"block align wrong", Riff({FmtRaw(1, 2, 22050, 22050 * 2, 2, 16), data})},
      {"byte rate wrong", Riff({FmtRaw(1, 1, 22050, 1000, 2, 16), data})},
      {"partial frame", Riff({Fmt(1, 2, 22050, 16), Chunk("data", {1, 2, 3, 4, 5, 6})})},
      {"odd chunk not padded", [] {
         Bytes junk = Chunk("junk", Bytes(3, 'j'));
         junk.pop_back();  // the pad, missing
         // Without the pad, the fmt chunk begins one byte before the place the padding rule puts
         // it.
         return Riff({junk, Fmt(1, 1, 8000, 8), Chunk("data", {1, 2})});
       }()},
      {"stray bytes at the end of RIFF", [&] {
         // Three zero bytes are counted inside the RIFF size. That is too few for an 8-byte chunk
         // header, so what is left inside the RIFF is neither a chunk nor allowed.
         Bytes file = good;
         file.insert(file.end(), {0, 0, 0});
         return With32(file, 4, static_cast<uint32_t>(file.size() - 8));
       }()},
  };
  for (const Case& c : cases) EXPECT_FALSE(Decodes(c.file)) << c.name;
}

TEST(DecodePcmWav, RefusesEveryTruncation) {
  const Bytes file =
      Riff({Chunk("LIST", Bytes(5, 'x')), Fmt(1, 2, 22050, 16), Chunk("data", Bytes(40, 3))});
  ASSERT_TRUE(Decodes(file));
  // Every proper prefix, from 0 bytes up to one short of the whole file, must be refused.
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_FALSE(Decodes(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size))))
        << size;
  }
}

TEST(DecodePcmWav, DamagedHeadersNeverReadOutOfBounds) {
  // A fixed set of random damages to the headers: whatever is accepted must
  // describe samples that lie inside the file. The sanitizer does the rest.
  const Bytes file = Riff({Chunk("LIST", Bytes(7, 'x')), Extensible(2, 44100, 16, 16, PcmGuid()),
                           Chunk("data", Bytes(64, 5))});
  std::mt19937 rng(12345);
  const std::size_t headerBytes = file.size() - 64;
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = file;
    // One to four random header bytes are overwritten; the 64 data bytes at the end are never
    // touched.
    const int hits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < hits; ++i) damaged[rng() % headerBytes] = static_cast<uint8_t>(rng());
    TPcmSound out;
    if (!Decode(damaged, out)) continue;
    // Bytes per frame, from what was accepted. The assertion keeps a zero frame from reaching the
    // modulo below.
    const std::size_t frame = static_cast<std::size_t>(out.channels * out.bitsPerSample / 8);
    ASSERT_GT(frame, 0u);
    EXPECT_EQ(out.data.size() % frame, 0u);
    // Accepted data can never be longer than the file it came from.
    EXPECT_LE(out.data.size(), damaged.size());
  }
}

class LoadPcmWavTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: two runs of the tests at once, on one machine,
    // would otherwise write and delete each other's files.
    _folder = std::filesystem::path(testing::TempDir()) /
              ("wav-" + std::to_string(getpid()) + "-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(_folder);
  }
  void TearDown() override { std::filesystem::remove_all(_folder); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = _folder / name;
    // The stream is a temporary that is closed at the end of this statement, so the bytes are on
    // disk before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::filesystem::path _folder;
};

TEST_F(LoadPcmWavTest, ReadsAFileAndRefusesWhatIsNotOne) {
  TPcmSound out;
  const std::string good =
      Write("good.wav", Riff({Fmt(1, 1, 22050, 16), Chunk("data", Samples16)}));
  ASSERT_TRUE(LoadPcmWav(good, out));
  EXPECT_EQ(out.data, Samples16);

  EXPECT_FALSE(LoadPcmWav((_folder / "missing.wav").string(), out));
  EXPECT_FALSE(LoadPcmWav(_folder.string(), out)) << "a folder";
  EXPECT_FALSE(LoadPcmWav(Write("empty.wav", {}), out));
  EXPECT_FALSE(LoadPcmWav(Write("text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}), out));
}

TEST_F(LoadPcmWavTest, RefusesAFileOverTheSizeCap) {
  // A well-formed file whose data chunk alone passes 64 MiB; the rest of the
  // file is a hole, so this costs no disk.
  const uint32_t dataBytes = 64u * 1024 * 1024 + 2;
  // The head starts with an empty data chunk. Then the RIFF size and the data size are both
  // rewritten to claim 64 MiB + 2 bytes of samples.
  Bytes head = Riff({Fmt(1, 1, 22050, 16), Chunk("data", {})});
  head = With32(head, 4, static_cast<uint32_t>(head.size() - 8 + dataBytes));
  // With no body, the data chunk's size is the last four bytes of the head.
  head = With32(head, head.size() - 4, dataBytes);
  const std::string path = Write("huge.wav", head);
  // Growing the file to the size it claims makes it well-formed, so only the size cap can be the
  // reason it is refused.
  std::filesystem::resize_file(path, head.size() + dataBytes);

  TPcmSound out;
  EXPECT_FALSE(LoadPcmWav(path, out));
}
