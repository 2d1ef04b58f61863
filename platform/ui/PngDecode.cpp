// PNG pictures decoded with libpng's simplified reader (see PngDecode.h).
#include "platform/ui/PngDecode.h"

#include <bit>
#include <cstring>

#ifdef VRLM_HAVE_PNG
#include <png.h>
#endif

bool IsPngData(const unsigned char* data, std::size_t size) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The size is checked before memcmp, so shorter data is never read past its end.
  return data != nullptr && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool DecodePng(const unsigned char* data, std::size_t size, SPngPicture& out) {
  out = SPngPicture{};
#ifdef VRLM_HAVE_PNG
  if (!IsPngData(data, size)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return false;
  // The header alone gives the size, so it is checked before the pixel buffer exists. At 4096 a
  // side that buffer takes at most 64 MiB.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kPngMaxSide) ||
      image.height > static_cast<png_uint_32>(kPngMaxSide)) {
    // A successful begin leaves libpng holding reader state, which must be released on this early
    // return.
    png_image_free(&image);
    return false;
  }
  // Each pixel one native 32-bit word 0xAARRGGBB: in memory B, G, R, A on a little-endian machine.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  // The stride counts components, here one byte each: a row 3 pixels wide takes 12.
  if (png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  // Filled in only after the whole picture has decoded, so a failure leaves `out` empty.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  return true;
#else
  static_cast<void>(data);
  static_cast<void>(size);
  return false;
#endif
}
