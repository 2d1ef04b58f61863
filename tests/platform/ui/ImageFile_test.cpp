// Resource pictures read from their files: the same pixels as Qt's own reader, whatever the
// PNG's kind, and a clear null for a file that is not a whole picture.
#include "platform/ui/ImageFile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestMain.h"
#include "tests/support/TempFolder.h"

namespace {

// Pixel by pixel, in ARGB32; the first difference is reported.
::testing::AssertionResult SamePixels(const QImage& got, const QImage& want) {
  // Compared first, because the loops below use one pair of bounds for both pictures.
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << ", want " << want.width()
                                         << "x" << want.height();
  }
  // The picture under test must already be ARGB32; only the expected one is converted. Two null
  // pictures have equal sizes, 0x0, but still fail here because a null QImage has Format_Invalid,
  // so two failed reads never count as a match.
  if (got.format() != QImage::Format_ARGB32) return ::testing::AssertionFailure() << "format " << got.format();
  const QImage w = want.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      if (got.pixel(x, y) != w.pixel(x, y)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << got.pixel(x, y)
                                             << ", want " << w.pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A picture with every alpha level and colours that tell the channels apart.
QImage Pattern(QImage::Format format, int width = 37, int height = 11) {
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each channel wraps at 256 on its own. At x=36, y=10 red is 252, green 230, blue 360 & 0xFF
      // = 104 and alpha 622 & 0xFF = 110.
      img.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 23) & 0xFF, (x * y) & 0xFF, (x * 7 + y * 37) & 0xFF));
    }
  }
  return img.convertToFormat(format);
}

TEST(ImageFile, EveryPictureOfTheResourcesReadsAsQtReadsIt) {
  EnsureUi();
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(UiTestResourceDir())) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    const QImage want(QString::fromStdString(entry.path().string()));
    // A picture Qt cannot read ends the test here, as there would be nothing to compare with.
    ASSERT_FALSE(want.isNull());
    EXPECT_TRUE(SamePixels(ReadImageFile(entry.path().string()), want));
    ++pictures;
  }
  // Without this count, a folder with no PNG in it would pass, since the loop body would never
  // compare anything.
  EXPECT_GT(pictures, 10);
}

TEST(ImageFile, EveryKindOfPngReadsAsQtReadsIt) {
  EnsureUi();
  TempFolder dir;
  struct SCase {
    const char* name;
    QImage::Format format;
  };
  const SCase cases[] = {
      {"argb", QImage::Format_ARGB32},       {"rgb", QImage::Format_RGB32},
      {"palette", QImage::Format_Indexed8},  {"gray", QImage::Format_Grayscale8},
      {"mono", QImage::Format_Mono},         {"premultiplied", QImage::Format_ARGB32_Premultiplied},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string(c.name) + ".png");
    const QImage written = Pattern(c.format);
    ASSERT_TRUE(written.save(QString::fromStdString(path), "PNG"));
    // Read back from the file instead of using the picture in memory: the conversion and the PNG
    // encoding may change format or colours, and only what the file holds can be expected of a
    // reader.
    const QImage want(QString::fromStdString(path));
    EXPECT_TRUE(SamePixels(ReadImageFile(path), want));
  }
}

TEST(ImageFile, AFileThatIsNoWholePictureReadsAsNull) {
  EnsureUi();
  TempFolder dir;
  const std::string whole = dir.File("whole.png");
  ASSERT_TRUE(Pattern(QImage::Format_ARGB32, 64, 64).save(QString::fromStdString(whole), "PNG"));
  std::ifstream in(whole, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Also keeps the 8-byte and half-length ranges below inside the data.
  ASSERT_GT(bytes.size(), 100u);
  auto write = [&](const std::string& name, std::vector<char> content) {
    const std::string path = dir.File(name);
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is handed to a reader.
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
  };
  std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  std::vector<char> spoiled = bytes;
  // XOR with a nonzero value always changes the byte, while the file keeps its full length.
  spoiled[bytes.size() / 2] = static_cast<char>(spoiled[bytes.size() / 2] ^ 0x5A);  // a chunk's check fails
  // The first 8 bytes are the PNG signature, so this file starts as a PNG but has no chunks.
  std::vector<char> signatureOnly(bytes.begin(), bytes.begin() + 8);
  // The list is built before the first pass, so the four written files exist by then; missing.png
  // only gets a path.
  for (const std::string& path : {write("cut.png", cut), write("spoiled.png", spoiled), write("signature.png", signatureOnly),
                                  write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}), dir.File("missing.png")}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(ReadImageFile(path).isNull());
  }
  // Another kind of picture goes to Qt's reader.
  const std::string bmp = dir.File("picture.bmp");
  ASSERT_TRUE(Pattern(QImage::Format_RGB32).save(QString::fromStdString(bmp), "BMP"));
  EXPECT_TRUE(SamePixels(ReadImageFile(bmp), QImage(QString::fromStdString(bmp))));
}

}  // namespace
