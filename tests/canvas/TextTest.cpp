/*
 * Checks text drawing through the graphics functions on a headless platform. It covers the
 * built-in 8 by 16 font against its own bit table, UTF-8 decoding with a Latin-1 fallback, scaling
 * about the origin, TrueType fonts at a size and style, fonts released while their text is still
 * held back, and files or sizes that must not load. The fixture opens an 800 by 600 window in
 * SetUp and resets the image font in TearDown, so each test starts from the built-in font. Its
 * helpers read pixels from CurrentCanvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "BuiltinFont.h"
#include "Canvas.h"
#include "CanvasHelpers.h"
#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "ImageFont.h"
#include "PngFixtures.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  // The platform and files members are constructed before SetUp runs, so the headless scope is in
  // place when graphics open.
  void SetUp() override { ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, 0)); }
  void TearDown() override { SetImageFont(nullptr); }

  // Every pixel of the built-in glyph's 8 by 16 cell at (x, y): the colour where
  // the table has a bit, the untouched black elsewhere. `block` pixels a bit.
  void ExpectBuiltinGlyph(uint8_t code, int x, int y, uint32_t colour, int block = 1) {
    for (int row = 0; row < 16 * block; ++row)
      for (int col = 0; col < 8 * block; ++col) {
        // The cell is scaled by block, so each table bit covers block by block pixels: with block
        // 2, column 5 reads bit 5 / 2 = 2, the mask 0x20 of that row.
        const bool ink = BuiltinFont8x16[code][row / block] & (0x80 >> (col / block));
        ASSERT_EQ(CurrentCanvas().PixelAt(x + col, y + row), ink ? colour : 0u)
            << "glyph " << int(code) << " at " << col << ", " << row;
      }
  }

  // The smallest box around every pixel that is not black.
  struct TInk {
    // These starting values leave left greater than right when the canvas is all black, with
    // pixels at 0.
    int left = 800, top = 600, right = -1, bottom = -1, pixels = 0;
  };
  TInk Ink() {
    TInk ink;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (CurrentCanvas().PixelAt(x, y) != 0) {
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
          ink.pixels += 1;
        }
    return ink;
  }

  std::vector<uint32_t> Snapshot() {
    const TCanvas& c = CurrentCanvas();
    return std::vector<uint32_t>(c.Pixels(), c.Pixels() + c.Width() * c.Height());
  }

  THeadlessScope platform;
  TTempDir files;
};

}  // namespace

TEST_F(TextTest, TheBuiltInFontDrawsItsTableInTheColourWithTheTopLeftAtThePoint) {
  // Guards against a table without ink for 'A', which would let the glyph checks below pass on an
  // empty cell.
  ASSERT_NE(BuiltinFont8x16[uint8_t{'A'}][8], 0) << "the table has no ink for A";
  SetOrigin(32, 32);
  SetColor(10, 200, 30);
  DrawText("AB", 100, 50);
  // The origin shifts the point, so 100, 50 lands at 132, 82; B follows 8 pixels on, at 140.
  ExpectBuiltinGlyph('A', 132, 82, Rgb(10, 200, 30));
  ExpectBuiltinGlyph('B', 140, 82, Rgb(10, 200, 30));
  // Each character of the built-in font advances 8 pixels, so three of them give 24.
  EXPECT_EQ(TextWidth("abc"), 24);
  EXPECT_EQ(TextHeight("abc"), 16);
}

TEST_F(TextTest, TextIsUtf8AndCharactersTheFontLacksAreSkipped) {
  SetColor(255, 255, 255);
  // The two bytes decode to code 0xE9, which the font has.
  DrawText("\xC3\xA9", 10, 10);  // é in UTF-8
  DrawText(
      "A\xE2\x82\xAC"
      "B",
      10, 40);               // A, the euro sign (not Latin-1), B
  // 0xE9 alone is no valid UTF-8 sequence, so it is taken as the Latin-1 character of that value.
  DrawText("\xE9", 10, 70);  // a lone Latin-1 byte stands for itself
  ExpectBuiltinGlyph(0xE9, 10, 10, Rgb(255, 255, 255));
  ExpectBuiltinGlyph('A', 10, 40, Rgb(255, 255, 255));
  ExpectBuiltinGlyph('B', 18, 40, Rgb(255, 255, 255));
  ExpectBuiltinGlyph(0xE9, 10, 70, Rgb(255, 255, 255));
  // The euro sign is skipped without taking width: only A and B count, 2 times 8 = 16.
  EXPECT_EQ(TextWidth("A\xE2\x82\xAC"
                      "B"),
            16);
}

namespace {

// A built-in glyph's rows as the font draws them, one bit a pixel, the
// leftmost the most significant.
std::array<uint8_t, 16> InkRows(uint32_t code) {
  const TImageFont::TGlyph* glyph = TImageFont::Builtin()->Glyph(code);
  std::array<uint8_t, 16> rows{};
  // A missing glyph or one without pixels reads as all-empty rows.
  if (!glyph || !glyph->pixels) return rows;
  for (int y = 0; y < glyph->height && y < 16; ++y)
    for (int x = 0; x < glyph->width && x < 8; ++x)
      if (glyph->pixels[y * glyph->width + x] != 0) rows[y] |= uint8_t(0x80 >> x);
  return rows;
}

}  // namespace

TEST(BuiltinFont, AnAccentedLetterIsItsPlainLetterWithMarksAddedAboveOrBelow) {
  // Known from the letters themselves, not from the font's own tables: é is
  // an e with a mark above it, ç a c with a mark below.
  struct Case {
    uint32_t accented;
    char plain;
    bool above;
  };
  const Case cases[] = {{0xE9, 'e', true}, {0xE8, 'e', true}, {0xEA, 'e', true},
                        {0xFC, 'u', true}, {0xF1, 'n', true}, {0xF6, 'o', true},
                        {0xE4, 'a', true}, {0xE7, 'c', false}};
  for (const Case& c : cases) {
    // The plain letter's first and last rows of ink mark its body. Inside the body the accented
    // letter must match it row for row; on the mark's side at least one row must have ink; on the
    // other side every row must be empty.
    const std::array<uint8_t, 16> accented = InkRows(c.accented), plain = InkRows(c.plain);
    int top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y)
      if (plain[y] != 0) top = std::min(top, y), bottom = y;
    ASSERT_LE(top, bottom) << c.plain << " has no ink";
    bool marked = false;
    for (int y = 0; y < 16; ++y) {
      const bool body = y >= top && y <= bottom;
      const bool markSide = c.above ? y < top : y > bottom;
      if (body) {
        EXPECT_EQ(accented[y], plain[y]) << "code " << c.accented << ", row " << y;
      } else if (markSide) {
        marked = marked || accented[y] != 0;
      } else {
        EXPECT_EQ(accented[y], 0) << "code " << c.accented << ", row " << y;
      }
    }
    EXPECT_TRUE(marked) << "code " << c.accented << " has no mark";
  }
}

TEST_F(TextTest, TextScalesAboutItsTopLeftPoint) {
  // Under the mask, bilinear sampling of a doubled glyph gives exact 2 by 2 blocks.
  SetOrigin(5, 5);
  SetScale(2, 2);
  // Per the test's own comment, this blend draws under the mask, where bilinear sampling of a
  // doubled glyph gives whole 2 by 2 blocks.
  SetBlend(1);
  SetColor(200, 0, 200);
  DrawText("AB", 100, 50);
  // Both the point and the glyph scale about the origin: 100, 50 plus origin 5 gives 105, 55. B's
  // advance doubles to 16, so B starts at 121.
  ExpectBuiltinGlyph('A', 105, 55, Rgb(200, 0, 200), 2);
  ExpectBuiltinGlyph('B', 121, 55, Rgb(200, 0, 200), 2);
}

TEST_F(TextTest, TrueTypeTextSitsOnItsBaselineInTheSetColour) {
  // The smoothed style first, then style 0, which must draw hard edges.
  for (int style : {TImageFont::SmoothFont, 0}) {
    Cls();
    auto font = TImageFont::Load(VARNOTEL_TEST_FONT, 32, style);
    ASSERT_TRUE(font);
    SetImageFont(font);
    SetColor(255, 0, 0);
    DrawText("H", 100, 100);
    const TInk ink = Ink();
    ASSERT_GT(ink.pixels, 100) << style;
    EXPECT_GE(ink.top, 100) << "nothing above the line's top";
    // The text's point is the line's top, so the baseline lies the ascender below it and the last
    // row of ink is 100 + ascender - 1.
    EXPECT_EQ(ink.bottom, 100 + font->Ascender() - 1) << "the H stands on the baseline";
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.left, 105);
    int full = 0, partial = 0;
    for (int y = ink.top; y <= ink.bottom; ++y)
      for (int x = ink.left; x <= ink.right; ++x) {
        const uint32_t p = CurrentCanvas().PixelAt(x, y);
        // Edge pixels are allowed only to be weaker red; any green or blue means the blend mixed
        // in the wrong channels.
        ASSERT_EQ(p & 0x00FFFF, 0u) << "only the red of the colour";
        full += p == Rgb(255, 0, 0);
        partial += p != 0 && p != Rgb(255, 0, 0);
      }
    EXPECT_GT(full, 50);
    if (style == TImageFont::SmoothFont)
      EXPECT_GT(partial, 0) << "smoothed edges";
    else
      EXPECT_EQ(partial, 0) << "hard edges";
    EXPECT_GT(TextWidth("H"), 15);
    EXPECT_EQ(TextWidth("HH"), 2 * TextWidth("H"));
    EXPECT_EQ(TextHeight("H"), font->LineHeight());
  }
}

TEST_F(TextTest, AFontLacksWhatItCannotDrawAndNoFontIsTheBuiltInOne) {
  auto font = TImageFont::Load(VARNOTEL_TEST_FONT, 32, TImageFont::SmoothFont);
  ASSERT_TRUE(font);
  SetImageFont(font);
  SetColor(255, 255, 255);
  DrawText("H", 100, 100);
  const auto plain = Snapshot();
  Cls();
  // The three bytes decode to one character the font lacks, so the picture must equal the H drawn
  // alone.
  DrawText("H\xE4\xB8\xAD", 100, 100);  // a CJK character after the H
  EXPECT_EQ(Snapshot(), plain);

  SetImageFont(nullptr);
  // With no image font set, text measures with the built-in font's 8-pixel advance.
  EXPECT_EQ(TextWidth("ab"), 16);
  Cls();
  DrawText("A", 0, 0);
  ExpectBuiltinGlyph('A', 0, 0, Rgb(255, 255, 255));
}

TEST_F(TextTest, TextInAFontLetGoOfBeforeTheFrameIsDrawnIsDrawnAllTheSame) {
  SetColor(255, 255, 255);
  SetImageFont(TImageFont::Load(VARNOTEL_TEST_FONT, 32, TImageFont::SmoothFont));
  DrawText("Hg", 100, 100);
  const auto drawn = Snapshot();

  // After a flip, drawing waits until the canvas is asked for; the font is
  // replaced, and its last owner gone, before that.
  FlipWithSync(0);
  Cls();
  SetImageFont(TImageFont::Load(VARNOTEL_TEST_FONT, 32, TImageFont::SmoothFont));
  DrawText("Hg", 100, 100);
  SetImageFont(nullptr);
  EXPECT_EQ(Snapshot(), drawn);
}

TEST_F(TextTest, UnreadableFontsAndAbsurdSizesAreRefused) {
  std::ifstream real(VARNOTEL_TEST_FONT, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(real), {}};
  ASSERT_GT(bytes.size(), 10000u);
  std::vector<uint8_t> garbage(5000);
  // Generated filler with no font structure; its exact values do not matter.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
  std::vector<uint8_t> scrambled = bytes;
  // The first 12 bytes are left intact and every third byte after them is flipped, so the file
  // starts like the real font but its tables are spoiled.
  for (size_t i = 12; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;

  struct Case {
    std::string path;
    int size;
    const char* what;
  };
  const Case cases[] = {
      {files.Path("missing.ttf"), 32, "missing"},
      {files.Write("empty.ttf", {}), 32, "empty"},
      {files.Write("garbage.ttf", garbage), 32, "garbage"},
      {files.Write("cut.ttf", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2048)), 32,
       "cut short"},
      {files.Write("scrambled.ttf", scrambled), 32, "scrambled tables"},
      {files.Write("picture.ttf", EncodeRgba(1, 1, {0xFFFFFFFF})), 32, "a picture"},
      {VARNOTEL_TEST_FONT, 0, "size 0"},
      {VARNOTEL_TEST_FONT, -3, "negative size"},
      {VARNOTEL_TEST_FONT, TImageFont::MaxSize + 1, "absurd size"},
  };
  // All cases load with the same style argument, 4; each must be refused and yield no font.
  for (const Case& c : cases) EXPECT_FALSE(TImageFont::Load(c.path, c.size, 4)) << c.what;
}
