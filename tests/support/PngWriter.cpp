/*
 * SavePng unpacks each canvas pixel, read as a word with red in bits 16 to 23, green in 8 to 15
 * and blue in 0 to 7, into a packed RGB byte buffer. It then builds a table of row pointers into
 * that buffer and passes both to Encode, which drives libpng. Encode's failures, including libpng
 * errors that jump back to its setjmp, come back as false. On any failure SavePng deletes the file
 * it opened.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "Canvas.h"

namespace {

// libpng error handlers must not return, so this jumps back to Encode's setjmp point instead of
// printing anything.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// The setjmp lives in this function alone; the rows are built by the caller.
bool Encode(FILE* file, int width, int height, std::vector<png_bytep>& rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A nonzero return means QuietError jumped here; both structs exist by now, so both are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const TCanvas& canvas, const std::string& path) {
  const int width = canvas.Width(), height = canvas.Height();
  // An empty canvas gives false before any file is created.
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = canvas.PixelAt(x, y);
      uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
      // The word's top byte is dropped.
      out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
    }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &rgb[size_t(y) * width * 3];
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool encoded = Encode(file, width, height, rows);
  const bool closed = std::fclose(file) == 0;
  // This also covers a failed fclose, so no truncated picture is left behind.
  if (!(encoded && closed)) std::remove(path.c_str());
  return encoded && closed;
}
