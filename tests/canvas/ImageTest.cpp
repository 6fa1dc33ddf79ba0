/*
 * Checks TImage loading from PNG files written for each case: every colour type and depth comes
 * out as premultiplied RGBA, interlacing changes nothing, flags choose masking and filtering,
 * LoadAnim cuts frames from a grid of cells, and damaged or oversized files are refused by both
 * loaders. A last test saves a canvas with SavePng and loads it back. Expected pixels are written
 * as straight 0xRRGGBBAA and passed through Premultiply so that they compare in the form a loaded
 * frame holds.
 */
#include "Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include "Canvas.h"
#include "CanvasHelpers.h"
#include "PngFixtures.h"
#include "PngWriter.h"

namespace {

// Straight 0xRRGGBBAA as the premultiplied pixel a frame holds.
uint32_t Stored(uint32_t rgba) {
  // Unpacks red, green, blue and alpha from the high byte down, then premultiplies.
  return Premultiply(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
}

std::vector<uint32_t> FramePixels(const TImage& image, int frame) {
  const TArt art = image.Art(frame);
  // Copies width·height pixels of the frame's art; for LoadAnim frames this is one cell, 2 by 2
  // below, so 4 pixels.
  return std::vector<uint32_t>(art.pixels.get(), art.pixels.get() + art.width * art.height);
}

std::vector<uint32_t> StoredAll(const std::vector<uint32_t>& rgba) {
  std::vector<uint32_t> out;
  for (uint32_t p : rgba) out.push_back(Stored(p));
  return out;
}

// A picture of 16 by 16 pixels with a little of everything in it.
std::vector<uint8_t> Sample() {
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 256; ++i) pixels.push_back(uint32_t(i) * 0x01030507u | 0xFFu);
  // The untouched sample must load, so each refused case below fails only because of the damage
  // done to it.
  return EncodeRgba(16, 16, pixels);
}

}  // namespace

// With flags -1, a picture with no alpha information has exact black made transparent, while
// 0x000001 stays opaque. Once the picture has an alpha channel, a transparent key or palette
// transparency, black stays opaque. The key 77 makes grey 77 transparent. Palette index 1 takes
// the entry 250, 10, 20, and the transparency list gives it alpha 100. A 16-bit sample keeps its
// high byte: 0x12, 0xAB, 0xFF.
TEST(TImageLoad, EveryColourTypeAndDepthComesOutAsPremultipliedRgba) {
  struct Case {
    TPngSpec spec;
    int flags;
    std::vector<uint32_t> expected;  // straight 0xRRGGBBAA
    const char* what;
  };
  const Case cases[] = {
      {{2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {10, 20, 30, 255, 200, 100, 50, 128}, {}, {}},
       -1,
       {0x0A141EFF, 0xC8643280},
       "RGBA"},
      {{2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {0, 0, 0, 255, 0, 0, 1, 255}, {}, {}},
       -1,
       {0x000000FF, 0x000001FF},
       "black in a picture with alpha stays"},
      {{3, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 0, 0, 0, 0, 0, 1}, {}, {}},
       -1,
       {0x0A141EFF, 0x00000000, 0x000001FF},
       "RGB, masked: exact black only is transparent"},
      {{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 0, 0, 0}, {}, {}},
       0,
       {0x0A141EFF, 0x000000FF},
       "RGB, not masked"},
      {{2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {77, 0}, {}, {}},
       -1,
       {0x4D4D4DFF, 0x00000000},
       "grey"},
      {{8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}, {}, {}},
       TImage::FilteredImage,
       {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF,
        0x000000FF},
       "one-bit grey"},
      {{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {77, 128, 0, 255}, {}, {}},
       -1,
       {0x4D4D4D80, 0x000000FF},
       "grey and alpha"},
      {{2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {77, 0}, {}, {77}},
       -1,
       {0x4D4D4D00, 0x000000FF},
       "grey with a transparent key has alpha: black stays"},
      {{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {0, 0, 0, 250, 10, 20}, {}},
       -1,
       {0xFA0A14FF, 0x00000000},
       "palette"},
      {{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {0, 0, 0, 250, 10, 20}, {255, 100}},
       -1,
       {0xFA0A1464, 0x000000FF},
       "palette with transparency"},
      {{1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}, {}, {}},
       -1,
       {0x12ABFFFF},
       "16-bit RGB"},
  };
  // One folder for every case; each case overwrites picture.png.
  TTempDir files;
  for (const Case& c : cases) {
    const auto image = TImage::Load(files.Write("picture.png", EncodePng(c.spec)), c.flags);
    ASSERT_TRUE(image) << c.what;
    EXPECT_EQ(image->Width(), c.spec.width) << c.what;
    EXPECT_EQ(image->Height(), c.spec.height) << c.what;
    EXPECT_EQ(image->Frames(), 1) << c.what;
    EXPECT_EQ(FramePixels(*image, 0), StoredAll(c.expected)) << c.what;
  }
}

