#include "X11Presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace {

// X reports a failed request later, to a handler shared by every
// connection; only while the shared memory is attached and tried is one
// expected.
bool requestFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

bool IsLittleEndian() {
  const uint32_t one = 1;
  uint8_t first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The SDL pixel format of a visual's pixels in the host's order, or
// SDL_PIXELFORMAT_UNKNOWN for one the presenter does not fill. On a 24- or
// 32-bit visual with 8-bit channels the canvas's 0x00RRGGBB words, as they
// lie in memory, are what it takes: no conversion on the way; 15- and 16-bit
// ones are converted. SDL prefers a DirectColor visual where there is one,
// and gives its window a colormap of straight ramps, which shows the pixels
// as a TrueColor one would.
uint32_t FormatOf(const Visual* visual, int depth) {
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || !IsLittleEndian()) {
    return SDL_PIXELFORMAT_UNKNOWN;
  }
  const unsigned long r = visual->red_mask, g = visual->green_mask, b = visual->blue_mask;
  if ((depth == 24 || depth == 32) && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
    return SDL_PIXELFORMAT_XRGB8888;
  }
  if (depth == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return SDL_PIXELFORMAT_RGB565;
  if (depth == 15 && r == 0x7C00 && g == 0x3E0 && b == 0x1F) return SDL_PIXELFORMAT_RGB555;
  return SDL_PIXELFORMAT_UNKNOWN;
}

bool CanFill(const Visual* visual, int depth) {
  return FormatOf(visual, depth) != SDL_PIXELFORMAT_UNKNOWN;
}

}  // namespace

struct TX11Presenter::TConnection {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
  int bytes = 4;  // a pixel's
  // Set in every pixel sent: on a 32-bit visual the top byte is alpha, and a
  // compositor would show a window of alpha 0 as not there.
  uint32_t opaque = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  // The pixels of an image that is not in shared memory.
  std::vector<char> ownPixels;
  XShmSegmentInfo shm{};
  bool attached = false;
  int completion = 0;  // the event type of a finished put
  bool awaiting = false;

  ~TConnection() {
    if (display != nullptr) {
      DropImage();
      if (gc != nullptr) XFreeGC(display, gc);
      XCloseDisplay(display);
    }
  }

  void DropImage() {
    if (attached) {
      XShmDetach(display, &shm);
      XSync(display, False);
      attached = false;
    }
    if (image != nullptr) {
      image->data = nullptr;  // the pixels are not the image's to free
      XDestroyImage(image);
      image = nullptr;
    }
    if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
    shm = XShmSegmentInfo{};
  }

  bool MakeImage(int width, int height) {
    if (AttachShared(width, height)) return true;
    DropImage();
    return MakeOwnImage(width, height);
  }

  bool AttachShared(int width, int height) {
    if (!XShmQueryExtension(display)) return false;
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!HoldsPixels(image)) return false;
    shm.shmid =
        shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    if (shm.shmid < 0) return false;
    void* memory = shmat(shm.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(shm.shmid, IPC_RMID, nullptr);
      return false;
    }
    shm.shmaddr = image->data = static_cast<char*>(memory);
    shm.readOnly = False;
    requestFailed = false;
    const auto previous = XSetErrorHandler(NoteFailure);
    attached = XShmAttach(display, &shm) != 0;
    XSync(display, False);
    // Gone once both sides have let go of it, however the game ends.
    shmctl(shm.shmid, IPC_RMID, nullptr);
    attached = attached && !requestFailed;
    const bool seen = attached && ServerSeesOurMemory();
    XSetErrorHandler(previous);
    if (!seen) return false;
    completion = XShmGetEventBase(display) + ShmCompletion;
    return true;
  }

  // The server attaches a segment by its id, which names another segment, or
  // none, where the server's IPC namespace is not ours. So it is asked to
  // write a pixel into the segment, and the pixel is looked for in ours.
  // Called with NoteFailure handling errors.
  bool ServerSeesOurMemory() {
    // Unlike in every channel's top bits, which every visual keeps.
    const uint32_t mark = PixelOf(0x5AC3A5), unlike = PixelOf(0xA53C5A);
    std::memcpy(shm.shmaddr, &unlike, size_t(bytes));
    const Pixmap pixmap = XCreatePixmap(display, window, 1, 1, static_cast<unsigned>(depth));
    GC pen = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, pen, mark);
    XFillRectangle(display, pixmap, pen, 0, 0, 1, 1);
    XImage* probe = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap,
                                    shm.shmaddr, &shm, 1, 1);
    const bool read = probe != nullptr && XShmGetImage(display, pixmap, probe, 0, 0, AllPlanes);
    XSync(display, False);
    if (probe != nullptr) {
      probe->data = nullptr;
      XDestroyImage(probe);
    }
    XFreeGC(display, pen);
    XFreePixmap(display, pixmap);
    XSync(display, False);
    uint32_t found = 0;
    std::memcpy(&found, shm.shmaddr, size_t(bytes));
    const unsigned long colours = visual->red_mask | visual->green_mask | visual->blue_mask;
    return read && !requestFailed && (found & colours) == (mark & colours);
  }

  bool HoldsPixels(const XImage* image) const {
    return image != nullptr && image->bits_per_pixel == bytes * 8 && image->byte_order == LSBFirst;
  }

  // The pixel of the visual that shows a 0x00RRGGBB colour, as the canvas's
  // pixels are converted.
  uint32_t PixelOf(uint32_t xrgb) const {
    if (format == SDL_PIXELFORMAT_XRGB8888) return xrgb | opaque;
    uint32_t pixel = 0;
    SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_XRGB8888, &xrgb, 4, format, &pixel, 4);
    return pixel;
  }

  // Pixels sent over the connection: slower than shared memory, but always there.
  bool MakeOwnImage(int width, int height) {
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!HoldsPixels(image)) return false;
    ownPixels.assign(size_t(image->bytes_per_line) * image->height, 0);
    image->data = ownPixels.data();
    return true;
  }

  void Copy(const TCanvas& canvas, const TCanvas::TRect& r) {
    if (format != SDL_PIXELFORMAT_XRGB8888) {
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888,
                        canvas.Pixels() + size_t(r.y) * canvas.Width() + r.x, canvas.Pitch(),
                        format,
                        image->data + size_t(r.y) * image->bytes_per_line + size_t(r.x) * bytes,
                        image->bytes_per_line);
      return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint32_t* from = canvas.Pixels() + size_t(y) * canvas.Width() + r.x;
      char* to = image->data + size_t(y) * image->bytes_per_line + size_t(r.x) * 4;
      if (opaque == 0) {
        std::memcpy(to, from, size_t(r.w) * 4);
        continue;
      }
      for (int x = 0; x < r.w; ++x) {
        const uint32_t pixel = from[x] | opaque;
        std::memcpy(to + size_t(x) * 4, &pixel, 4);
      }
    }
  }
};

