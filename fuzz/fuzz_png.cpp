// PNG pictures of the resources: any bytes decoded as the window layer decodes a picture file.
// A picture that decodes has the sizes it says and a pixel for each place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/PngDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SPngPicture picture;
  if (DecodePng(data, size, picture)) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kPngMaxSide || picture.height > kPngMaxSide ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
      std::abort();
    }
  } else if (picture.width != 0 || !picture.pixels.empty()) {
    std::abort();
  }
  return 0;
}
