// ROM files for the tests, written here field by field (no real image is ever shipped): the
// header as the install reads it, the image at offset 256. The default image is one for the PBX
// simulator, which reads the versions it installs from the image's first 24 bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace romtest {

// A main software image for the simulator: version text (12 bytes) and detail (12 bytes) first.
inline std::vector<std::uint8_t> SimImage(const std::string& versionText, const std::string& detail,
                                          std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + 3);
  for (std::size_t i = 0; i < 24 && i < size; ++i) {
    const std::string& field = i < 12 ? versionText : detail;
    image[i] = i % 12 < field.size() ? static_cast<std::uint8_t>(field[i % 12]) : ' ';
  }
  return image;
}

inline std::uint16_t SumOf(const std::vector<std::uint8_t>& bytes) {
  std::uint16_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

struct SRomFixture {
  std::uint8_t reserved0 = 0;
  std::uint8_t reserved1 = 0;
  std::string kindText = "LM420 ROM File";  // written into its 14 bytes, cut or zero-filled
  std::uint16_t model = 0xFFFF;
  std::uint16_t bootFlag = 0;
  std::string versionText = "3.10";
  // The image; its length and sum go into the header unless given here.
  std::vector<std::uint8_t> image = SimImage("VRLMD420V031", "3.10", 600);
  std::optional<std::uint32_t> imageLength;
  std::optional<std::uint16_t> imageSum;
  // The version field's 66 bytes as they are, instead of the text and its terminator.
  std::optional<std::vector<std::uint8_t>> versionField;
  std::size_t trailing = 0;  // bytes after the image

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> b(256, 0);
    b[0] = reserved0;
    b[1] = reserved1;
    for (std::size_t i = 0; i < 14 && i < kindText.size(); ++i) b[2 + i] = static_cast<std::uint8_t>(kindText[i]);
    auto put16 = [&](std::size_t at, std::uint16_t v) {
      b[at] = static_cast<std::uint8_t>(v & 0xFF);
      b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(16, model);
    put16(18, bootFlag);
    const std::uint32_t length = imageLength.value_or(static_cast<std::uint32_t>(image.size()));
    for (int i = 0; i < 4; ++i) b[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    put16(24, imageSum.value_or(SumOf(image)));
    if (versionField) {
      for (std::size_t i = 0; i < 66 && i < versionField->size(); ++i) b[26 + i] = (*versionField)[i];
    } else {
      for (std::size_t i = 0; i < 65 && i < versionText.size(); ++i) b[26 + i] = static_cast<std::uint8_t>(versionText[i]);
    }
    b.insert(b.end(), image.begin(), image.end());
    b.insert(b.end(), trailing, 0xEE);
    return b;
  }
  void WriteTo(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

}  // namespace romtest