TX11Presenter::TX11Presenter(SDL_Window* window, std::unique_ptr<TConnection> connection)
    : _window(window), _x(std::move(connection)) {}

TX11Presenter::~TX11Presenter() = default;

unsigned long TX11Presenter::VisualForWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  const int screen = DefaultScreen(display);
  unsigned long id = 0;
  // A visual deeper than the screen's needs a colormap of its own, which SDL
  // makes for every window; only where the default visual cannot serve is
  // that worth it.
  if (!CanFill(DefaultVisual(display, screen), DefaultDepth(display, screen)) &&
      DefaultDepth(display, screen) > 24) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    for (int depth : {24, 32}) {
      for (int i = 0; i < count && id == 0; ++i) {
        if (found[i].depth == depth && CanFill(found[i].visual, depth)) id = found[i].visualid;
      }
    }
    if (found != nullptr) XFree(found);
  }
  XCloseDisplay(display);
  return id;
}

std::string TX11Presenter::DefaultVisualName() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  const int screen = DefaultScreen(display);
  static const char* const classes[] = {"StaticGray",  "GrayScale", "StaticColor",
                                        "PseudoColor", "TrueColor", "DirectColor"};
  const int kind = DefaultVisual(display, screen)->c_class;
  std::string name = std::to_string(DefaultDepth(display, screen)) + "-bit " +
                     (kind >= 0 && kind < 6 ? classes[kind] : "unknown");
  XCloseDisplay(display);
  return name;
}

std::unique_ptr<TX11Presenter> TX11Presenter::Open(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto connection = std::make_unique<TConnection>();
  TConnection& x = *connection;
  x.display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (x.display == nullptr) return nullptr;
  x.window = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes) ||
      !CanFill(attributes.visual, attributes.depth)) {
    return nullptr;
  }
  x.visual = attributes.visual;
  x.depth = attributes.depth;
  x.format = FormatOf(x.visual, x.depth);
  x.bytes = SDL_BYTESPERPIXEL(x.format);
  x.opaque = x.depth == 32 ? 0xFF000000u : 0;
  if (!x.MakeImage(width, height)) return nullptr;
  x.gc = XCreateGC(x.display, x.window, 0, nullptr);
  if (x.gc == nullptr) return nullptr;
  return std::unique_ptr<TX11Presenter>(new TX11Presenter(window, std::move(connection)));
}

bool TX11Presenter::BeginFrame(TTarget& target) {
  SDL_GetWindowSize(_window, &target.width, &target.height);
  target.fresh = false;
  return true;
}

bool TX11Presenter::SharesMemory() const { return _x->attached; }

void TX11Presenter::AwaitLastFrame() {
  constexpr int PatienceMillis = 100;
  Display* display = _x->display;
  while (_x->awaiting) {
    // Nothing but completions comes on this connection.
    while (_x->awaiting && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == _x->completion) _x->awaiting = false;
    }
    if (!_x->awaiting) break;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    if (poll(&ready, 1, PatienceMillis) <= 0) _x->awaiting = false;
  }
}

void TX11Presenter::Present(const TCanvas& canvas, const std::vector<TCanvas::TRect>& rects) {
  if (rects.empty()) return;
  AwaitLastFrame();
  for (const TCanvas::TRect& r : rects) _x->Copy(canvas, r);
  for (size_t k = 0; k < rects.size(); ++k) {
    const TCanvas::TRect& r = rects[k];
    const auto w = static_cast<unsigned>(r.w), h = static_cast<unsigned>(r.h);
    if (_x->attached) {
      // The last put tells when the server is done with the memory.
      XShmPutImage(_x->display, _x->window, _x->gc, _x->image, r.x, r.y, r.x, r.y, w, h,
                   k + 1 == rects.size() ? True : False);
    } else {
      XPutImage(_x->display, _x->window, _x->gc, _x->image, r.x, r.y, r.x, r.y, w, h);
    }
  }
  XFlush(_x->display);
  _x->awaiting = _x->attached;
}

void TX11Presenter::Fill(const std::vector<TCanvas::TRect>& rects, uint32_t xrgb) {
  if (rects.empty()) return;
  std::vector<XRectangle> areas;
  for (const TCanvas::TRect& r : rects) {
    areas.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                               static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
  }
  XSetForeground(_x->display, _x->gc, _x->PixelOf(xrgb & 0xFFFFFF));
  XFillRectangles(_x->display, _x->window, _x->gc, areas.data(), static_cast<int>(areas.size()));
  XFlush(_x->display);
}
