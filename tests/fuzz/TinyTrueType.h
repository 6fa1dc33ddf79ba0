#pragma once

// Writes small TrueType fonts byte by byte: a few glyphs of straight and
// quadratic contours, mapped from a few characters, and the tables FreeType
// needs around them (head, hhea, maxp, cmap, loca, glyf, hmtx, name, post).
// The font fuzzer starts from one; the reliability tests make fonts that are
// well formed but ask for absurd glyphs.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tiny_ttf {

using Bytes = std::vector<uint8_t>;

struct TPoint {
  int x, y;
  bool onCurve;
};
using TContour = std::vector<TPoint>;
// No contours: an empty glyph, such as a space.
using TOutline = std::vector<TContour>;

inline TOutline Box(int left, int bottom, int right, int top) {
  return {{{left, bottom, true}, {left, top, true}, {right, top, true}, {right, bottom, true}}};
}

namespace detail {

inline void U16(Bytes& out, int v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void U32(Bytes& out, uint32_t v) {
  U16(out, int(v >> 16));
  U16(out, int(v & 0xFFFF));
}
inline void Pad4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

struct TBounds {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline TBounds BoundsOf(const TOutline& outline) {
  TBounds b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const TContour& c : outline) {
    for (const TPoint& p : c) {
      b.xMin = std::min(b.xMin, p.x), b.yMin = std::min(b.yMin, p.y);
      b.xMax = std::max(b.xMax, p.x), b.yMax = std::max(b.yMax, p.y);
    }
  }
  return outline.empty() ? TBounds{} : b;
}

// A simple glyph: 16-bit coordinate deltas, no hinting.
inline Bytes Glyph(const TOutline& outline) {
  Bytes out;
  if (outline.empty()) return out;
  const TBounds b = BoundsOf(outline);
  U16(out, static_cast<int>(outline.size()));
  U16(out, b.xMin), U16(out, b.yMin), U16(out, b.xMax), U16(out, b.yMax);
  int last = -1;
  for (const TContour& c : outline) U16(out, last += static_cast<int>(c.size()));
  U16(out, 0);
  for (const TContour& c : outline) {
    for (const TPoint& p : c) out.push_back(p.onCurve ? 1 : 0);
  }
  int x = 0, y = 0;
  for (const TContour& c : outline) {
    for (const TPoint& p : c) U16(out, p.x - x), x = p.x;
  }
  for (const TContour& c : outline) {
    for (const TPoint& p : c) U16(out, p.y - y), y = p.y;
  }
  Pad4(out);
  return out;
}

inline uint32_t Checksum(const Bytes& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < table.size() ? table[i + k] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace detail

// glyphs[0] is drawn for characters the font lacks; glyphOf maps character
// codes to glyph indices (none to 0). Every glyph advances 0.6 em.
inline Bytes Build(const std::vector<TOutline>& glyphs, const std::map<int, int>& glyphOf,
                   int unitsPerEm) {
  using namespace detail;
  const int count = static_cast<int>(glyphs.size());
  TBounds all{0, 0, 0, 0};
  int maxPoints = 0, maxContours = 0;
  for (const TOutline& g : glyphs) {
    const TBounds b = BoundsOf(g);
    all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
           std::max(all.yMax, b.yMax)};
    int points = 0;
    for (const TContour& c : g) points += static_cast<int>(c.size());
    maxPoints = std::max(maxPoints, points);
    maxContours = std::max(maxContours, static_cast<int>(g.size()));
  }
  const int advance = unitsPerEm * 6 / 10;

  std::map<std::string, Bytes> tables;
  Bytes& glyf = tables["glyf"];
  Bytes& loca = tables["loca"];
  for (const TOutline& g : glyphs) {
    U32(loca, static_cast<uint32_t>(glyf.size()));
    const Bytes bytes = Glyph(g);
    glyf.insert(glyf.end(), bytes.begin(), bytes.end());
  }
  U32(loca, static_cast<uint32_t>(glyf.size()));

  Bytes& head = tables["head"];
  U32(head, 0x00010000), U32(head, 0x00010000), U32(head, 0), U32(head, 0x5F0F3CF5);
  U16(head, 0x000B), U16(head, unitsPerEm);
  for (int i = 0; i < 4; ++i) U32(head, 0);  // created, modified
  U16(head, all.xMin), U16(head, all.yMin), U16(head, all.xMax), U16(head, all.yMax);
  U16(head, 0), U16(head, 8), U16(head, 2), U16(head, 1), U16(head, 0);  // long loca offsets

  Bytes& hhea = tables["hhea"];
  U32(hhea, 0x00010000), U16(hhea, all.yMax), U16(hhea, all.yMin), U16(hhea, 0);
  U16(hhea, advance), U16(hhea, 0), U16(hhea, 0), U16(hhea, all.xMax), U16(hhea, 1);
  for (int i = 0; i < 7; ++i) U16(hhea, 0);  // caret run and offset, reserved, data format
  U16(hhea, count);

  Bytes& hmtx = tables["hmtx"];
  for (int i = 0; i < count; ++i) U16(hmtx, advance), U16(hmtx, 0);

  Bytes& maxp = tables["maxp"];
  U32(maxp, 0x00010000), U16(maxp, count), U16(maxp, maxPoints), U16(maxp, maxContours);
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
  const std::string family = "Tiny";
  U16(name, 0), U16(name, 1), U16(name, 6 + 12);
  U16(name, 3), U16(name, 1), U16(name, 0x409), U16(name, 1);
  U16(name, static_cast<int>(2 * family.size())), U16(name, 0);
  for (char c : family) U16(name, c);

  Bytes& post = tables["post"];
  U32(post, 0x00030000), U32(post, 0), U16(post, -100), U16(post, 50);
  for (int i = 0; i < 5; ++i) U32(post, 0);

  // The offset table, the directory (sorted by tag, as the map keeps it), the tables.
  const int n = static_cast<int>(tables.size());
  Bytes font;
  int searchTables = 1, selectorTables = 0;
  while (searchTables * 2 <= n) searchTables *= 2, selectorTables += 1;
  U32(font, 0x00010000), U16(font, n), U16(font, 16 * searchTables), U16(font, selectorTables);
  U16(font, 16 * (n - searchTables));
  uint32_t offset = 12 + 16 * n;
  for (const auto& [tag, table] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    U32(font, Checksum(table)), U32(font, offset), U32(font, static_cast<uint32_t>(table.size()));
    offset += static_cast<uint32_t>((table.size() + 3) / 4 * 4);
  }
  for (const auto& [tag, table] : tables) {
    font.insert(font.end(), table.begin(), table.end());
    Pad4(font);
  }
  return font;
}

}  // namespace tiny_ttf
