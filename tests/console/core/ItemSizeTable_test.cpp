// The item size tables against the totals and the record layouts that the system states.
#include "console/core/ItemSizeTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The items that data version 2 added to version 1.
std::set<DWORD> AddedInVersion2() {
  std::set<DWORD> ids = {ProgramItemId(154), ProgramItemId(155), ProgramItemId(441), ProgramItemId(442),
                         ProgramItemId(630), 0x10040008u};
  for (int p = 161; p <= 190; ++p) ids.insert(ProgramItemId(p));
  for (int p = 921; p <= 926; ++p) ids.insert(ProgramItemId(p));
  return ids;
}

TEST(ItemSizeTable, TotalsAreTheStatedOnes) {
  EXPECT_EQ(ItemCountOf(kItemSizesV2), 362);
  EXPECT_EQ(ItemBytesOf(kItemSizesV2), 106468);
  EXPECT_EQ(ItemCountOf(kItemSizesV1), 320);
  EXPECT_EQ(ItemBytesOf(kItemSizesV1), 73200);
  EXPECT_EQ(AddedInVersion2().size(), 42u);
}

TEST(ItemSizeTable, LookupFindsExactlyTheItemsOfEachTable) {
  for (int major : {1, 2}) {
    int count = 0;
    long bytes = 0;
    auto probe = [&](DWORD first, DWORD last) {
      for (DWORD id = first; id <= last; ++id) {
        const int size = ItemSizeOf(major, id);
        count += size != 0 ? 1 : 0;
        bytes += size;
      }
    };
    probe(0x0FFFFFF0u, 0x10000400u);
    for (DWORD family = 0x10010000u; family <= 0x10040000u; family += 0x10000u) probe(family - 2, family + 0x20);
    EXPECT_EQ(count, ItemCountOf(ItemSizeTableOf(major))) << major;
    EXPECT_EQ(bytes, ItemBytesOf(ItemSizeTableOf(major))) << major;
  }
}

TEST(ItemSizeTable, RangesAreOrderedDisjointAndSized) {
  for (auto table : {std::span<const SItemSizeRange>(kItemSizesV1), std::span<const SItemSizeRange>(kItemSizesV2)}) {
    DWORD previousLast = 0;
    for (const SItemSizeRange& r : table) {
      EXPECT_LE(r.first, r.last);
      EXPECT_GT(r.first, previousLast) << std::hex << r.first;
      EXPECT_GT(r.size, 0);
      EXPECT_EQ(r.size % 4, 0) << std::hex << r.first;  // blocks are records of int32 fields
      previousLast = r.last;
    }
  }
}

TEST(ItemSizeTable, Version2IsVersion1PlusTheAddedItemsAtEqualSizes) {
  std::set<DWORD> v1;
  ForEachItemId(kItemSizesV1, [&](DWORD id, int size) {
    v1.insert(id);
    EXPECT_EQ(ItemSizeOf(2, id), size) << std::hex << id;
  });
  const std::set<DWORD> added = AddedInVersion2();
  ForEachItemId(kItemSizesV2, [&](DWORD id, int) {
    EXPECT_NE(v1.count(id) == 1, added.count(id) == 1) << std::hex << id;
  });
}

TEST(ItemSizeTable, SizesTheRecordLayoutsRelyOn) {
  struct Case {
    DWORD id;
    int size;
  };
  const Case cases[] = {
      {ProgramItemId(3), 2 * 4},       // two int32
      {ProgramItemId(4), 2 * 4},
      {ProgramItemId(414), 8 * 2 * 4},  // eight pairs of int32
      {ProgramItemId(416), 8 * 2 * 4},
      {ProgramItemId(501), 10 * 12},    // ten 12-byte entries
      {ProgramItemId(540), 1320},       // whose first ten entries are 12 bytes
      {0x10030001u, 24 * (4 + 32)},     // 24 entries of an int32 and a 32-byte text
      {ProgramItemId(100), 32},
      {0x10040008u, 288},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemSizeOf(2, c.id), c.size) << std::hex << c.id;
  }
  EXPECT_EQ(ItemSizeOf(1, 0x10040008u), 0);
  EXPECT_EQ(ItemSizeOf(3, 0x10040008u), 288);  // every major but 1 takes the larger table
  EXPECT_EQ(ItemSizeOf(2, ProgramItemId(124)), 0);
  EXPECT_EQ(ItemSizeOf(2, 0x10030002u), 0);
}

}  // namespace
