// The SDL backend without a real display, on every system: SDL's event
// queue fed by hand, and the offscreen video driver asked for by name where a
// window is needed. The real window is tested under Xvfb.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Canvas.h"
#include "KeyMap.h"
#include "SdlEvents.h"
#include "SdlPlatformFixture.h"
#include "TCursor.h"

// Each case presses and releases one key with the keysym and scancode SDL would report, and
// expects the game's code. The last two cases show which field wins. A keysym for Z on the Y key
// gives Z's 90, so the keysym counts. A keysym for a letter of another script on the Z key also
// gives 90, so the scancode counts there.
TEST_F(SdlPlatformTest, KeysArriveAsVirtualKeyCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int key;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_p, SDL_SCANCODE_P, 80},
      {SDLK_x, SDL_SCANCODE_X, 88},
      {SDLK_z, SDL_SCANCODE_Z, 90},
      {SDLK_a, SDL_SCANCODE_A, 65},
      {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      // A layout on which Z is the key of a letter of another script ('я').
      {0x44F, SDL_SCANCODE_Z, 90},
      // A layout that puts Z where QWERTY has Y: the letter counts, not the place.
      {SDLK_z, SDL_SCANCODE_Y, 90},
  };
  for (const Case& c : cases) {
    PushKey(SDL_KEYDOWN, c.sym, 0, c.scancode);
    TInputState& input = Pumped();
    EXPECT_TRUE(input.IsKeyDown(c.key)) << c.key;
    EXPECT_EQ(input.TakeKeyHits(c.key), 1) << c.key;
    PushKey(SDL_KEYUP, c.sym, 0, c.scancode);
    EXPECT_FALSE(Pumped().IsKeyDown(c.key)) << c.key;
  }
  // Pressing left Shift (160) must leave right Shift (161) up, so the two stay distinct codes.
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  EXPECT_FALSE(Pumped().IsKeyDown(161)) << "left and right Shift are told apart";
}

TEST_F(SdlPlatformTest, KeyRepeatAddsNoPresses) {
  PushKey(SDL_KEYDOWN, SDLK_x);
  // The third argument marks an SDL repeat. Five repeats of a held X add nothing to its first
  // press, so the count is 1, not 6.
  for (int i = 0; i < 5; ++i) PushKey(SDL_KEYDOWN, SDLK_x, 1);
  EXPECT_EQ(Pumped().TakeKeyHits('X'), 1);
  PushKey(SDL_KEYUP, SDLK_x);
  // After a release, a fresh press counts again while its repeat still does not, so the count is 1
  // once more.
  PushKey(SDL_KEYDOWN, SDLK_x);
  PushKey(SDL_KEYDOWN, SDLK_x, 1);
  EXPECT_EQ(Pumped().TakeKeyHits('X'), 1);
}

// SDL numbers left, middle and right as 1, 2 and 3. The game expects left 1, right 2 and middle 3,
// so right is checked as 2 and middle as 3.
TEST_F(SdlPlatformTest, MouseButtonsAreNumberedLeftRightMiddle) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 123;
  motion.motion.y = 456;
  Push(motion);
  EXPECT_EQ(Pumped().MouseX(), 123);
  EXPECT_EQ(_platform->Input().MouseY(), 456);

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 210);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 200, 210);
  // X1 has no game number and must not appear as any of these buttons.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 200, 210);
  TInputState& input = Pumped();
  EXPECT_TRUE(input.IsButtonDown(2));
  EXPECT_TRUE(input.IsButtonDown(3));
  EXPECT_FALSE(input.IsButtonDown(1));
  // The button event's own coordinates move the pointer even with no motion event before it.
  EXPECT_EQ(input.MouseX(), 200) << "a click tells where the pointer is";
  EXPECT_EQ(input.TakeButtonHits(2), 1);

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 210);
  // A press and its release taken in one pump still give one hit.
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 201, 211);
  EXPECT_EQ(Pumped().TakeButtonHits(1), 1);
}

