// Writes a tiny TrueType font as a seed for the font fuzzer: a box for missing
// characters, an empty space, a ring of two contours and a triangle with a
// curve, mapped from a few characters. The game's own font is seven hundred
// kilobytes, which the fuzzer mutates and loads a few dozen times a second;
// this one loads in well under a millisecond, so its tables are where most
// mutations land.
//
// usage: make_font_seed OUT.ttf

#include <cstdio>

#include "TinyTrueType.h"

int main(int argc, char** argv) {
  using namespace tiny_ttf;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_font_seed OUT.ttf\n");
    return 2;
  }
  TOutline ring = Box(100, 0, 500, 700);
  ring.push_back({{200, 100, true}, {400, 100, true}, {400, 600, true}, {200, 600, true}});
  const Bytes font = Build({Box(50, 0, 450, 700),
                            {},
                            ring,
                            {{{0, 0, true}, {300, 900, false}, {600, 0, true}, {300, -200, true}}}},
                           {{' ', 1}, {'0', 2}, {'1', 3}, {'A', 3}, {'x', 2}}, 1024);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(font.data(), 1, font.size(), out) != font.size()) {
    std::fprintf(stderr, "make_font_seed: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fclose(out);
  return 0;
}
