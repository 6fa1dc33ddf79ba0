/* Starts a program and times, from the moment it is started, when its first
 * top-level window is mapped on the X display (on screen, without a window
 * manager) and when a given pixel of that window first shows a given colour
 * (the program's first frame). The program is left running.
 *
 * usage: launch_probe X Y RRGGBB TIMEOUT_MS PROGRAM [ARGUMENTS...]
 * The probe's process becomes the program (same pid); a watcher process
 * prints, once it has seen the first frame or the timeout has passed:
 *   pid=PID window=WINDOW window_ms=MS first_frame_ms=MS
 * (window_ms and first_frame_ms are -1 when not seen). */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int PixelIs(Display* display, Window window, int x, int y, unsigned long rgb) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel == rgb;
}

/* A window that vanished before it could be read raises an X error, which
 * only means "not yet". */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: %s X Y RRGGBB TIMEOUT_MS PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  const unsigned long rgb = strtoul(argv[3], NULL, 16);
  const double timeout = atof(argv[4]);

  /* Connected and listening before the program starts, so that neither
   * counts in its time. */
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "launch_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  /* The probe becomes the program, so that whoever started the probe holds
   * the program as its own child; a child process of the probe watches. */
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  const double start = NowMs();
  const pid_t pid = getpid();
  const pid_t watcher = fork();
  if (watcher < 0) return 1;
  if (watcher > 0) {
    execvp(argv[5], argv + 5);
    perror("launch_probe: cannot start the program");
    _exit(127);
  }

  Window window = 0;
  double mapped = -1, framed = -1;
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  while (window == 0 && NowMs() - start < timeout) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == 0) {
        window = event.xmap.window;
        mapped = NowMs() - start;
      }
    }
    if (window == 0) poll(&connection, 1, 1);
  }
  while (window != 0 && NowMs() - start < timeout) {
    if (PixelIs(display, window, x, y, rgb)) {
      framed = NowMs() - start;
      break;
    }
    usleep(2000);
  }
  printf("pid=%d window=%lu window_ms=%.1f first_frame_ms=%.1f\n", (int)pid, (unsigned long)window,
         mapped, framed);
  XCloseDisplay(display);
  return 0;
}