// The game's drop on this backend: a press and a release that reach SDL
// between two updates give one drop, at the update after the click.
TEST_F(SdlPlatformTest, ClickBetweenTwoUpdatesDropsOnce) {
  InstallPlatform(_platform.get());
  WasDown = {};
  TMouseCursor cursor;
  // This first Update runs before the click, so the click falls between two updates.
  cursor.Update();
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 210);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 210);
  std::vector<int> drops;
  for (int i = 0; i < 4; ++i) {
    cursor.Update();
    drops.push_back(cursor.WouldPlace);
  }
  // The update right after the click gives the drop (second entry), and later updates give none.
  EXPECT_EQ(drops, (std::vector<int>{0, 1, 0, 0}));

  // A held button still drops only on its release.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 210);
  drops.clear();
  for (int i = 0; i < 3; ++i) {
    cursor.Update();
    drops.push_back(cursor.WouldPlace);
  }
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 210);
  cursor.Update();
  drops.push_back(cursor.WouldPlace);
  // Three updates with the button held give no drop; the update after the release gives it.
  EXPECT_EQ(drops, (std::vector<int>{0, 0, 0, 1}));
  InstallPlatform(nullptr);
}

TEST_F(SdlPlatformTest, ActivationChangesForgetHeldKeysAndButtons) {
  // Each of these four window events must forget the held Escape key and left button, along with
  // their pending hits.
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                     SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN}) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    PushWindowEvent(what);
    TInputState& input = Pumped();
    EXPECT_FALSE(input.IsKeyDown(27)) << int{what};
    EXPECT_FALSE(input.IsButtonDown(1)) << int{what};
    EXPECT_EQ(input.TakeKeyHits(27), 0) << int{what};
    EXPECT_EQ(input.TakeButtonHits(1), 0) << int{what};
    // Off X nothing tells what is held elsewhere: a press after the change counts.
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(Pumped().IsKeyDown(27)) << int{what};
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    // Both are released before the next round, so each round starts with nothing held.
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);
    Pumped();
  }
  // Other window events leave the input alone.
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  // Exposure is not an activation change, so Escape stays held.
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_TRUE(Pumped().IsKeyDown(27));
}

// A close and a quit each raise one request. Taking a request clears it, so the last take finds
// none.
TEST_F(SdlPlatformTest, CloseAndQuitRequestTermination) {
  EXPECT_FALSE(Pumped().TakeTerminate());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Pumped().TakeTerminate());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(Pumped().TakeTerminate());
  EXPECT_FALSE(Pumped().TakeTerminate());
}

TEST_F(SdlPlatformTest, OffscreenWindowAskedForByNameShowsTheCanvas) {
  // The offscreen driver gives a window without a display.
  SetSdlEnv("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  ASSERT_TRUE(_platform->OpenWindow(800, 600, "Varnotel", error)) << error;

  SDL_Window* window = nullptr;
  // The platform does not hand out its window, so the test finds it by trying SDL window ids 1 to
  // 63.
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Varnotel");
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);

  TCanvas canvas(800, 600);
  // This clear colour reads back below as red 25, green 50 and blue 100.
  canvas.Clear(0x193264);
  TPaint red;
  red.r = 255, red.g = 0, red.b = 0;
  // This is a 10 by 10 red square in the bottom-right corner, so (799, 599) is its last pixel.
  canvas.FillRect(790, 590, 10, 10, red);
  _platform->Present(canvas);

  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  // Reads one pixel whatever the surface format: BytesPerPixel bytes are copied from the row at y
  // * pitch into a Uint32 and split by SDL_GetRGB.
  auto pixel = [&](int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{25, 50, 100}));
  EXPECT_EQ(pixel(400, 300), (std::array<int, 3>{25, 50, 100}));
  EXPECT_EQ(pixel(799, 599), (std::array<int, 3>{255, 0, 0}));

  std::string again;
  // A second OpenWindow on the same platform must fail.
  EXPECT_FALSE(_platform->OpenWindow(800, 600, "Varnotel", again)) << "one window only";
}

TEST_F(SdlPlatformTest, SleepNeverEndsEarly) {
  for (int64_t micros : {int64_t{0}, int64_t{1}, int64_t{300}, int64_t{1500}, int64_t{16000}}) {
    const int64_t start = _platform->NowMicros();
    _platform->SleepMicros(micros);
    // Each sleep, from zero up to 16 ms, must last at least as long as asked, measured on the
    // platform's own clock.
    EXPECT_GE(_platform->NowMicros() - start, micros);
  }
}
