#pragma once

// Text with a black outline, so that white text stays legible over tiles of
// any colour. The outline is four black copies, one pixel left and up and two
// pixels right and down, drawn before the text itself; the offsets are screen
// pixels and do not grow with the scale. Only the colour is changed, and it is
// restored before the text is drawn.

#include "ITextRenderer.h"

class TOutlineTextRenderer : public ITextRenderer {
 public:
  int DrawString(const std::string& text, int x, int y) const override;
};
