#pragma once

// Small PNG files made on the spot, so the picture tests need no resources:
// any colour type and bit depth, encoded to bytes that a test can then cut
// short or corrupt before writing them out.

#include <cstdint>
#include <string>
#include <vector>

struct TPngSpec {
  int width = 1;
  int height = 1;
  int colorType = 6;  // PNG_COLOR_TYPE_RGBA
  int depth = 8;
  bool interlaced = false;
  std::vector<uint8_t> rows;          // packed rows exactly as the format stores them
  std::vector<uint8_t> palette;       // r, g, b triples
  std::vector<uint8_t> transparency;  // tRNS: palette alphas, or a grey/RGB key (16-bit samples)
};

std::vector<uint8_t> EncodePng(const TPngSpec& spec);
// An 8-bit RGBA picture of 0xRRGGBBAA pixels, row by row.
std::vector<uint8_t> EncodeRgba(int width, int height, const std::vector<uint32_t>& pixels);
// An 8-bit RGB picture of 0xRRGGBB pixels, row by row.
std::vector<uint8_t> EncodeRgb(int width, int height, const std::vector<uint32_t>& pixels);

// Rewrites the IHDR's width and height (and its CRC) of an encoded picture.
void PatchSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);

// A folder of its own for one test case, removed with everything in it afterwards.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  std::string Path(const std::string& name) const;
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string _dir;
};
