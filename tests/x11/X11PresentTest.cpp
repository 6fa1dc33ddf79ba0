// What reaches a real X window through shared memory: after every frame the
// window shows exactly the canvas, though only the changed tiles are sent.
// Runs on an Xvfb display of its own (under_xvfb.sh).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "X11Presenter.h"

namespace {

// Every pixel buffer here is Width by Height and row-major, so the pixel at (x, y) sits at index y
// * Width + x, as Shown, FirstDifference and the tests all index it.
constexpr int Width = 800, Height = 600;

// One window for the suite: SDL's X11 video is started once.
class X11PresentTest : public ::testing::Test {
 protected:
  // On any failure this returns early, leaving _window or _display null; SetUp's assertions then
  // fail each test, and the window's assertion carries SDL's error.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    _window = SDL_CreateWindow("Varnotel", 0, 0, Width, Height, SDL_WINDOW_SHOWN);
    SDL_PumpEvents();
    // A second connection, apart from SDL's, opened on the display named by DISPLAY; the tests
    // read back and scribble through it.
    _display = XOpenDisplay(nullptr);
  }

  // Undone in the reverse order of SetUpTestSuite, and only for what was actually opened.
  static void TearDownTestSuite() {
    if (_display != nullptr) XCloseDisplay(_display);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }

  // Each test gets a presenter of its own on the shared window, so nothing one test sends carries
  // over into the next test's presenter.
  void SetUp() override {
    ASSERT_NE(_window, nullptr) << SDL_GetError();
    ASSERT_NE(_display, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(_window, &info));
    _xwindow = info.info.x11.window;
    _presenter = TX11Presenter::Open(_window, Width, Height);
    ASSERT_NE(_presenter, nullptr) << "Xvfb's 24-bit screen is one the presenter fills";
  }

  void TearDown() override { _presenter.reset(); }

  // Waiting for the last frame before returning lets a following Shown read what the server has
  // finished putting, not a half-done frame.
  void Send(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) {
    _presenter->Present(canvas, rects);
    _presenter->AwaitLastFrame();
  }

  // The window's pixels as the server holds them, 0x00RRGGBB.
  std::vector<uint32_t> Shown() {
    // XGetImage returns null on failure; the empty vector that results makes FirstDifference
    // return 0, so a failed read counts as a mismatch rather than a pass.
    XImage* image = XGetImage(_display, _xwindow, 0, 0, Width, Height, AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    if (image == nullptr) return pixels;
    pixels.resize(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y) {
      // A 32-bit little-endian image can be copied row by row, stepping by bytes_per_line since
      // rows may be padded. Any other layout is read pixel by pixel.
      if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        std::memcpy(&pixels[size_t(y) * Width], image->data + size_t(y) * image->bytes_per_line,
                    size_t(Width) * 4);
      } else {
        for (int x = 0; x < Width; ++x) {
          pixels[size_t(y) * Width + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
        }
      }
    }
    // Only the low 24 bits are compared, on both the server's and the canvas's side, because the
    // top byte is not colour.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    XDestroyImage(image);
    return pixels;
  }

  // Paints a dot on the window behind the presenter's back.
  void Scribble(int x, int y) {
    GC gc = XCreateGC(_display, _xwindow, 0, nullptr);
    XSetForeground(_display, gc, 0xFFFFFF);
    XFillRectangle(_display, _xwindow, gc, x, y, 1, 1);
    XFreeGC(_display, gc);
    // XSync returns once the server has drawn the dot, so it is on the window before the
    // presenter's next frame.
    XSync(_display, False);
  }

  // Returns the index of the first differing pixel, 0 for a wrong size, or -1 when all match. For
  // example, 12015 is (15, 15), since 15 * 800 + 15 = 12015.
  static int FirstDifference(const std::vector<uint32_t>& shown, const TCanvas& canvas) {
    if (shown.size() != size_t(Width) * Height) return 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != (canvas.Pixels()[i] & 0xFFFFFFu)) return static_cast<int>(i);
    }
    return -1;
  }

  static inline SDL_Window* _window = nullptr;
  static inline Display* _display = nullptr;
  ::Window _xwindow = 0;
  std::unique_ptr<TX11Presenter> _presenter;
};

}  // namespace

