/*
 * Draws outlined text. It reads the caller's colour, draws four black offset copies, then sets the
 * colour back and draws the text on top.
 */
#include "TOutlineTextRenderer.h"

#include "Graphics.h"

int TOutlineTextRenderer::DrawString(const std::string& text, int x, int y) const {
  int r = 0, g = 0, b = 0;
  GetColor(r, g, b);
  SetColor(0, 0, 0);
  // The black copies go first, so the coloured text covers their middles.
  DrawText(text, static_cast<float>(x - 1), static_cast<float>(y));
  DrawText(text, static_cast<float>(x + 2), static_cast<float>(y));
  DrawText(text, static_cast<float>(x), static_cast<float>(y - 1));
  DrawText(text, static_cast<float>(x), static_cast<float>(y + 2));
  SetColor(r, g, b);
  DrawText(text, static_cast<float>(x), static_cast<float>(y));
  return 0;
}
