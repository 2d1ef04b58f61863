// The two 32-byte headers at the start of a system data file (".vzd"). After them come an
// int32 item count and that many records of int32 id, int32 size and the item's bytes; all
// little-endian, no magic number and no checksum.
#pragma once

#include <cstring>
#include <string>

#include "platform/base/Types.h"

constexpr int kDataFileTextSize = 8;  // text fields: zero-filled, no terminator at 8 characters
constexpr INT kDataFileNone = 0xFFFF; // kind or model "none"

struct SDataFileHeader {
  INT pbxType = 0;                         // 1 or 2
  INT model = 0;                           // model/country index, 0xFFFF none
  INT reserved = 0;
  char consoleVersion[kDataFileTextSize] = {};  // DataVersion text of the console that wrote it
  char dataVersion[kDataFileTextSize] = {};     // data version of the data, "N.000"
  INT level = 0;                           // programmer level of the writer
};

struct SDataFilePbxHeader {
  INT pbxType = 0;                         // kind of the PBX the data came from, 0xFFFF none
  INT model = 0;                           // its model/country index, 0xFFFF none
  INT reserved = 0;
  char firmwareVersion[kDataFileTextSize] = {};
  char romVersion[kDataFileTextSize] = {};
  INT reserved2 = 0;
};

static_assert(sizeof(SDataFileHeader) == 32, "file layout");
static_assert(sizeof(SDataFilePbxHeader) == 32, "file layout");

// A little-endian int32, as the file and the items' bytes hold it.
inline INT LoadLe32(const BYTE* p) {
  return static_cast<INT>(static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                          (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24));
}

inline void StoreLe32(BYTE* p, INT v) {
  const DWORD u = static_cast<DWORD>(v);
  p[0] = static_cast<BYTE>(u);
  p[1] = static_cast<BYTE>(u >> 8);
  p[2] = static_cast<BYTE>(u >> 16);
  p[3] = static_cast<BYTE>(u >> 24);
}

// A text field read back: at most 8 characters, whether or not the field has a terminator.
inline std::string DataFileText(const char (&field)[kDataFileTextSize]) {
  std::size_t n = 0;
  while (n < kDataFileTextSize && field[n] != '\0') {
    ++n;
  }
  return std::string(field, n);
}

// A text stored into a field: zero-filled, cut to 8 characters.
inline void SetDataFileText(char (&field)[kDataFileTextSize], const std::string& text) {
  std::memset(field, 0, kDataFileTextSize);
  std::memcpy(field, text.data(), text.size() < kDataFileTextSize ? text.size() : kDataFileTextSize);
}
