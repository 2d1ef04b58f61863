// PNG pictures decoded into 32-bit pixels (no Qt here: the fuzz target takes this part alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SPngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row, each 0xAARRGGBB, alpha not premultiplied
};

// Larger pictures than this many pixels a side are refused before any memory is taken for them.
constexpr int kPngMaxSide = 4096;

// True when the bytes start with the PNG signature.
bool IsPngData(const unsigned char* data, std::size_t size);

// The picture of a whole PNG file's bytes; false, with `out` empty, for anything libpng refuses
// (a cut or spoiled file, a bad chunk) or a picture larger than kPngMaxSide a side. Without
// libpng in the build, always false.
bool DecodePng(const unsigned char* data, std::size_t size, SPngPicture& out);
