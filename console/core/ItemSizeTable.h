// The item size tables of the system data: for each data version family, which item ids exist
// and the fixed size in bytes of each item's block. Described once here as data; the data block
// store, the data file and the command lines all look sizes up through ItemSizeOf.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base/Types.h"

// Item ids: 0x10000000 + program number (000 to 999) for the numbered programs; the families
// 0x1001xxxx (flexible buttons of the proprietary telephones), 0x1002xxxx (DSS console buttons),
// 0x1003xxxx (the "SN" group) and 0x1004xxxx (the "PP" group).
constexpr DWORD kItemIdBase = 0x10000000u;
constexpr DWORD ProgramItemId(int program) { return kItemIdBase + static_cast<DWORD>(program); }

// A run of consecutive ids (first..last inclusive) whose blocks all have one size.
struct SItemSizeRange {
  DWORD first;
  DWORD last;
  int size;
};

namespace item_size_detail {
constexpr SItemSizeRange P(int first, int last, int size) {
  return {ProgramItemId(first), ProgramItemId(last), size};
}
constexpr SItemSizeRange P(int program, int size) { return P(program, program, size); }
constexpr SItemSizeRange F(DWORD first, DWORD last, int size) { return {first, last, size}; }
constexpr SItemSizeRange F(DWORD id, int size) { return {id, id, size}; }

// Data version major 2 and every later major: 362 items, 106,468 bytes.
inline constexpr SItemSizeRange kItemSizesV2[] = {
    // System (000 to 013)
    P(0, 12), P(1, 3200), P(2, 4, 8),
    P(5, 6, 4), P(7, 140), P(8, 4),
    P(9, 100), P(10, 4), P(11, 1600),
    P(12, 120), P(13, 216),
    // 100s
    P(100, 102, 32), P(103, 106, 4), P(107, 24),
    P(108, 123, 4), P(125, 126, 4), P(127, 32),
    P(128, 4), P(130, 131, 4), P(141, 143, 4),
    P(145, 16), P(146, 32), P(147, 96),
    P(150, 154, 4), P(155, 8), P(161, 1200),
    P(162, 672), P(163, 168, 1200), P(169, 672),
    P(170, 175, 1200), P(176, 672),
    P(177, 182, 1200), P(183, 672),
    P(184, 189, 1200), P(190, 4),
    // 200s
    P(200, 208, 4), P(210, 215, 4),
    // 300s
    P(300, 240), P(301, 4), P(302, 305, 240),
    P(306, 960), P(309, 120), P(310, 200),
    P(311, 480), P(312, 4), P(350, 32),
    P(351, 358, 640), P(359, 4), P(360, 16),
    P(361, 80), P(362, 363, 4), P(364, 16),
    P(366, 4), P(381, 384, 160), P(385, 388, 32),
    P(389, 96), P(390, 16),
    // 400s
    P(400, 402, 32), P(403, 256), P(404, 32),
    P(405, 413, 768), P(414, 416, 64),
    P(417, 426, 32), P(427, 432, 768),
    P(433, 435, 32), P(436, 256), P(437, 768),
    P(438, 442, 32),
    // 500s
    P(500, 4), P(501, 120), P(503, 505, 4),
    P(506, 8), P(507, 511, 4), P(512, 48),
    P(513, 515, 4), P(516, 96), P(517, 520, 4),
    P(521, 8), P(522, 4), P(523, 8),
    P(524, 527, 4), P(530, 531, 4),
    P(540, 549, 1320), P(599, 4),
    // 600s
    P(600, 603, 96), P(604, 240), P(605, 615, 96),
    P(616, 240), P(617, 622, 96), P(625, 288),
    P(626, 630, 96),
    // 700s
    P(700, 705, 384), P(706, 712, 16),
    // 800s
    P(800, 20), P(801, 802, 8), P(803, 4),
    P(805, 808, 4),
    // 900s
    P(900, 32), P(901, 902, 40), P(903, 8),
    P(904, 96), P(905, 908, 4), P(909, 96),
    P(910, 32), P(911, 912, 4), P(913, 32),
    P(914, 915, 4), P(921, 924, 4), P(925, 96),
    P(926, 927, 4), P(929, 4), P(950, 951, 4),
    P(953, 962, 4), P(963, 96), P(964, 981, 4),
    P(992, 40), P(995, 4), P(996, 16),
    P(999, 28),
    // Flexible buttons, DSS consoles, "SN" and "PP" groups
    F(0x10010000, 0x10010001, 8064), F(0x10010002, 672),
    F(0x10020000, 1792), F(0x10020001, 896),
    F(0x10030000, 192), F(0x10030001, 864),
    F(0x10030003, 0x1003000C, 96), F(0x1003000D, 4),
    F(0x1003000E, 96), F(0x1003000F, 864),
    F(0x10030010, 288), F(0x10030011, 96),
    F(0x10030012, 192), F(0x10030013, 4),
    F(0x10040000, 96), F(0x10040001, 0x10040002, 192),
    F(0x10040003, 768), F(0x10040004, 0x10040006, 96),
    F(0x10040008, 288),
};

// The items that data version major 2 added: 154, 155, 161 to 190, 441, 442, 630, 921 to 926
// and 0x10040008. Major 1 holds every other item of the major 2 table, with the same size.
inline constexpr SItemSizeRange kAddedInV2[] = {
    P(154, 155, 0), P(161, 190, 0), P(441, 442, 0), P(630, 0), P(921, 926, 0),
    F(0x10040008, 0),
};

constexpr bool AddedInV2(DWORD id) {
  for (const SItemSizeRange& r : kAddedInV2) {
    if (id >= r.first && id <= r.last) return true;
  }
  return false;
}

// Walks the major 2 table without the added items and writes each maximal run of ids that
// stays into out; with a null out it only counts the runs.
constexpr std::size_t SplitWithoutAdded(SItemSizeRange* out) {
  std::size_t n = 0;
  for (const SItemSizeRange& r : kItemSizesV2) {
    bool open = false;
    for (DWORD id = r.first;; ++id) {
      if (AddedInV2(id)) {
        open = false;
      } else {
        if (!open) {
          if (out) out[n] = {id, id, r.size};
          ++n;
          open = true;
        } else if (out) {
          out[n - 1].last = id;
        }
      }
      if (id == r.last) break;
    }
  }
  return n;
}

template <std::size_t N>
struct SItemSizeArray {
  SItemSizeRange ranges[N];
};

constexpr SItemSizeArray<SplitWithoutAdded(nullptr)> MakeV1() {
  SItemSizeArray<SplitWithoutAdded(nullptr)> a{};
  SplitWithoutAdded(a.ranges);
  return a;
}

// Data version major 1: 320 items, 73,200 bytes.
inline constexpr auto kItemSizesV1Array = MakeV1();
inline constexpr std::span<const SItemSizeRange> kItemSizesV1{kItemSizesV1Array.ranges};

}  // namespace item_size_detail

