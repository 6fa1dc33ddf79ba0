#pragma once

// How the views draw a line of text. Renderers keep no state: each view that
// draws text holds its own.

#include <string>

class ITextRenderer {
 public:
  virtual ~ITextRenderer() = default;
  // Draws `text` with its top-left at (x, y) in the current colour, font,
  // alpha, blend and scale.
  virtual int DrawString(const std::string& text, int x, int y) const = 0;
};
