/*
 * Carries frames into SDL's window surface: BeginFrame fetches it and marks it fresh when it is
 * not the surface last presented to; Present converts each rectangle from XRGB8888 into the
 * surface's format and updates only those; Fill paints rectangles in one colour.
 */
#include "SurfacePresenter.h"

#include <SDL.h>

bool TSurfacePresenter::BeginFrame(TTarget& target) {
  // Asked for every frame: SDL makes a new surface when the window's size changes.
  _surface = SDL_GetWindowSurface(_window);
  if (_surface == nullptr) return false;
  target.width = _surface->w;
  target.height = _surface->h;
  target.fresh = _surface != _shown;
  return true;
}

void TSurfacePresenter::Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) {
  if (_surface == nullptr) return;
  SDL_Surface* surface = _surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
  const int bytes = SDL_BYTESPERPIXEL(surface->format->format);
  std::vector<SDL_Rect> sent;
  for (const TCanvas::TRect& r : rects) {
    // A straight copy when the formats agree, a conversion otherwise.
    const auto* from = reinterpret_cast<const uint8_t*>(canvas.Pixels()) +
                       size_t(r.y) * canvas.Pitch() + size_t(r.x) * 4;
    auto* to =
        static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * surface->pitch + size_t(r.x) * bytes;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888, from, canvas.Pitch(),
                      surface->format->format, to, surface->pitch);
    sent.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // From here on BeginFrame reports this surface as not fresh, so later frames may send only
  // changed rectangles.
  _shown = surface;
  SDL_UpdateWindowSurfaceRects(_window, sent.data(), static_cast<int>(sent.size()));
}

void TSurfacePresenter::Fill(const std::vector<TCanvas::TRect>& rects, uint32_t xrgb) {
  if (_surface == nullptr || rects.empty()) return;
  // 0x00336699 splits into red 0x33, green 0x66 and blue 0x99; each Uint8 cast drops the higher
  // bits.
  const Uint32 colour =
      SDL_MapRGB(_surface->format, Uint8(xrgb >> 16), Uint8(xrgb >> 8), Uint8(xrgb));
  std::vector<SDL_Rect> filled;
  for (const TCanvas::TRect& r : rects) {
    filled.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_FillRect(_surface, &filled.back(), colour);
  }
  SDL_UpdateWindowSurfaceRects(_window, filled.data(), static_cast<int>(filled.size()));
}
