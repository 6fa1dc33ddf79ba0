#pragma once

// A font rasterised once, at load, into one coverage picture per Latin-1
// character (32 to 255), so that drawing a line of text is only placing and
// blending pictures. Loaded from a TrueType file through FreeType at a pixel
// size, or made from the built-in 8 by 16 table when no font is set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Art.h"

class TImageFont {
 public:
  // Style bit: antialiased glyphs; without it glyphs are hard black and white.
  static constexpr int SmoothFont = 4;
  static constexpr uint32_t FirstCode = 32;
  static constexpr uint32_t LastCode = 255;
  // Pixel sizes above this are refused: every glyph is kept as a picture.
  static constexpr int MaxSize = 512;
  // A glyph wider or taller than this many times the pixel size is one the
  // font cannot render: no character of 32 to 255 comes near it, and a damaged
  // font file of a few hundred bytes could otherwise ask for pictures of
  // gigabytes, and minutes to draw them.
  static constexpr int MaxGlyphEms = 4;

  // A character's picture, white premultiplied by coverage (no pixels when
  // it is empty, as a space is), and where it sits from the pen.
  struct TGlyph : TArt {
    int left = 0;  // from the pen to the picture's left column
    int top = 0;   // from the baseline up to the picture's top row
    float advance = 0.0f;

    const TArt& Art() const { return *this; }
  };

  // No font when FreeType cannot open the file, cannot set the size (1 to
  // MaxSize) or finds not one character of 32 to 255 it can render within
  // MaxGlyphEms of the size.
  static std::shared_ptr<TImageFont> Load(const std::string& path, int size, int style);
  // The built-in 8 by 16 font: 8 pixels an advance, 16 a line.
  static std::shared_ptr<TImageFont> Builtin();

  // Pixels from a line's top to its baseline.
  int Ascender() const { return _ascender; }
  // Pixels from a line's top to the lowest descender.
  int LineHeight() const { return _lineHeight; }
  // The glyph of a character code, or no glyph when the font lacks it.
  const TGlyph* Glyph(uint32_t code) const;

  // Calls place(glyph, pen) for each character of the text the font has, the
  // pen being the distance from the line's start to that character's origin.
  template <class Place>
  void Layout(const std::string& text, Place&& place) const {
    float pen = 0.0f;
    for (size_t at = 0; at < text.size();) {
      const TGlyph* glyph = Glyph(NextCode(text, at));
      if (!glyph) continue;
      place(*glyph, pen);
      pen += glyph->advance;
    }
  }
  // The sum of the advances of the line's characters.
  float Width(const std::string& text) const;

  // The character starting at `at`, which moves past it. Text is UTF-8; a byte
  // that starts no valid UTF-8 sequence stands for itself as a Latin-1 code.
  static uint32_t NextCode(const std::string& text, size_t& at);

 private:
  TImageFont() : _glyphs(LastCode + 1) {}

  std::vector<TGlyph> _glyphs;
  std::vector<bool> _present = std::vector<bool>(LastCode + 1, false);
  int _ascender = 0;
  int _lineHeight = 0;
};
