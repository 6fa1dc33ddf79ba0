#pragma once

// A picture loaded from a PNG file, whole or cut into equal cells (the frames
// of an animation strip), kept premultiplied so that drawing only resamples
// and blends. Frames are numbered row by row from the top-left cell; the
// handle of every frame is its top-left corner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Art.h"

struct TDecodedPng;

class TImage {
 public:
  // Flag bits; -1 sets them all, which is what the game asks for.
  static constexpr int FilteredImage = 1;  // drawn with bilinear filtering
  static constexpr int MaskedImage = 2;    // exact black is transparent in a picture without alpha
  // Pictures wider or taller than this are refused.
  static constexpr int MaxSide = 8192;

  // The whole picture as one frame, or no image when the file is missing,
  // malformed, truncated or too large.
  static std::shared_ptr<TImage> Load(const std::string& path, int flags);
  // Cells of cellWidth by cellHeight, frames first .. first + count - 1 of the
  // cells counted row by row; no image when the file cannot be loaded or holds
  // fewer than first + count whole cells.
  static std::shared_ptr<TImage> LoadAnim(const std::string& path, int cellWidth, int cellHeight,
                                          int first, int count, int flags);

  // The size of one frame.
  int Width() const { return _width; }
  int Height() const { return _height; }
  int Frames() const { return static_cast<int>(_frames.size()); }
  bool Filtered() const { return _filtered; }
  // Frame `frame` (0 .. Frames() - 1) for the canvas.
  const TArt& Art(int frame) const;

 private:
  static std::shared_ptr<TImage> Cut(const TDecodedPng& picture, int cellWidth, int cellHeight,
                                     int first, int count, int flags);
  TImage(int width, int height, bool filtered)
      : _width(width), _height(height), _filtered(filtered) {}

  int _width;
  int _height;
  bool _filtered;
  std::vector<TArt> _frames;
};