// A 9 by 7 picture is not a multiple of the 8 by 8 interlace block, so the interlace passes are
// left partly filled.
TEST(TImageLoad, InterlacedPicturesDecodeAsTheirPlainTwins) {
  TPngSpec spec{9, 7, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
  for (int i = 0; i < 9 * 7 * 4; ++i) spec.rows.push_back(uint8_t(i * 29));
  TTempDir files;
  const auto plain = TImage::Load(files.Write("plain.png", EncodePng(spec)), -1);
  spec.interlaced = true;
  const auto interlaced = TImage::Load(files.Write("interlaced.png", EncodePng(spec)), -1);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(FramePixels(*interlaced, 0), FramePixels(*plain, 0));
}

TEST(TImageLoad, FlagsChooseFiltering) {
  TTempDir files;
  const std::string path = files.Write("p.png", EncodeRgb(1, 1, {0x102030}));
  // Flags -1 set filtering on the image and on each frame's art alike, while 0 clears it.
  EXPECT_TRUE(TImage::Load(path, -1)->Filtered());
  EXPECT_TRUE(TImage::Load(path, -1)->Art(0).filtered);
  EXPECT_FALSE(TImage::Load(path, 0)->Filtered());
}

TEST(TImageLoadAnim, CutsCellsRowByRowFromTheTopLeft) {
  // Three columns and two rows of 2 by 2 cells, cell k coloured (k, 10k, 0), and
  // one more column and row of stray pixels that make no whole cell.
  const int width = 7, height = 5;
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int k = (y / 2) * 3 + x / 2;
      pixels.push_back(x >= 6 || y >= 4 ? 0xFFFFFFFF
                                        : (uint32_t(k) << 24) | (uint32_t(10 * k) << 16) | 0xFF);
    }
  TTempDir files;
  const std::string path = files.Write("strip.png", EncodeRgba(width, height, pixels));

  // Arguments are the cell width and height, the first cell and the count. 7 by 5 pixels hold 3·2
  // = 6 whole cells; the stray column and row are dropped, and Width and Height report the cell
  // size.
  const auto all = TImage::LoadAnim(path, 2, 2, 0, 6, -1);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->Width(), 2);
  EXPECT_EQ(all->Height(), 2);
  ASSERT_EQ(all->Frames(), 6);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(
        FramePixels(*all, k),
        std::vector<uint32_t>(4, Stored((uint32_t(k) << 24) | (uint32_t(10 * k) << 16) | 0xFF)))
        << "frame " << k;

  // Cells 2, 3 and 4: frame 0 is cell 2 and frame 2 is cell 4.
  const auto some = TImage::LoadAnim(path, 2, 2, 2, 3, -1);
  ASSERT_TRUE(some);
  ASSERT_EQ(some->Frames(), 3);
  EXPECT_EQ(FramePixels(*some, 0), FramePixels(*all, 2));
  EXPECT_EQ(FramePixels(*some, 2), FramePixels(*all, 4));

  struct Refused {
    int cellWidth, cellHeight, first, count;
    const char* what;
  };
  // Starting at 4, a count of 3 would need cell 6 while the last cell is 5; an 8-wide cell cannot
  // fit a 7-wide picture.
  for (const Refused& r :
       {Refused{2, 2, 0, 7, "more cells than the picture holds"},
        Refused{2, 2, 4, 3, "running past the last cell"},
        Refused{8, 2, 0, 1, "cells wider than the picture"},
        Refused{2, 2, -1, 2, "a negative first cell"}, Refused{2, 2, 0, 0, "no cells"},
        Refused{0, 2, 0, 1, "cells of no width"}})
    EXPECT_FALSE(TImage::LoadAnim(path, r.cellWidth, r.cellHeight, r.first, r.count, -1)) << r.what;
}

