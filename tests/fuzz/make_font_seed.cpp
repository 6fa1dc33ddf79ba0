// Writes a tiny TrueType font as a seed for the font fuzzer: four glyphs (a
// box for missing characters, an empty space, a ring of two contours and a
// triangle with a curve) mapped from a few characters, and the tables FreeType
// needs around them. The game's own font is seven hundred kilobytes, which
// the fuzzer mutates and loads a few dozen times a second; this one loads in
// well under a millisecond, so its tables are where most mutations land.
//
// usage: make_font_seed OUT.ttf

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void U16(Bytes& out, int v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void U32(Bytes& out, uint32_t v) {
  U16(out, int(v >> 16));
  U16(out, int(v & 0xFFFF));
}
void Pad4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

struct TPoint {
  int x, y;
  bool onCurve;
};
using TContour = std::vector<TPoint>;

// A simple glyph: contours of points with 16-bit coordinate deltas, no hinting.
Bytes Glyph(const std::vector<TContour>& contours) {
  Bytes out;
  if (contours.empty()) return out;
  int xMin = 1 << 20, yMin = 1 << 20, xMax = -(1 << 20), yMax = -(1 << 20);
  for (const TContour& c : contours) {
    for (const TPoint& p : c) {
      xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
      xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
    }
  }
  U16(out, static_cast<int>(contours.size()));
  U16(out, xMin), U16(out, yMin), U16(out, xMax), U16(out, yMax);
  int last = -1;
  for (const TContour& c : contours) U16(out, last += static_cast<int>(c.size()));
  U16(out, 0);  // no instructions
  for (const TContour& c : contours) {
    for (const TPoint& p : c) out.push_back(p.onCurve ? 1 : 0);
  }
  int x = 0, y = 0;
  for (const TContour& c : contours) {
    for (const TPoint& p : c) U16(out, p.x - x), x = p.x;
  }
  for (const TContour& c : contours) {
    for (const TPoint& p : c) U16(out, p.y - y), y = p.y;
  }
  Pad4(out);
  return out;
}

uint32_t Checksum(const Bytes& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < table.size() ? table[i + k] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_font_seed OUT.ttf\n");
    return 2;
  }
  const std::vector<Bytes> glyphs = {
      Glyph({{{50, 0, true}, {50, 700, true}, {450, 700, true}, {450, 0, true}}}),
      Glyph({}),
      Glyph({{{100, 0, true}, {100, 700, true}, {500, 700, true}, {500, 0, true}},
             {{200, 100, true}, {400, 100, true}, {400, 600, true}, {200, 600, true}}}),
      Glyph({{{0, 0, true}, {300, 900, false}, {600, 0, true}, {300, -200, true}}}),
  };
  const std::map<int, int> glyphOf = {{' ', 1}, {'0', 2}, {'1', 3}, {'A', 3}, {'x', 2}};
  const int count = static_cast<int>(glyphs.size());

  std::map<std::string, Bytes> tables;
  Bytes& glyf = tables["glyf"];
  Bytes& loca = tables["loca"];
  for (const Bytes& g : glyphs) {
    U32(loca, static_cast<uint32_t>(glyf.size()));
    glyf.insert(glyf.end(), g.begin(), g.end());
  }
  U32(loca, static_cast<uint32_t>(glyf.size()));

  Bytes& head = tables["head"];
  U32(head, 0x00010000), U32(head, 0x00010000), U32(head, 0), U32(head, 0x5F0F3CF5);
  U16(head, 0x000B), U16(head, 1024);
  for (int i = 0; i < 4; ++i) U32(head, 0);  // created, modified
  U16(head, 0), U16(head, -200), U16(head, 600), U16(head, 900);
  U16(head, 0), U16(head, 8), U16(head, 2), U16(head, 1), U16(head, 0);  // long loca offsets

  Bytes& hhea = tables["hhea"];
  U32(hhea, 0x00010000), U16(hhea, 900), U16(hhea, -200), U16(hhea, 0), U16(hhea, 600);
  U16(hhea, 0), U16(hhea, 0), U16(hhea, 600), U16(hhea, 1), U16(hhea, 0), U16(hhea, 0);
  for (int i = 0; i < 5; ++i) U16(hhea, 0);
  U16(hhea, count);

  Bytes& hmtx = tables["hmtx"];
  for (int i = 0; i < count; ++i) U16(hmtx, 600), U16(hmtx, 50);

  Bytes& maxp = tables["maxp"];
  U32(maxp, 0x00010000), U16(maxp, count), U16(maxp, 8), U16(maxp, 2);
  U16(maxp, 0), U16(maxp, 0), U16(maxp, 2);
  for (int i = 0; i < 8; ++i) U16(maxp, 0);

  // Format 4: one segment per mapped character, then the closing 0xFFFF.
  Bytes& cmap = tables["cmap"];
  const int segments = static_cast<int>(glyphOf.size()) + 1;
  U16(cmap, 0), U16(cmap, 1), U16(cmap, 3), U16(cmap, 1), U32(cmap, 12);
  U16(cmap, 4), U16(cmap, 16 + 8 * segments), U16(cmap, 0), U16(cmap, 2 * segments);
  int searchRange = 2, selector = 0;
  while (searchRange * 2 <= 2 * segments) searchRange *= 2, selector += 1;
  U16(cmap, searchRange), U16(cmap, selector), U16(cmap, 2 * segments - searchRange);
  for (const auto& [code, glyph] : glyphOf) U16(cmap, code);
  U16(cmap, 0xFFFF), U16(cmap, 0);
  for (const auto& [code, glyph] : glyphOf) U16(cmap, code);
  U16(cmap, 0xFFFF);
  for (const auto& [code, glyph] : glyphOf) U16(cmap, (glyph - code) & 0xFFFF);
  U16(cmap, 1);
  for (int i = 0; i < segments; ++i) U16(cmap, 0);

  Bytes& name = tables["name"];
  const std::string family = "Seed";
  U16(name, 0), U16(name, 1), U16(name, 6 + 12);
  U16(name, 3), U16(name, 1), U16(name, 0x409), U16(name, 1);
  U16(name, static_cast<int>(2 * family.size())), U16(name, 0);
  for (char c : family) U16(name, c);

  Bytes& post = tables["post"];
  U32(post, 0x00030000), U32(post, 0), U16(post, -100), U16(post, 50);
  for (int i = 0; i < 5; ++i) U32(post, 0);

  // The offset table, the directory (sorted by tag, as std::map keeps it), the tables.
  const int n = static_cast<int>(tables.size());
  Bytes font;
  int searchTables = 1, selectorTables = 0;
  while (searchTables * 2 <= n) searchTables *= 2, selectorTables += 1;
  U32(font, 0x00010000), U16(font, n), U16(font, 16 * searchTables), U16(font, selectorTables);
  U16(font, 16 * (n - searchTables));
  uint32_t offset = 12 + 16 * n;
  for (auto& [tag, table] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    U32(font, Checksum(table)), U32(font, offset), U32(font, static_cast<uint32_t>(table.size()));
    offset += static_cast<uint32_t>((table.size() + 3) / 4 * 4);
  }
  for (auto& [tag, table] : tables) {
    font.insert(font.end(), table.begin(), table.end());
    Pad4(font);
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(font.data(), 1, font.size(), out) != font.size()) {
    std::fprintf(stderr, "make_font_seed: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fclose(out);
  return 0;
}