using item_size_detail::kItemSizesV1;
using item_size_detail::kItemSizesV2;

// The table of a data version major: major 1 its own, every other major the major 2 table.
constexpr std::span<const SItemSizeRange> ItemSizeTableOf(int major) {
  if (major == 1) {
    return kItemSizesV1;
  }
  return kItemSizesV2;
}

// Size of an item's block in a table; 0 when the id is not an item of that table. The ranges
// of a table are in increasing order and do not overlap (a test holds every table to that).
constexpr int ItemSizeIn(std::span<const SItemSizeRange> table, DWORD id) {
  std::size_t lo = 0;
  std::size_t hi = table.size();
  while (lo < hi) {  // the first range whose last id is not below id
    const std::size_t mid = lo + (hi - lo) / 2;
    if (table[mid].last < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < table.size() && table[lo].first <= id ? table[lo].size : 0;
}

constexpr int ItemSizeOf(int major, DWORD id) { return ItemSizeIn(ItemSizeTableOf(major), id); }

// Number of items and total bytes of a table (the totals the tests hold against the stated ones).
constexpr int ItemCountOf(std::span<const SItemSizeRange> table) {
  int n = 0;
  for (const SItemSizeRange& r : table) {
    n += static_cast<int>(r.last - r.first + 1);
  }
  return n;
}
constexpr long ItemBytesOf(std::span<const SItemSizeRange> table) {
  long n = 0;
  for (const SItemSizeRange& r : table) {
    n += static_cast<long>(r.last - r.first + 1) * r.size;
  }
  return n;
}

// Every id of a table in increasing order, for callers that walk all items.
template <typename Fn>
constexpr void ForEachItemId(std::span<const SItemSizeRange> table, Fn&& fn) {
  for (const SItemSizeRange& r : table) {
    for (DWORD id = r.first; id <= r.last; ++id) {
      fn(id, r.size);
    }
  }
}