TEST(TImageLoadAnim, AFrameIsSampledOnlyFromItsOwnCell) {
  // Red and blue cells side by side: a stretched red frame shows no blue at its edge.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? 0xFF0000FF : 0x0000FFFF);
  TTempDir files;
  const auto strip =
      TImage::LoadAnim(files.Write("strip.png", EncodeRgba(8, 4, pixels)), 4, 4, 0, 2, -1);
  ASSERT_TRUE(strip);
  TCanvas canvas(20, 20);
  canvas.DrawArt(strip->Art(0), 0.3f, 0.6f, 13.7f, 11.1f, TPaint{});
  // Only columns 0 to 12 and rows 1 to 10 are checked, pixels whose centres lie inside the draw
  // spanning 0.3 to 14 and 0.6 to 11.7. Partial edge coverage is left out, so any blue seen here
  // would have to come from sampling beyond the red cell.
  for (int y = 1; y < 11; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(canvas.PixelAt(x, y), Rgb(255, 0, 0)) << x << ", " << y;
}

TEST(TImageLoad, MalformedTruncatedAndAbsurdPicturesAreRefused) {
  const std::vector<uint8_t> good = Sample();
  const auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  // Toggles one bit of one byte and leaves the length unchanged.
  const auto flipped = [&](size_t at) {
    std::vector<uint8_t> bytes = good;
    bytes[at] ^= 0x40;
    return bytes;
  };
  // PatchSize rewrites only the declared width and height; the stored image data stays that of a
  // 16 by 16 picture.
  const auto resized = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> bytes = good;
    PatchSize(bytes, w, h);
    return bytes;
  };
  std::vector<uint8_t> garbage(300);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 71 + 3);
  const auto grey = [](int w, int h) {
    return EncodePng(
        {w, h, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(size_t(w) * h, 9), {}, {}});
  };

  struct Case {
    std::vector<uint8_t> bytes;
    const char* what;
  };
  // 33 bytes are the 8-byte signature plus the 25-byte header chunk, and offset 30 lies in that
  // chunk's checksum, bytes 29 to 32. The end chunk is the last 12 bytes.
  const Case cases[] = {
      {{}, "empty"},
      {garbage, "not a PNG"},
      {cut(8), "the signature alone"},
      {cut(33), "cut after the header"},
      {cut(good.size() / 2), "cut inside the image data"},
      {cut(good.size() - 12), "cut before the end chunk"},
      {cut(good.size() - 1), "one byte short"},
      {flipped(30), "a damaged header checksum"},
      {flipped(good.size() / 2), "damaged image data"},
      {resized(16, 17), "more rows declared than stored"},
      {resized(0, 0), "no size"},
      {resized(100000, 100000), "an absurd size"},
      {resized(0x7FFFFFFF, 1), "the largest width PNG allows"},
      {grey(TImage::MaxSide + 1, 1), "too wide"},
      {grey(1, TImage::MaxSide + 1), "too tall"},
  };
  TTempDir files;
  // A file that does not exist is refused like a broken one.
  EXPECT_FALSE(TImage::Load(files.Path("missing.png"), -1)) << "missing";
  ASSERT_TRUE(TImage::Load(files.Write("good.png", good), -1)) << "the untouched sample loads";
  // Every damaged file must be refused by Load and by LoadAnim alike.
  for (const Case& c : cases) {
    const std::string path = files.Write("bad.png", c.bytes);
    EXPECT_FALSE(TImage::Load(path, -1)) << c.what;
    EXPECT_FALSE(TImage::LoadAnim(path, 1, 1, 0, 1, -1)) << c.what;
  }
  // MaxSide itself loads and MaxSide + 1 is refused, which pins the limit exactly.
  const auto widest = TImage::Load(files.Write("widest.png", grey(TImage::MaxSide, 1)), -1);
  ASSERT_TRUE(widest) << "the largest size allowed loads";
  EXPECT_EQ(widest->Width(), TImage::MaxSide);
}

// Three fills, the last one half blended over the other two, give varied pixels, and the second
// fill is pure black. Loading with flags 0 keeps that black opaque, as the unmasked RGB case
// shows, so each loaded pixel must equal the canvas pixel with alpha 0xFF added.
TEST(SavePng, WritesTheCanvasAsAPictureThatLoadsBackTheSame) {
  TCanvas canvas(31, 17);
  canvas.Clear(Rgb(25, 50, 100));
  canvas.FillRect(3, 4, 10, 5, TPaint{255, 128, 0, 1.0f, TCanvas::AlphaBlend});
  canvas.FillRect(20, 2, 5, 12, TPaint{0, 0, 0, 1.0f, TCanvas::AlphaBlend});
  canvas.FillRect(8, 6, 14, 9, TPaint{200, 10, 90, 0.5f, TCanvas::AlphaBlend});
  TTempDir files;
  const std::string path = files.Path("shot.png");
  ASSERT_TRUE(SavePng(canvas, path));
  const auto shot = TImage::Load(path, 0);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), 31);
  ASSERT_EQ(shot->Height(), 17);
  const TArt art = shot->Art(0);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x)
      ASSERT_EQ(art.pixels[y * 31 + x], 0xFF000000u | canvas.PixelAt(x, y)) << x << ", " << y;

  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(SavePng(canvas, files.Path("no/such/folder/shot.png")));
}
