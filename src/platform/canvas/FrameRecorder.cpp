#include "FrameRecorder.h"

#include <algorithm>

#include "Hashing.h"

namespace {

// Ids count up from 1 and never reach the top three bits.
constexpr uint64_t UnnamedMark = uint64_t(1) << 63;

// A draw's box and paint, with what it draws, as one number.
uint64_t HashOf(uint64_t what, float x, float y, float w, float h, const TPaint& paint) {
  return Scramble(SpreadFields({what, BitsOf(x) << 32 | BitsOf(y), BitsOf(w) << 32 | BitsOf(h),
                                uint64_t(uint32_t(paint.r)) << 32 | uint32_t(paint.g),
                                uint64_t(uint32_t(paint.b)) << 32 | BitsOf(paint.alpha),
                                uint64_t(uint32_t(paint.blend))}));
}

// The next link of a tile's chain: depends on the order of the draws.
inline uint64_t Chained(uint64_t chain, uint64_t draw) {
  chain = (chain ^ draw) * Spreaders[0];
  return chain ^ (chain >> 32);
}

}  // namespace

TFrameRecorder::TFrameRecorder(int width, int height)
    : _canvas(width, height),
      _tileCols((_canvas.Width() + TCanvas::TileSize - 1) / TCanvas::TileSize),
      _tileRows((_canvas.Height() + TCanvas::TileSize - 1) / TCanvas::TileSize),
      // A new canvas is black, which no drawing's chain gives.
      _shown(size_t(_tileCols) * _tileRows, 0) {}

void TFrameRecorder::Clear(uint32_t xrgb) {
  // A clear starts a frame; whatever drew the last one is on the canvas.
  if (!_holding) _canvas.EndFrame();
  if (_frameShown && !_holding) _holding = true;
  _frameShown = false;
  TDraw draw{};
  draw.kind = TDraw::Kind::Clear;
  draw.xrgb = xrgb & 0xFFFFFFu;
  draw.reach = TCanvas::TRect{0, 0, _canvas.Width(), _canvas.Height()};
  draw.hash = Scramble(Scramble(1) ^ draw.xrgb);
  Record(draw);
}

void TFrameRecorder::FillRect(float x, float y, float w, float h, const TPaint& paint) {
  _frameShown = false;
  TDraw draw{};
  draw.kind = TDraw::Kind::Rect;
  if (!_canvas.Reach(x, y, w, h, draw.reach)) return;
  draw.x = x, draw.y = y, draw.w = w, draw.h = h;
  draw.paint = paint;
  draw.hash = HashOf(2, x, y, w, h, paint);
  Record(draw);
}

void TFrameRecorder::DrawArt(const TArt& art, float x, float y, float w, float h,
                             const TPaint& paint) {
  _frameShown = false;
  if (!art.pixels) return;
  TDraw draw{};
  draw.kind = TDraw::Kind::Art;
  if (!_canvas.Reach(x, y, w, h, draw.reach)) return;
  draw.art = Hold(art);
  draw.x = x, draw.y = y, draw.w = w, draw.h = h;
  draw.paint = paint;
  // Art without an id cannot be told from other art: each of its draws
  // takes a number of its own, marked apart from the ids after they are
  // shifted into place (a mark shifted with them would drop off the top),
  // so that its draw never matches.
  const bool named = art.id != 0;
  const uint64_t id = named ? art.id : ++_unnamed;
  const uint64_t unnamed = named ? 0 : UnnamedMark;
  draw.sameColumns = art.sameColumns;
  draw.hash = draw.sameColumns
                  ? HashOf((4 ^ (id << 3) ^ (art.filtered ? 2 : 0)) | unnamed, 0, y, 0, h, paint)
                  : HashOf((3 ^ (id << 2) ^ (art.filtered ? 2 : 0)) | unnamed, x, y, w, h, paint);
  Record(draw);
}

TCanvas& TFrameRecorder::Canvas() {
  Flush();
  return _canvas;
}

void TFrameRecorder::Record(const TDraw& draw) {
  if (_holding) {
    _pending.push_back(draw);
    return;
  }
  Execute(draw);
  Chain(draw, _shown);
  // Drawn: nothing refers to its art any more.
  _held.clear();
}

size_t TFrameRecorder::Hold(const TArt& art) {
  // Pictures come back many times a frame (tiles, glyphs): each is held
  // once, and a picture's share of its pixels is taken once a frame.
  const size_t at = _heldAt[art.id % _heldAt.size()];
  if (art.id != 0 && at < _held.size() && _held[at] == art) return at;
  return HoldAnew(art);
}

size_t TFrameRecorder::HoldAnew(const TArt& art) {
  _heldAt[art.id % _heldAt.size()] = _held.size();
  _held.push_back(art);
  return _held.size() - 1;
}

void TFrameRecorder::Execute(const TDraw& draw, const TCanvas::TRect& covered) {
  switch (draw.kind) {
    case TDraw::Kind::Clear:
      _canvas.Clear(draw.xrgb, covered);
      break;
    case TDraw::Kind::Rect:
      _canvas.FillRect(draw.x, draw.y, draw.w, draw.h, draw.paint);
      break;
    case TDraw::Kind::Art:
      _canvas.DrawArt(_held[draw.art], draw.x, draw.y, draw.w, draw.h, draw.paint);
      break;
  }
}

