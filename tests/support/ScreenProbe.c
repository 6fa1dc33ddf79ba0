// Reads what an X screen shows, for the real-window tests: one capture of the
// whole root window per call, so every value printed comes from one picture,
// taken in milliseconds even on a loaded machine (ImageMagick's `import` and
// `convert` take a second or more there, too slow to watch the game by).
//
// usage: screen_probe [-o FILE.ppm] pixels X Y [X Y ...]
//          prints "r,g,b" for each point, separated by spaces
//        screen_probe [-o FILE.ppm] hash X Y W H
//          prints a checksum of the rectangle's pixels
//        screen_probe [-o FILE.ppm] find R,G,B
//          prints "X Y" of the first pixel of that colour, row by row, and
//          fails when the screen has none (a window whose place only the
//          compositor knows is found by its colours)
// With -o the capture is also written to FILE as a binary PPM picture, to be
// kept with the test's other records.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  int width, height;
  unsigned char* rgb;  // width * height * 3 bytes, row by row
} Picture;

// One 8-bit channel of a TrueColor pixel, wherever its mask puts it.
static unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    pixel >>= 1;
  }
  return (unsigned char)((pixel & mask) * 255 / mask);
}

static int Capture(Picture* picture) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "screen_probe: cannot open the display\n");
    return 0;
  }
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (image == NULL) {
    fprintf(stderr, "screen_probe: cannot read the screen\n");
    XCloseDisplay(display);
    return 0;
  }
  picture->width = attributes.width;
  picture->height = attributes.height;
  picture->rgb = malloc((size_t)picture->width * picture->height * 3);
  unsigned char* out = picture->rgb;
  // Xvfb's 24-bit screens come as 32-bit words, read here without XGetPixel.
  const int words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < picture->height; ++y) {
    const char* row = image->data + (size_t)y * image->bytes_per_line;
    for (int x = 0; x < picture->width; ++x) {
      uint32_t word = 0;
      if (words) memcpy(&word, row + (size_t)x * 4, 4);
      const unsigned long pixel = words ? word : XGetPixel(image, x, y);
      *out++ = Channel(pixel, image->red_mask);
      *out++ = Channel(pixel, image->green_mask);
      *out++ = Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 1;
}

static int Save(const Picture* picture, const char* path) {
  FILE* file = fopen(path, "wb");
  if (file == NULL) return 0;
  fprintf(file, "P6\n%d %d\n255\n", picture->width, picture->height);
  const size_t size = (size_t)picture->width * picture->height * 3;
  const int written = fwrite(picture->rgb, 1, size, file) == size;
  return fclose(file) == 0 && written;
}

static int Inside(const Picture* picture, long x, long y) {
  return x >= 0 && y >= 0 && x < picture->width && y < picture->height;
}

static int Usage(void) {
  fprintf(stderr,
          "usage: screen_probe [-o FILE.ppm] pixels X Y [X Y ...]\n"
          "       screen_probe [-o FILE.ppm] hash X Y W H\n"
          "       screen_probe [-o FILE.ppm] find R,G,B\n");
  return 2;
}

static int PrintFirst(const Picture* picture, int count, char** numbers) {
  int r, g, b;
  if (count != 1 || sscanf(numbers[0], "%d,%d,%d", &r, &g, &b) != 3) return Usage();
  for (long y = 0; y < picture->height; ++y) {
    for (long x = 0; x < picture->width; ++x) {
      const unsigned char* p = picture->rgb + ((size_t)y * picture->width + x) * 3;
      if (p[0] == r && p[1] == g && p[2] == b) {
        printf("%ld %ld\n", x, y);
        return 0;
      }
    }
  }
  return 1;
}

static int PrintPixels(const Picture* picture, int count, char** numbers) {
  if (count < 2 || count % 2 != 0) return Usage();
  for (int i = 0; i < count; i += 2) {
    const long x = strtol(numbers[i], NULL, 10);
    const long y = strtol(numbers[i + 1], NULL, 10);
    if (!Inside(picture, x, y)) {
      fprintf(stderr, "screen_probe: (%ld, %ld) is off the screen\n", x, y);
      return 1;
    }
    const unsigned char* p = picture->rgb + ((size_t)y * picture->width + x) * 3;
    printf("%s%d,%d,%d", i == 0 ? "" : " ", p[0], p[1], p[2]);
  }
  printf("\n");
  return 0;
}

static int PrintHash(const Picture* picture, int count, char** numbers) {
  if (count != 4) return Usage();
  const long x = strtol(numbers[0], NULL, 10), y = strtol(numbers[1], NULL, 10);
  const long w = strtol(numbers[2], NULL, 10), h = strtol(numbers[3], NULL, 10);
  if (w <= 0 || h <= 0 || !Inside(picture, x, y) || !Inside(picture, x + w - 1, y + h - 1)) {
    fprintf(stderr, "screen_probe: the rectangle is not on the screen\n");
    return 1;
  }
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (long row = y; row < y + h; ++row) {
    const unsigned char* p = picture->rgb + ((size_t)row * picture->width + x) * 3;
    for (long i = 0; i < w * 3; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
  printf("%016llx\n", (unsigned long long)hash);
  return 0;
}

int main(int argc, char** argv) {
  int first = 1;
  const char* save = NULL;
  if (argc > 2 && strcmp(argv[1], "-o") == 0) {
    save = argv[2];
    first = 3;
  }
  if (argc <= first) return Usage();
  const char* command = argv[first];
  if (strcmp(command, "pixels") != 0 && strcmp(command, "hash") != 0 &&
      strcmp(command, "find") != 0) {
    return Usage();
  }

  Picture picture;
  if (!Capture(&picture)) return 1;
  if (save != NULL && !Save(&picture, save)) {
    fprintf(stderr, "screen_probe: cannot write %s\n", save);
    return 1;
  }
  const int count = argc - first - 1;
  char** numbers = argv + first + 1;
  const int status = strcmp(command, "pixels") == 0 ? PrintPixels(&picture, count, numbers)
                     : strcmp(command, "hash") == 0 ? PrintHash(&picture, count, numbers)
                                                    : PrintFirst(&picture, count, numbers);
  free(picture.rgb);
  return status;
}
