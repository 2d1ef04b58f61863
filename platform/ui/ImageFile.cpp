// Resource pictures from their files (see ImageFile.h).
#include "platform/ui/ImageFile.h"

#include <QString>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui/PngDecode.h"

namespace {

// A resource picture's file is small; a larger one is no picture of ours.
constexpr std::streamoff kMaxFileBytes = 16 * 1024 * 1024;

}  // namespace

QImage ReadImageFile(const std::string& path) {
#ifdef VRLM_HAVE_PNG
  std::ifstream in(path, std::ios::binary);
  unsigned char head[8] = {};
  if (in && in.read(reinterpret_cast<char*>(head), sizeof head) && IsPngData(head, sizeof head)) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxFileBytes) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    SPngPicture picture;
    if (!DecodePng(bytes.data(), bytes.size(), picture)) return {};
    const QImage view(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                      picture.width * 4, QImage::Format_ARGB32);
    return view.copy();  // its own pixels, the decoded ones go with `picture`
  }
#endif
  QImage img(QString::fromStdString(path));
  if (img.isNull()) return {};
  return img.convertToFormat(QImage::Format_ARGB32);
}
