/*
 * Builds a TImageFont by rendering each code 32 to 255 once into a white premultiplied coverage
 * picture, either from a font file through FreeType or from the built-in bitmap table. Load keeps
 * only glyphs that load, fit MaxGlyphEms, render and copy, and marks each one in _present. Glyph
 * answers only for marked codes. NextCode decodes UTF-8 with a Latin-1 fallback, and Layout and
 * Width use it to walk a line.
 */
#include "ImageFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "BuiltinFont.h"

namespace {

// Coverage (0..255) as a white premultiplied pixel.
uint32_t WhiteAt(uint32_t coverage) { return coverage * 0x01010101u; }

// The rendered bitmap of the slot as white coverage pixels; false for a
// bitmap kind FreeType should not have produced.
bool CopyBitmap(const FT_Bitmap& bitmap, TImageFont::TGlyph& glyph) {
  const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
  glyph.width = width;
  glyph.height = height;
  glyph.pixels = nullptr;
  // An empty bitmap, as for a space, makes a glyph with no pixels.
  if (width == 0 || height == 0) return true;
  // A negative pitch (rows stored bottom-up) or a missing buffer is refused.
  if (bitmap.pitch <= 0 || !bitmap.buffer) return false;
  auto pixels = std::make_shared<uint32_t[]>(size_t(width) * height);
  glyph.pixels = pixels;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bitmap.buffer + size_t(y) * bitmap.pitch;
    uint32_t* out = &pixels[size_t(y) * width];
    for (int x = 0; x < width; ++x) {
      // Mono rows pack eight pixels a byte with the leftmost in the high bit, so x = 10 reads bit
      // 0x20 of byte 1.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        out[x] = WhiteAt(row[x]);
      else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? WhiteAt(255) : 0;
      else
        return false;
    }
  }
  return true;
}

// Rounds 26.6 fixed point up to whole pixels: 1000 (15.6 pixels) gives 16.
int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

// Judged on the outline before it is rendered, so that an oversized glyph
// costs neither FreeType's bitmap nor ours.
bool FitsSize(const FT_Glyph_Metrics& metrics, int size) {
  // The limit is in 26.6 units. Size 16 allows 4 * 16 * 64 = 4096, which is 64 pixels.
  const FT_Pos limit = FT_Pos{TImageFont::MaxGlyphEms} * size * 64;
  return metrics.width <= limit && metrics.height <= limit;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::shared_ptr<TImageFont> TImageFont::Load(const std::string& path, int size, int style) {
  // The size is checked before FreeType is started, and MaxSize bounds every glyph picture.
  if (size < 1 || size > MaxSize) return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  std::shared_ptr<TImageFont> font(new TImageFont());
  int usable = 0;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0) {
      const bool smooth = (style & SmoothFont) != 0;
      const FT_Int32 load =
          smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
      const FT_Render_Mode render = smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
      // Any failure skips just that code, whose _present entry stays false, so Glyph reports it
      // missing.
      for (uint32_t code = FirstCode; code <= LastCode; ++code) {
        if (FT_Get_Char_Index(face, code) == 0) continue;
        if (FT_Load_Char(face, code, load) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        if (!FitsSize(slot->metrics, size) || FT_Render_Glyph(slot, render) != 0) continue;
        TGlyph& glyph = font->_glyphs[code];
        if (!CopyBitmap(slot->bitmap, glyph)) continue;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // advance.x is in 26.6 units, so 576 gives 9.0 pixels.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.id = NewArtId();
        font->_present[code] = true;
        ++usable;
      }
      font->_ascender = CeilPixels(face->size->metrics.ascender);
      // The descender is negative, so it is negated before rounding up.
      font->_lineHeight = font->_ascender + CeilPixels(-face->size->metrics.descender);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  // A font with no usable glyph is dropped even when the face opened and the size was set.
  if (usable == 0) return nullptr;
  return font;
}

std::shared_ptr<TImageFont> TImageFont::Builtin() {
  // Built once, on the first call, and then shared by every caller.
  static const std::shared_ptr<TImageFont> builtin = [] {
    std::shared_ptr<TImageFont> font(new TImageFont());
    font->_ascender = BuiltinFontHeight;
    font->_lineHeight = BuiltinFontHeight;
    for (uint32_t code = FirstCode; code <= LastCode; ++code) {
      TGlyph& glyph = font->_glyphs[code];
      glyph.width = BuiltinFontWidth;
      glyph.height = BuiltinFontHeight;
      // With top equal to the height, the baseline sits under the cell's bottom row, so each glyph
      // fills the 16-pixel line that the ascender also spans.
      glyph.top = BuiltinFontHeight;
      glyph.advance = BuiltinFontWidth;
      glyph.id = NewArtId();
      auto pixels = std::make_shared<uint32_t[]>(BuiltinFontWidth * BuiltinFontHeight);
      // Each table row is one byte, with the leftmost pixel in the high bit.
      for (int y = 0; y < BuiltinFontHeight; ++y)
        for (int x = 0; x < BuiltinFontWidth; ++x)
          pixels[y * BuiltinFontWidth + x] =
              (BuiltinFont8x16[code][y] & (0x80 >> x)) ? WhiteAt(255) : 0;
      glyph.pixels = std::move(pixels);
      font->_present[code] = true;
    }
    return font;
  }();
  return builtin;
}

const TImageFont::TGlyph* TImageFont::Glyph(uint32_t code) const {
  if (code < FirstCode || code > LastCode || !_present[code]) return nullptr;
  return &_glyphs[code];
}

float TImageFont::Width(const std::string& text) const {
  float width = 0.0f;
  // Characters the font lacks add nothing to the width.
  Layout(text, [&](const TGlyph& glyph, float) { width += glyph.advance; });
  return width;
}

uint32_t TImageFont::NextCode(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  uint32_t code = 0, least = 0;
  // Lead bytes C0, C1 and F5 to FF start no sequence here, since they could only be overlong or
  // beyond 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, code = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, code = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, code = lead & 0x07, least = 0x10000;
  if (length > 0 && at + length <= text.size()) {
    bool valid = true;
    for (int i = 1; i < length && valid; ++i) {
      valid = IsContinuation(byte(at + i));
      code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // least rejects overlong forms such as E0 80 80 for 0. Surrogates and codes above 0x10FFFF are
    // refused as well. As an example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
      at += length;
      return code;
    }
  }
  // Otherwise only the lead byte is consumed, as a Latin-1 code: a lone E9 then 'x' gives 0xE9,
  // then 'x'. Valid codes above 255 have no glyph.
  at += 1;
  return lead;
}
