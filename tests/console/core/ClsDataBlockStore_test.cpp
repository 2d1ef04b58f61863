// The data block store: blocks of exactly the table size, one entry per id, storing order.
#include "console/core/ClsDataBlockStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that the selected size table decides what the data block store accepts and that refused
// calls change nothing. The tests select a table before they expect a store to succeed, because
// without one even a well-formed block gets 0. A call answers 1 when it is taken and 0 when it is
// refused. Entries keep the place of their first storing, and the table outlives the entries.
std::vector<BYTE> Bytes(int size, BYTE fill) { return std::vector<BYTE>(static_cast<std::size_t>(size), fill); }

TEST(ClsDataBlockStore, TableDecidesWhichItemsAndSizesAreTaken) {
  CClsDataBlockStore store;
  const std::vector<BYTE> four = Bytes(4, 1);
  EXPECT_EQ(store.SetItem(ProgramItemId(154), four.data(), 4), 0);  // no table yet
  store.SelectSizeTable(2);
  EXPECT_EQ(store.SetItem(ProgramItemId(154), four.data(), 4), 1);
  store.SelectSizeTable(1);
  // Drops the entry stored under table 2, so the checks under table 1 start from an empty store.
  store.Clear();
  EXPECT_EQ(store.SetItem(ProgramItemId(154), four.data(), 4), 0);
  // A size of 0 is the answer for an id the table does not know; table 3 knows the same id with
  // 288 bytes.
  EXPECT_EQ(store.GetItemSize(0x10040008u), 0);
  store.SelectSizeTable(3);
  EXPECT_EQ(store.GetItemSize(0x10040008u), 288);
}

TEST(ClsDataBlockStore, RefusedStoresLeaveTheStoreUnchanged) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  const DWORD id = ProgramItemId(100);  // 32 bytes
  const std::vector<BYTE> good = Bytes(32, 7);
  const std::vector<BYTE> shorter = Bytes(31, 9);
  ASSERT_EQ(store.SetItem(id, good.data(), 32), 1);
  EXPECT_EQ(store.SetItem(id, shorter.data(), 31), 0);
  // The vector holds 32 bytes and the call claims 33, so the size has to be compared before any
  // byte is copied, or the copy would read past the end.
  EXPECT_EQ(store.SetItem(id, good.data(), 33), 0);
  EXPECT_EQ(store.SetItem(id, nullptr, 32), 0);
  EXPECT_EQ(store.SetItem(ProgramItemId(124), good.data(), 32), 0);
  std::vector<BYTE> out = Bytes(32, 0);
  EXPECT_EQ(store.GetItem(id, out.data(), 32), 1);
  EXPECT_EQ(out, good);
  EXPECT_EQ(store.GetItem(id, out.data(), 31), 0);
  EXPECT_EQ(store.GetItem(id, nullptr, 32), 0);
  EXPECT_EQ(store.GetCount(), 1);
}

TEST(ClsDataBlockStore, StoringTwiceKeepsOneEntryWithTheSecondBytes) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  const DWORD a = ProgramItemId(0);
  const DWORD b = ProgramItemId(1);
  std::vector<BYTE> first = Bytes(12, 1);
  std::vector<BYTE> second = Bytes(12, 2);
  std::vector<BYTE> big = Bytes(3200, 3);
  EXPECT_EQ(store.SetItem(a, first.data(), 12), 1);
  EXPECT_EQ(store.SetItem(b, big.data(), 3200), 1);
  EXPECT_EQ(store.SetItem(a, second.data(), 12), 1);
  EXPECT_EQ(store.GetCount(), 2);
  // Storing item 0 again replaces its bytes in place: it stays at index 0 and does not move behind
  // item 1.
  EXPECT_EQ(store.GetIdAt(0), a);
  EXPECT_EQ(store.GetIdAt(1), b);
  EXPECT_EQ(store.GetIdAt(2), 0u);
  EXPECT_EQ(store.GetIdAt(-1), 0u);
  std::vector<BYTE> out = Bytes(12, 0);
  store.GetItem(a, out.data(), 12);
  EXPECT_EQ(out, second);
}

TEST(ClsDataBlockStore, RemoveKeepsTheOrderOfTheOthers) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  const std::vector<BYTE> four = Bytes(4, 5);
  for (int p : {5, 6, 8}) EXPECT_EQ(store.SetItem(ProgramItemId(p), four.data(), 4), 1);
  EXPECT_EQ(store.RemoveItem(ProgramItemId(6)), 1);
  EXPECT_EQ(store.RemoveItem(ProgramItemId(6)), 1);      // not stored: still 1
  EXPECT_EQ(store.RemoveItem(ProgramItemId(124)), 0);    // outside the table
  EXPECT_EQ(store.HasItem(ProgramItemId(6)), 0);
  ASSERT_EQ(store.GetCount(), 2);
  EXPECT_EQ(store.GetIdAt(0), ProgramItemId(5));
  EXPECT_EQ(store.GetIdAt(1), ProgramItemId(8));
  store.Clear();
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(store.GetItemSize(ProgramItemId(5)), 4);  // the table stays
}

}  // namespace
