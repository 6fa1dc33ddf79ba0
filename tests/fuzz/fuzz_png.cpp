// The picture loader on any bytes: the game's two loads (the tile strip cut
// into 16 cells of 64, the meter picture whole) and a cut into cells of a size
// the input chooses, then every frame drawn, stretched and tinted, on a small
// canvas in both blend modes. libpng refuses a chunk whose checksum is wrong
// before looking inside it, so most inputs have their checksums made right
// first: the mutations then reach the chunks' contents.

#include <zlib.h>

#include <cstring>
#include <vector>

#include "Canvas.h"
#include "FuzzFile.h"
#include "Image.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void FixChecksums(std::vector<uint8_t>& png) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint64_t length = Be32(&png[at]);
    if (length > png.size() - at - 12) return;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(length + 4)));
    uint8_t* out = &png[at + 8 + length];
    out[0] = uint8_t(crc >> 24), out[1] = uint8_t(crc >> 16), out[2] = uint8_t(crc >> 8),
    out[3] = uint8_t(crc);
    at += 12 + length;
  }
}

// Reads every pixel of every frame (so that a frame shorter than it says is
// caught) and draws the first few.
void Exercise(const TImage& image) {
  FUZZ_CHECK(image.Width() > 0 && image.Height() > 0 && image.Frames() > 0);
  static TCanvas canvas(96, 80);
  uint32_t sum = 0;
  for (int frame = 0; frame < image.Frames(); ++frame) {
    const TArt art = image.Art(frame);
    FUZZ_CHECK(art.width == image.Width() && art.height == image.Height() && art.pixels);
    for (int i = 0; i < art.width * art.height; ++i) sum += art.pixels[i];
    if (frame >= 4) continue;
    canvas.DrawArt(art, -3.5f, 2.25f, art.width * 0.84375f, art.height * 0.84375f,
                   TPaint{120, 90, 40, 1.0f, TCanvas::MaskBlend});
    canvas.DrawArt(art, 10.0f, 7.0f, 61.0f, 9.0f, TPaint{0, 192, 0, 0.6f, TCanvas::AlphaBlend});
  }
  // Keeps the sum, so the reads are not optimised away.
  canvas.FillRect(0, 0, 1, 1, TPaint{int(sum & 0xFF), 0, 0, 1.0f, TCanvas::AlphaBlend});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  // One input in eight keeps its checksums as they are.
  if (size % 8 != 0) FixChecksums(bytes);
  const std::string& path = WriteScratch(".png", bytes.data(), bytes.size());

  if (auto strip = TImage::LoadAnim(path, 64, 64, 0, 16, -1)) {
    FUZZ_CHECK(strip->Frames() == 16 && strip->Width() == 64 && strip->Height() == 64);
    Exercise(*strip);
  }
  if (auto whole = TImage::Load(path, -1)) {
    FUZZ_CHECK(whole->Frames() == 1);
    Exercise(*whole);
  }
  const int cellWidth = 1 + static_cast<int>(size % 37),
            cellHeight = 1 + static_cast<int>(size % 23);
  const int first = static_cast<int>(size % 5), count = 1 + static_cast<int>(size % 7);
  if (auto cells = TImage::LoadAnim(path, cellWidth, cellHeight, first, count, int(size % 4))) {
    FUZZ_CHECK(cells->Frames() == count && cells->Width() == cellWidth &&
               cells->Height() == cellHeight);
    Exercise(*cells);
  }
  return 0;
}
