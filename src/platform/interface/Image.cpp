/*
 * Decodes a PNG file with libpng into 8-bit straight-alpha RGBA, then cuts it into equal cells,
 * each copied out premultiplied as a frame of a TImage. Load treats the whole picture as one cell,
 * and LoadAnim checks its cell arguments first. Both then go through DecodeFile and Cut.
 */
#include "Image.h"

#include <png.h>

#include <cstdio>

struct TDecodedPng {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // straight alpha, 4 bytes a pixel
};

namespace {

// libpng must not return from an error handler, so this jumps to the setjmp in Decode, which turns
// every decoding error into a false result with no message.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Every colour type and bit depth comes out as 8-bit RGBA. The setjmp lives in
// this function alone, and nothing whose destructor matters is born after it.
bool Decode(FILE* file, TDecodedPng& out, std::vector<png_bytep>& rows) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, TImage::MaxSide, TImage::MaxSide);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  if (width == 0 || height == 0 || width > TImage::MaxSide || height > TImage::MaxSide)
    png_error(png, "unsupported size");

  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Taken before the transforms, a tRNS chunk counts as alpha, so MaskedImage keys black only in
  // pictures with no transparency of any kind.
  out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
  // Each case ends at four bytes a pixel. For example, 1-bit grey becomes 8-bit grey, then RGB,
  // then RGB with an opaque 0xFF filler.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!out.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume exactly width times 4 bytes a row, and any other layout errors
  // out through the longjmp.
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected layout");

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(size_t(width) * height * 4);
  rows.resize(height);
  // The row pointers live in the caller's vector, so a longjmp from png_read_image skips no
  // destructor.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &out.rgba[size_t(y) * width * 4];
  png_read_image(png, rows.data());
  // Up to the end chunk: a file cut anywhere short of it is refused.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool DecodeFile(const std::string& path, TDecodedPng& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<png_bytep> rows;
  const bool ok = Decode(file, out, rows);
  // libpng does not close the file, so it is closed here whether or not decoding succeeded.
  std::fclose(file);
  return ok;
}

}  // namespace

std::shared_ptr<TImage> TImage::Load(const std::string& path, int flags) {
  TDecodedPng picture;
  if (!DecodeFile(path, picture)) return nullptr;
  return Cut(picture, picture.width, picture.height, 0, 1, flags);
}

std::shared_ptr<TImage> TImage::LoadAnim(const std::string& path, int cellWidth, int cellHeight,
                                         int first, int count, int flags) {
  // These are checked before decoding because Cut divides by the cell sizes.
  if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count < 1) return nullptr;
  TDecodedPng picture;
  if (!DecodeFile(path, picture)) return nullptr;
  return Cut(picture, cellWidth, cellHeight, first, count, flags);
}

std::shared_ptr<TImage> TImage::Cut(const TDecodedPng& picture, int cellWidth, int cellHeight,
                                    int first, int count, int flags) {
  const int columns = picture.width / cellWidth;
  const int64_t cells = int64_t(columns) * (picture.height / cellHeight);
  // Too few whole cells gives no image. That includes a cell larger than the picture, which makes
  // columns 0, so this check also keeps cell % columns from dividing by zero. The sum is widened
  // against overflow. For example, a 64 by 32 strip of 16 by 16 cells has 4 columns and 8 cells,
  // so first 6 with count 2 passes.
  if (int64_t(first) + count > cells) return nullptr;

  const bool keyBlack = (flags & MaskedImage) != 0 && !picture.hasAlpha;
  std::shared_ptr<TImage> image(new TImage(cellWidth, cellHeight, (flags & FilteredImage) != 0));
  image->_frames.reserve(count);
  for (int cell = first; cell < first + count; ++cell) {
    // In that strip, cell 6 sits at left (6 % 4) * 16 = 32 and top (6 / 4) * 16 = 16.
    const int left = (cell % columns) * cellWidth, top = (cell / columns) * cellHeight;
    const uint64_t id = NewArtId();
    // Uninitialised storage is enough, since every pixel is written below.
    auto pixels = std::make_shared_for_overwrite<uint32_t[]>(size_t(cellWidth) * cellHeight);
    for (int y = 0; y < cellHeight; ++y) {
      const uint8_t* src = &picture.rgba[(size_t(top + y) * picture.width + left) * 4];
      uint32_t* dst = &pixels[size_t(y) * cellWidth];
      for (int x = 0; x < cellWidth; ++x, src += 4) {
        const bool black = src[0] == 0 && src[1] == 0 && src[2] == 0;
        dst[x] = Premultiply(src[0], src[1], src[2], keyBlack && black ? 0 : src[3]);
      }
    }
    const bool sameColumns = ColumnsAllSame(pixels.get(), cellWidth, cellHeight);
    image->_frames.push_back(
        TArt{id, cellWidth, cellHeight, std::move(pixels), image->_filtered, sameColumns});
  }
  return image;
}

// std::vector::at throws std::out_of_range for a frame outside 0 .. Frames() - 1.
const TArt& TImage::Art(int frame) const { return _frames.at(static_cast<size_t>(frame)); }
