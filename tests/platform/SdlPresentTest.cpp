// What the SDL backend sends its window: the whole first frame, with which
// the window comes on screen; then only the tiles of the canvas marked
// changed; and everything again once the window has been exposed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Canvas.h"
#include "SdlEnvironment.h"
#include "SdlPlatform.h"

namespace {

using TRgb = std::array<int, 3>;

TRgb PixelOf(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return {r, g, b};
}

void Scribble(SDL_Surface* surface, int x, int y) {
  const SDL_Rect dot{x, y, 1, 1};
  SDL_FillRect(surface, &dot, SDL_MapRGB(surface->format, 255, 255, 255));
}

}  // namespace

TEST(SdlPresent, SendsTheFirstFrameWholeThenOnlyWhatChangedUntilExposed) {
  SetSdlEnv("SDL_AUDIODRIVER", "dummy");
  SetSdlEnv("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  auto platform = TSdlPlatform::Prepare(nullptr, error);
  ASSERT_NE(platform, nullptr) << error;
  ASSERT_TRUE(platform->OpenWindow(800, 600, "Varnotel", error)) << error;
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u) << "no empty window on screen";

  TCanvas canvas(800, 600);
  canvas.Clear(0x193264);
  platform->Present(canvas);
  canvas.ForgetChanges();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u) << "shown with its first frame";
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  const TRgb clear{25, 50, 100};
  EXPECT_EQ(PixelOf(surface, 0, 0), clear);
  EXPECT_EQ(PixelOf(surface, 799, 599), clear);

  // A dot the canvas knows nothing of stays while its tile is unchanged:
  // nothing else is sent.
  Scribble(surface, 400, 300);
  TPaint red;
  red.r = 255, red.g = 0, red.b = 0;
  canvas.FillRect(10, 10, 20, 20, red);
  platform->Present(canvas);
  canvas.ForgetChanges();
  EXPECT_EQ(PixelOf(surface, 15, 15), (TRgb{255, 0, 0}));
  EXPECT_EQ(PixelOf(surface, 400, 300), (TRgb{255, 255, 255}));
  platform->Present(canvas);
  EXPECT_EQ(PixelOf(surface, 400, 300), (TRgb{255, 255, 255}));

  // Exposed, the window has lost its picture: the next frame goes out whole.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window);
  ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
  platform->PumpEvents();
  platform->Present(canvas);
  EXPECT_EQ(PixelOf(surface, 400, 300), clear);
  EXPECT_EQ(PixelOf(surface, 15, 15), (TRgb{255, 0, 0}));

  platform.reset();
  ClearSdlEnv("SDL_VIDEODRIVER");
  ClearSdlEnv("SDL_AUDIODRIVER");
}
