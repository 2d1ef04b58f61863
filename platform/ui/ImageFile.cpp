// Resource pictures from their files (see ImageFile.h).
#include "platform/ui/ImageFile.h"

#include <QString>

#include <cstdio>
#include <cstring>

#ifdef VRLM_HAVE_PNG
#include <png.h>
#endif

namespace {

#ifdef VRLM_HAVE_PNG
// Larger pictures than this are no resource of ours: refused before any memory is taken for them.
constexpr png_uint_32 kMaxSide = 4096;

bool IsPngFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char head[8] = {};
  const bool png = std::fread(head, 1, sizeof head, f) == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0;
  std::fclose(f);
  return png;
}

// A PNG file decoded by libpng's own checks (its chunks' lengths and sums, the image's sizes);
// null on any fault.
QImage ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return {};
  }
  // QImage's ARGB32 holds each pixel as one native 32-bit word 0xAARRGGBB: on a little-endian
  // machine the bytes B, G, R, A.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  image.format = PNG_FORMAT_BGRA;
#else
  image.format = PNG_FORMAT_ARGB;
#endif
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
  if (out.isNull()) {
    png_image_free(&image);
    return {};
  }
  const png_int_32 stride = static_cast<png_int_32>(out.bytesPerLine());
  if (png_image_finish_read(&image, nullptr, out.bits(), stride, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  return out;
}
#endif

}  // namespace

QImage ReadImageFile(const std::string& path) {
#ifdef VRLM_HAVE_PNG
  if (IsPngFile(path)) return ReadPng(path);
#endif
  QImage img(QString::fromStdString(path));
  if (img.isNull()) return {};
  return img.convertToFormat(QImage::Format_ARGB32);
}