void TFrameRecorder::Chain(const TDraw& draw, std::vector<uint64_t>& tiles) const {
  if (draw.kind == TDraw::Kind::Clear) {
    std::fill(tiles.begin(), tiles.end(), draw.hash);
    return;
  }
  const int tx0 = draw.reach.x / TCanvas::TileSize;
  const int tx1 = (draw.reach.x + draw.reach.w - 1) / TCanvas::TileSize;
  const int ty0 = draw.reach.y / TCanvas::TileSize;
  const int ty1 = (draw.reach.y + draw.reach.h - 1) / TCanvas::TileSize;
  // A tile wholly under an opaque rectangle shows only what is drawn from
  // the rectangle on: its chain starts again there.
  const bool opaque = draw.kind == TDraw::Kind::Rect && TCanvas::FillsOpaque(draw.paint);
  const TCanvas::TRect& r = draw.reach;
  for (int ty = ty0; ty <= ty1; ++ty) {
    uint64_t* row = &tiles[size_t(ty) * _tileCols];
    const bool rowCovered =
        opaque && r.y <= ty * TCanvas::TileSize && (ty + 1) * TCanvas::TileSize <= r.y + r.h;
    for (int tx = tx0; tx <= tx1; ++tx) {
      const bool covered =
          rowCovered && r.x <= tx * TCanvas::TileSize && (tx + 1) * TCanvas::TileSize <= r.x + r.w;
      row[tx] = covered ? Scramble(draw.hash) : Chained(row[tx], LinkIn(draw, tx));
    }
  }
}

uint64_t TFrameRecorder::LinkIn(const TDraw& draw, int tx) const {
  if (!draw.sameColumns) return draw.hash;
  // A bar of equal columns looks the same in a tile it covers the same
  // columns of, however far it reaches beyond.
  const int x0 = std::max(draw.reach.x, tx * TCanvas::TileSize);
  const int x1 = std::min(draw.reach.x + draw.reach.w, (tx + 1) * TCanvas::TileSize);
  return Scramble(draw.hash ^ (uint64_t(uint32_t(x0)) << 32 | uint32_t(x1)));
}

void TFrameRecorder::IndexByTileRow(const std::vector<TCanvas::TRect>& rects) {
  _rowRects.assign(size_t(_tileRows) + 1, 0);
  for (const TCanvas::TRect& r : rects) {
    for (int ty = r.y / TCanvas::TileSize; ty <= (r.y + r.h - 1) / TCanvas::TileSize; ++ty) {
      _rowRects[ty + 1] += 1;
    }
  }
  for (int ty = 0; ty < _tileRows; ++ty) _rowRects[ty + 1] += _rowRects[ty];
  _rowRectIndex.resize(_rowRects[_tileRows]);
  std::vector<int> filled(_rowRects.begin(), _rowRects.end() - 1);
  for (size_t k = 0; k < rects.size(); ++k) {
    const TCanvas::TRect& r = rects[k];
    for (int ty = r.y / TCanvas::TileSize; ty <= (r.y + r.h - 1) / TCanvas::TileSize; ++ty) {
      _rowRectIndex[filled[ty]++] = static_cast<int>(k);
    }
  }
  _seen.assign(rects.size(), 0);
  _stamp = 0;
}

bool TFrameRecorder::ClipTo(const std::vector<TCanvas::TRect>& rects, const TCanvas::TRect& reach) {
  _clip.clear();
  ++_stamp;
  const int ty0 = reach.y / TCanvas::TileSize, ty1 = (reach.y + reach.h - 1) / TCanvas::TileSize;
  for (int ty = ty0; ty <= ty1; ++ty) {
    for (int k = _rowRects[ty]; k < _rowRects[ty + 1]; ++k) {
      const int index = _rowRectIndex[k];
      const TCanvas::TRect& r = rects[index];
      if (_seen[index] == _stamp || r.x >= reach.x + reach.w || reach.x >= r.x + r.w) continue;
      _seen[index] = _stamp;
      _clip.push_back(r);
    }
  }
  if (_clip.empty()) return false;
  _canvas.SetClip(_clip);
  return true;
}

TCanvas::TRect TFrameRecorder::CoveredAfter(size_t clear) const {
  // The first rectangle after the clear that covers its pixels opaque (the
  // board's background): what the clear leaves there, and anything drawn
  // in between, it replaces whole.
  for (size_t i = clear + 1; i < _pending.size(); ++i) {
    const TDraw& draw = _pending[i];
    if (draw.kind == TDraw::Kind::Rect && TCanvas::FillsOpaque(draw.paint)) return draw.reach;
  }
  return TCanvas::TRect{};
}

void TFrameRecorder::Flush() {
  _holding = false;
  if (_pending.empty()) return;
  _next = _shown;
  for (const TDraw& draw : _pending) Chain(draw, _next);
  _dirty.resize(_next.size());
  for (size_t t = 0; t < _next.size(); ++t) _dirty[t] = _redrawAll || _next[t] != _shown[t];
  _redrawAll = false;

  // Whatever came before the last clear is covered by it.
  size_t first = 0;
  for (size_t i = 0; i < _pending.size(); ++i) {
    if (_pending[i].kind == TDraw::Kind::Clear) first = i;
  }
  // Each draw once, over the rectangles of tiles to redraw that it reaches:
  // they do not overlap, so every pixel still sees its draws in order.
  const std::vector<TCanvas::TRect> rects =
      TCanvas::TileRects(_dirty, _tileCols, _tileRows, _canvas.Width(), _canvas.Height());
  IndexByTileRow(rects);
  for (size_t i = first; i < _pending.size(); ++i) {
    const TDraw& draw = _pending[i];
    if (draw.kind == TDraw::Kind::Clear) {
      _canvas.SetClip(rects);
      Execute(draw, CoveredAfter(i));
      continue;
    }
    if (ClipTo(rects, draw.reach)) Execute(draw);
  }
  _canvas.ResetClip();
  _shown.swap(_next);
  _pending.clear();
  _held.clear();
}
