// A font file can be small and well formed and still ask for glyphs of
// thousands of pixels at the game's size: the fuzzer found mutated fonts that
// took minutes and gigabytes to load. Such glyphs are left out as characters
// the font cannot render; the font's other glyphs load as before.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImageFont.h"
#include "TinyTrueType.h"

namespace {

using namespace tiny_ttf;

class OversizedGlyphs : public ::testing::Test {
 protected:
  ~OversizedGlyphs() override { std::filesystem::remove(path); }

  void Write(const Bytes& font) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(font.data()),
              static_cast<std::streamsize>(font.size()));
  }

  std::string path = (std::filesystem::temp_directory_path() /
                      ("varnotel-glyphs-" + std::to_string(getpid()) + ".ttf"))
                         .string();
};

TEST_F(OversizedGlyphs, AreLeftOutAndTheRestOfTheFontLoads) {
  // At 32 pixels and 1000 units an em: '0' is 16 pixels high, '2' three and a
  // half ems (112 pixels), '1' eight ems and '3' eight ems wide.
  Write(Build({Box(0, 0, 400, 700), Box(0, 0, 300, 500), Box(0, 0, 800, 8000),
               Box(0, 0, 3500, 3500), Box(0, 0, 8000, 300)},
              {{'0', 1}, {'1', 2}, {'2', 3}, {'3', 4}}, 1000));
  for (int style : {TImageFont::SmoothFont, 0}) {
    SCOPED_TRACE(style ? "smoothed" : "hard");
    const auto font = TImageFont::Load(path, 32, style);
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->Glyph('0'));
    EXPECT_NEAR(font->Glyph('0')->height, 16, 1);
    ASSERT_TRUE(font->Glyph('2'));
    EXPECT_NEAR(font->Glyph('2')->height, 112, 1);
    EXPECT_FALSE(font->Glyph('1')) << "too tall";
    EXPECT_FALSE(font->Glyph('3')) << "too wide";
  }
}

TEST_F(OversizedGlyphs, AFontOfNothingElseIsNoFont) {
  std::map<int, int> everyCharacter;
  for (int code = 32; code <= 126; ++code) everyCharacter[code] = 1;
  Write(Build({Box(0, 0, 400, 700), Box(0, 0, 6000, 6000)}, everyCharacter, 1000));
  EXPECT_FALSE(TImageFont::Load(path, 32, TImageFont::SmoothFont));
}

}  // namespace
