/*
 * Builds PNG bytes in memory through libpng for the picture tests, and gives each test a scratch
 * folder to write them into. EncodePng checks that the packed rows fit the declared size and
 * depth, points libpng at a copy of them, and collects the output through Append. EncodeRgba and
 * EncodeRgb only unpack 32-bit pixels into such rows. PatchSize then edits an already encoded
 * header in place, so a test can declare a size that the rows do not match. TTempDir names its
 * folder after the process and the running test, and removes it with everything in it when
 * destroyed.
 */
#include "PngFixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// The io pointer is the output vector given to png_set_write_fn, so each piece of encoded bytes is
// appended in the order libpng writes it.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// The output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}
// The fixtures are always well formed; a failure here is a broken test.
[[noreturn]] void Fail(png_structp, png_const_charp message) {
  std::fprintf(stderr, "cannot encode a fixture picture: %s\n", message);
  // A libpng error handler must not return to the library, hence [[noreturn]] and abort.
  std::abort();
}

int BitsPerPixel(const TPngSpec& s) {
  // Channels per pixel, indexed by PNG colour type: 0 grey, 2 RGB, 3 palette index, 4 grey and
  // alpha, 6 RGBA; the zeros fill numbers that are no colour type. Times the depth, RGB at depth 8
  // gives 24 bits.
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  return channels[s.colorType] * s.depth;
}

// PNG chunk fields are big-endian.
uint32_t Be32(const uint8_t* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

}  // namespace

std::vector<uint8_t> EncodePng(const TPngSpec& spec) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Only whole triples become palette entries; one or two trailing bytes are dropped.
  for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 key{};
  if (!spec.transparency.empty()) {
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()),
                   nullptr);
    } else {
      // Grey and RGB pictures take a single key colour: the first byte serves as both the grey
      // level and the red, and the next two, when present, are green and blue.
      key.gray = key.red = spec.transparency[0];
      if (spec.transparency.size() >= 3)
        key.green = spec.transparency[1], key.blue = spec.transparency[2];
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  // Rows are padded to whole bytes: a palette picture 3 wide at depth 4 needs 12 bits, so (12 + 7)
  // / 8 = 2 bytes a row.
  const size_t rowBytes = (size_t(spec.width) * BitsPerPixel(spec) + 7) / 8;
  if (spec.rows.size() != rowBytes * spec.height) throw std::invalid_argument("row bytes");
  std::vector<png_bytep> rows(spec.height);
  // png_write_image takes non-const row pointers, so they point into this copy rather than into
  // spec.
  std::vector<uint8_t> data = spec.rows;
  for (int y = 0; y < spec.height; ++y) rows[y] = &data[y * rowBytes];
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> EncodeRgba(int width, int height, const std::vector<uint32_t>& pixels) {
  TPngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
  for (uint32_t p : pixels)
    for (int shift : {24, 16, 8, 0}) spec.rows.push_back(uint8_t(p >> shift));
  return EncodePng(spec);
}

std::vector<uint8_t> EncodeRgb(int width, int height, const std::vector<uint32_t>& pixels) {
  TPngSpec spec{width, height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
  for (uint32_t p : pixels)
    for (int shift : {16, 8, 0}) spec.rows.push_back(uint8_t(p >> shift));
  return EncodePng(spec);
}

void PatchSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
  // Signature (8), then the IHDR chunk: length (4), type (4), 13 bytes of data, CRC.
  ASSERT_GE(png.size(), 33u);
  // An ASSERT here only returns from this function. The check confirms that the first chunk's
  // length field is 13, so the offsets below land on IHDR's width (16), height (20) and CRC (29).
  ASSERT_EQ(Be32(&png[8]), 13u);
  PutBe32(&png[16], width);
  PutBe32(&png[20], height);
  // The CRC covers the chunk type and data, the 17 bytes from 12 to 28, so it is recomputed to
  // match the new width and height.
  PutBe32(&png[29], static_cast<uint32_t>(crc32(0, &png[12], 17)));
}

TTempDir::TTempDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "varnotel-canvas-" + std::to_string(getpid());
  // Parameterized test names contain '/', which is replaced below so the name stays a single path
  // component.
  if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
  for (char& c : name)
    if (c == '/') c = '_';
  _dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::create_directories(_dir);
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // Errors are swallowed so that removal never throws from the destructor.
  std::filesystem::remove_all(_dir, ignored);
}

std::string TTempDir::Path(const std::string& name) const { return _dir + "/" + name; }

std::string TTempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = Path(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}
