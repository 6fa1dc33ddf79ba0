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
// connection; only while the shared memory is attached is one expected.
bool attachFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

struct TX11Presenter::TConnection {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool attached = false;
  int completion = 0;  // the event type of a finished put
  bool awaiting = false;

  ~TConnection() {
    if (display != nullptr) {
      if (attached) {
        XShmDetach(display, &shm);
        XSync(display, False);
      }
      if (image != nullptr) {
        image->data = nullptr;  // the shared memory is not the image's to free
        XDestroyImage(image);
      }
      if (gc != nullptr) XFreeGC(display, gc);
      XCloseDisplay(display);
    }
    if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
  }

  bool Attach(int width, int height) {
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes)) {
      return false;
    }
    const Visual* visual = attributes.visual;
    // The canvas's 0x00RRGGBB words, as they lie in memory, are what the
    // image takes: no conversion on the way.
    const uint32_t one = 1;
    uint8_t first;
    std::memcpy(&first, &one, 1);
    if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF || first != 1) {
      return false;
    }
    image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, nullptr, &shm,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr || image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
      return false;
    }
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
    attachFailed = false;
    const auto previous = XSetErrorHandler(NoteFailure);
    const bool sent = XShmAttach(display, &shm);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Gone once both sides have let go of it, however the game ends.
    shmctl(shm.shmid, IPC_RMID, nullptr);
    if (!sent || attachFailed) return false;
    attached = true;
    gc = XCreateGC(display, window, 0, nullptr);
    completion = XShmGetEventBase(display) + ShmCompletion;
    return gc != nullptr;
  }
};

TX11Presenter::TX11Presenter(std::unique_ptr<TConnection> connection) : _x(std::move(connection)) {}

TX11Presenter::~TX11Presenter() = default;

std::unique_ptr<TX11Presenter> TX11Presenter::Open(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto connection = std::make_unique<TConnection>();
  connection->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (connection->display == nullptr) return nullptr;
  connection->window = info.info.x11.window;
  if (!connection->Attach(width, height)) return nullptr;
  return std::unique_ptr<TX11Presenter>(new TX11Presenter(std::move(connection)));
}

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
  XImage& image = *_x->image;
  for (const TCanvas::TRect& r : rects) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::memcpy(image.data + size_t(y) * image.bytes_per_line + size_t(r.x) * 4,
                  canvas.Pixels() + size_t(y) * canvas.Width() + r.x, size_t(r.w) * 4);
    }
  }
  for (size_t k = 0; k < rects.size(); ++k) {
    const TCanvas::TRect& r = rects[k];
    // The last put tells when the server is done with the memory.
    XShmPutImage(_x->display, _x->window, _x->gc, &image, r.x, r.y, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                 k + 1 == rects.size() ? True : False);
  }
  XFlush(_x->display);
  _x->awaiting = true;
}