TEST_F(X11PresentTest, TheWindowShowsTheCanvasAfterEveryFrameOfChangedTiles) {
  TCanvas canvas(Width, Height);
  canvas.Clear(0x193264);
  Send(canvas, {TCanvas::TRect{0, 0, Width, Height}});
  canvas.ForgetChanges();
  ASSERT_EQ(FirstDifference(Shown(), canvas), -1);

  // The fixed seed makes the 30 frames the same on every run. Positions from -40 to 820, and 0.75
  // of that vertically, put some rectangles partly off the canvas. The first of each four is
  // opaque and the rest blend at one half.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> along(-40.0f, 820.0f), size(1.0f, 120.0f);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int frame = 0; frame < 30; ++frame) {
    for (int k = 0; k < 4; ++k) {
      TPaint paint;
      paint.r = channel(random), paint.g = channel(random), paint.b = channel(random);
      paint.alpha = k == 0 ? 1.0f : 0.5f;
      canvas.FillRect(along(random), along(random) * 0.75f, size(random), size(random), paint);
    }
    const std::vector<TCanvas::TRect> changed = canvas.ChangedRects();
    ASSERT_FALSE(changed.empty());
    Send(canvas, changed);
    // Forgetting after each send keeps the next ChangedRects to that frame's own changes.
    canvas.ForgetChanges();
    ASSERT_EQ(FirstDifference(Shown(), canvas), -1) << "frame " << frame;
  }
}

TEST_F(X11PresentTest, SendsOnlyTheRectanglesItIsGiven) {
  TCanvas canvas(Width, Height);
  canvas.Clear(0x193264);
  Send(canvas, {TCanvas::TRect{0, 0, Width, Height}});
  canvas.ForgetChanges();

  // The white dot at (400, 300) lies far from the red square at 10..30, so no changed tile covers
  // it, and it survives until the whole canvas is sent.
  Scribble(400, 300);
  TPaint red;
  red.r = 255, red.g = 0, red.b = 0;
  canvas.FillRect(10, 10, 20, 20, red);
  Send(canvas, canvas.ChangedRects());
  canvas.ForgetChanges();
  std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), size_t(Width) * Height);
  EXPECT_EQ(shown[15 * Width + 15], 0xFF0000u);
  EXPECT_EQ(shown[300 * Width + 400], 0xFFFFFFu) << "an unchanged tile is not sent again";

  // Sent whole, as after an expose, the scribble is gone.
  Send(canvas, {TCanvas::TRect{0, 0, Width, Height}});
  EXPECT_EQ(FirstDifference(Shown(), canvas), -1);
}

TEST_F(X11PresentTest, SharesMemoryWithAServerThatSeesIt) {
  // The same IPC namespace as Xvfb: the server is shown the memory and uses it.
  EXPECT_TRUE(_presenter->SharesMemory());
}

TEST_F(X11PresentTest, FillsTheRectanglesItIsGivenInOneColour) {
  TCanvas canvas(Width, Height);
  canvas.Clear(0x000000);
  Send(canvas, {TCanvas::TRect{0, 0, Width, Height}});
  // The two strips cover x 700..799 over the full height and y 500..599 left of them. (699, 499)
  // sits just outside both, so it must stay black.
  _presenter->Fill({TCanvas::TRect{700, 0, 100, Height}, TCanvas::TRect{0, 500, 700, 100}},
                   0x193264);
  // The server's word that a later put is done tells that the fills are too.
  Send(canvas, {TCanvas::TRect{0, 0, 1, 1}});
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), size_t(Width) * Height);
  for (const auto& [x, y, colour] :
       std::vector<std::tuple<int, int, uint32_t>>{{700, 0, 0x193264u},
                                                   {799, 599, 0x193264u},
                                                   {0, 500, 0x193264u},
                                                   {699, 499, 0u},
                                                   {0, 0, 0u}}) {
    EXPECT_EQ(shown[size_t(y) * Width + x], colour) << "at (" << x << ", " << y << ")";
  }
}

// This test uses its own offscreen driver and video subsystem, outside the fixture, and restores
// the environment afterwards.
TEST(X11Presenter, IsNotMadeForAWindowThatIsNotOnX) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("Varnotel", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_EQ(TX11Presenter::Open(window, 64, 64), nullptr);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  unsetenv("SDL_VIDEODRIVER");
}
