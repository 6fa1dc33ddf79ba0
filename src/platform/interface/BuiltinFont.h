#pragma once

#include <cstdint>

// The built-in 8 by 16 font: 256 glyphs of 16 rows, one byte a row, the most
// significant bit the leftmost pixel. Indexed by Latin-1 code; a code the
// console font has no glyph for (the control codes) is blank.
constexpr int BuiltinFontWidth = 8;
constexpr int BuiltinFontHeight = 16;
extern const uint8_t BuiltinFont8x16[256][16];
