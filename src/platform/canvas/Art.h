#pragma once

// A picture as drawing takes it: premultiplied pixels with the size, the
// filtering and the id that the store of resampled art knows them by. The
// pixels are owned together by whoever made the picture (an image's frame,
// a font's glyph) and by every copy of its art, so that a draw held back
// until its frame is drawn keeps what it will draw, however soon the maker
// lets go of the picture.

#include <cstdint>
#include <memory>

// Pixels of one picture to draw: premultiplied 0xAARRGGBB, row by row. The id
// names the pixels for the canvas's cache of resampled art: give every
// distinct picture its own (NewArtId) and never reuse one for other pixels;
// art with id 0 is never kept.
struct TArt {
  uint64_t id = 0;
  int width = 0;
  int height = 0;
  std::shared_ptr<const uint32_t[]> pixels;
  bool filtered = true;
  // Every column the same (a bar's gradient): however wide it is drawn, each
  // pixel it covers depends only on its row, so only its ends change with
  // its width.
  bool sameColumns = false;

  bool operator==(const TArt&) const = default;
};

// Whether every row of the pixels holds one colour.
bool ColumnsAllSame(const uint32_t* pixels, int width, int height);

uint64_t NewArtId();

// Premultiplies a straight-alpha colour.
uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
