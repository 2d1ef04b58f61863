// The patch record that goes with some item broadcasts: entries naming an item and two arrays
// of eight 32-bit values; a value of -1 leaves the field of that index as it is. The first array
// addresses the fields 0 to 7 of the extension group item, the second those of the hunting
// items. Every receiver decodes it here.
//
//   bytes 0-3: int32 entry count; then per entry 68 bytes: uint32 item id, int32 first[8],
//   int32 second[8] (little-endian).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

struct SItemPatchEntry {
  DWORD itemId = 0;
  std::array<std::int32_t, 8> first{};
  std::array<std::int32_t, 8> second{};
};

// The entries of a record; empty when the record is shorter than its count says or its count
// is negative (nothing of a broken record is applied).
std::vector<SItemPatchEntry> DecodeItemPatchRecord(const std::vector<BYTE>& bytes);
