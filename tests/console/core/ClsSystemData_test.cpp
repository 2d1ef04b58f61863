// The system data manager's items: ReadItems and WriteItems offline and online (through the
// scripted transfer dialogs), their results, codes and last errors.
#include "console/core/ClsSystemData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <vector>

#include "FakeAppServices.h"
#include "FakeDataStoreHost.h"
#include "FakeDataTransfer.h"
#include "StoreTestEnv.h"

namespace {

// The content depends on the id and the seed, so two blocks of one item with different seeds stand
// for old and new content, and the same pair can be rebuilt later as the expected value.
std::vector<BYTE> Block(DWORD id, int seed) { return ItemBytes(id, ItemSizeOf(3, id), seed); }

// The bytes of the listed items back to back.
std::vector<BYTE> Joined(const CClsItemIdList& ids, int seed) {
  // There is no header or padding between blocks. This is the layout ReadItems fills and
  // WriteItems takes apart, so the order of the ids decides where each item lies.
  std::vector<BYTE> all;
  for (DWORD id : ids) {
    const std::vector<BYTE> b = Block(id, seed);
    all.insert(all.end(), b.begin(), b.end());
  }
  return all;
}

// Must use the same first argument to ItemSizeOf as Block, or a buffer sized here would not match
// the bytes from Joined.
int SizeOf(const CClsItemIdList& ids) {
  int n = 0;
  for (DWORD id : ids) n += ItemSizeOf(3, id);
  return n;
}

// Each test gets its own manager wired to a recording host and a scripted transfer. Tests steer it
// through app.mode, where 4 works on the held items alone and 5 and 6 go through the transfer.
struct SystemData : ::testing::Test {
  SystemData() { app.mode = 4; }
  // Puts items into the current store as an open document holds them.
  void Hold(const CClsItemIdList& ids, int seed) {
    // Goes straight to the store, past WriteItems, so nothing is sent and the modified flag stays
    // clear. OfflineWriteStoresAndTracksChanges depends on that.
    for (DWORD id : ids) {
      const std::vector<BYTE> b = Block(id, seed);
      EXPECT_EQ(data.GetCurrentStore().SetItem(id, b.data(), static_cast<int>(b.size())), 1);
    }
  }
  std::vector<BYTE> Held(DWORD id) {
    std::vector<BYTE> b(static_cast<std::size_t>(ItemSizeOf(3, id)));
    // A failed expectation does not stop the test; the caller then compares whatever the buffer
    // holds and reports a second mismatch.
    EXPECT_EQ(data.GetCurrentStore().GetItem(id, b.data(), static_cast<int>(b.size())), 1) << std::hex << id;
    return b;
  }

  StoreTestDir dir;
  FakeAppServices app;
  FakeDataStoreHost host;
  FakeDataTransfer transfer;
  // Keeps pointers to host and transfer, so it is declared after them: members are built in this
  // order and destroyed in reverse.
  CClsSystemData data{&host, &transfer};
};

TEST_F(SystemData, OfflineReadCopiesTheItemsBackToBackInListOrder) {
  // The ids are deliberately not in ascending order, so a read that sorted them would fail the
  // comparison.
  const CClsItemIdList ids = {ProgramItemId(9), ProgramItemId(0), 0x10030001u};
  Hold(ids, 1);
  std::vector<BYTE> buffer(static_cast<std::size_t>(SizeOf(ids)));
  EXPECT_EQ(data.ReadItems(ids, buffer.data(), TRUE), kDataDone);
  EXPECT_EQ(buffer, Joined(ids, 1));
  EXPECT_TRUE(transfer.gets.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SystemData, ReadFailuresAndTheirCodes) {
  Hold({ProgramItemId(9)}, 1);
  struct Case {
    int mode;
    CClsItemIdList ids;
    bool nullBuffer;
    const char* code;  // nullptr: no box
  };
  // Item 10 is merely not held and gives 1A20. Item 124 is refused for itself with 1A22, as
  // writing it fails too although a write does not need the item to be held. One bad id fails the
  // whole list, even after a good one. Mode 7 fails without a box.
  const Case cases[] = {
      {4, {}, false, "012F1A21"},
      {4, {ProgramItemId(9)}, true, "012F1A21"},
      {4, {ProgramItemId(9), ProgramItemId(124)}, false, "012F1A22"},
      {4, {ProgramItemId(9), ProgramItemId(10)}, false, "012F1A20"},
      {2, {ProgramItemId(9)}, false, "012F1A24"},
      {7, {ProgramItemId(9)}, false, nullptr},
  };
  std::vector<BYTE> buffer(8192);
  for (const Case& c : cases) {
    // Codes() is compared as a whole list, so boxes of the previous case have to go first.
    host.messages.clear();
    app.mode = c.mode;
    EXPECT_EQ(data.ReadItems(c.ids, c.nullBuffer ? nullptr : buffer.data(), TRUE), kDataFailed);
    if (c.code == nullptr) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      EXPECT_EQ(host.Codes(), std::vector<std::string>{c.code});
    }
  }
  // Not interactive: the same failure shows nothing.
  host.messages.clear();
  data.SetInteractive(0);
  // The last case left mode 7, which shows no box anyway; only in mode 4 does the silence prove
  // that SetInteractive(0) works.
  app.mode = 4;
  EXPECT_EQ(data.ReadItems({ProgramItemId(124)}, buffer.data(), TRUE), kDataFailed);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SystemData, OnlineReadFetchesWhatIsNotHeldAndTheAlwaysFetchedItems) {
  app.mode = 5;
  // Held items carry seed 1 and the PBX copies seed 2, so the bytes in the buffer tell where each
  // item came from.
  Hold({ProgramItemId(9), ProgramItemId(0), ProgramItemId(999), ProgramItemId(100)}, 1);
  const CClsItemIdList ids = {ProgramItemId(9),   ProgramItemId(0),   ProgramItemId(101),
                              ProgramItemId(599), ProgramItemId(808), ProgramItemId(995),
                              ProgramItemId(999), ProgramItemId(100)};
  for (DWORD id : ids) transfer.pbx[id] = Block(id, 2);
  std::vector<BYTE> buffer(static_cast<std::size_t>(SizeOf(ids)));
  ASSERT_EQ(data.ReadItems(ids, buffer.data(), TRUE), kDataDone);
  ASSERT_EQ(transfer.gets.size(), 1u);
  // Items 0 and 999 are held and still requested, while 9 and 100 are not. The other four are
  // requested because the store lacks them. The request keeps the order of the caller's list.
  EXPECT_EQ(transfer.gets[0].ids,
            (std::vector<DWORD>{ProgramItemId(0), ProgramItemId(101), ProgramItemId(599), ProgramItemId(808),
                                ProgramItemId(995), ProgramItemId(999)}));
  // The transfer works on the open document's own store, so fetched items stay there. The next
  // read relies on this to find item 101 held.
  EXPECT_EQ(transfer.gets[0].store, &data.GetCurrentStore());
  EXPECT_EQ(transfer.gets[0].allData, FALSE);
  // The held items come from the cache, the fetched ones as the PBX sent them.
  std::vector<BYTE> expected;
  for (DWORD id : ids) {
    const bool cached = id == ProgramItemId(9) || id == ProgramItemId(100);
    const std::vector<BYTE> b = Block(id, cached ? 1 : 2);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(buffer, expected);

  // Everything held now: only the always-fetched items go out again; none at all when the
  // list holds none of them.
  transfer.gets.clear();
  ASSERT_EQ(data.ReadItems({ProgramItemId(101), ProgramItemId(0)}, buffer.data(), TRUE), kDataDone);
  ASSERT_EQ(transfer.gets.size(), 1u);
  EXPECT_EQ(transfer.gets[0].ids, std::vector<DWORD>{ProgramItemId(0)});
  ASSERT_EQ(data.ReadItems({ProgramItemId(101), ProgramItemId(9)}, buffer.data(), TRUE), kDataDone);
  // The list was not cleared after the previous read, so a count still at 1 means this read
  // started no transfer.
  EXPECT_EQ(transfer.gets.size(), 1u);
}

TEST_F(SystemData, OnlineReadEndings) {
  struct Case {
    FakeDataTransfer::Ending ending;
    int result;
    const char* code;  // box shown, nullptr none
    int lastResult;    // 0: no last error
  };
  // The box code starts with the transfer's code in four hex digits: 50 is 0x32, giving 00321A2F.
  // A code of -1 has a fixed box instead and leaves no last error. 87, 92 and 175 show no box but
  // are kept for TakeLastError, and a cancelled read leaves nothing at all.
  const Case cases[] = {
      {FakeDataTransfer::Done(), kDataDone, nullptr, 0},
      {FakeDataTransfer::Cancelled(), kDataFailed, nullptr, 0},
      {FakeDataTransfer::Failed(87), kDataCommFailed, nullptr, 87},
      {FakeDataTransfer::Failed(92), kDataCommFailed, nullptr, 92},
      {FakeDataTransfer::Failed(175), kDataCommFailed, nullptr, 175},
      {FakeDataTransfer::Failed(-1), kDataFailed, "012F1A23", 0},
      {FakeDataTransfer::Failed(50), kDataFailed, "00321A2F", 50},
  };
  app.mode = 6;
  std::vector<BYTE> buffer(64);
  for (const Case& c : cases) {
    host.messages.clear();
    transfer.script = {c.ending};
    // Item 100 is fetched only when it is not held. Without the clearing, a held copy would answer
    // the read and the scripted ending would never be used.
    data.GetCurrentStore().Clear();
    EXPECT_EQ(data.ReadItems({ProgramItemId(100)}, buffer.data(), TRUE), c.result) << c.ending.code;
    EXPECT_EQ(host.Codes(), c.code ? std::vector<std::string>{c.code} : std::vector<std::string>{});
    int code = 0;
    int place = 0;
    EXPECT_EQ(data.TakeLastError(code, place), c.lastResult != 0 ? TRUE : FALSE);
    if (c.lastResult != 0) {
      EXPECT_EQ(code, c.lastResult);
      EXPECT_EQ(place, kPlaceReadItems);
      // Taking the error also forgets it, so a later case that expects none is not handed the
      // error of an earlier one.
      EXPECT_EQ(data.TakeLastError(code, place), FALSE);
    }
  }
  // "shown" 0 keeps the failure boxes of the transfer away.
  host.messages.clear();
  transfer.script = {FakeDataTransfer::Failed(50)};
  // The result is still kDataFailed; only the box is dropped. The flag also reaches the transfer
  // itself, as the last check shows.
  EXPECT_EQ(data.ReadItems({ProgramItemId(100)}, buffer.data(), FALSE), kDataFailed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(transfer.gets.back().shown, FALSE);
}

TEST_F(SystemData, NoSecondTransferStartsWhileOneRuns) {
  app.mode = 5;
  std::vector<BYTE> inner(8);
  // The start values must differ from kDataFailed, or the checks below would pass even if the
  // callback never ran.
  int nestedRead = -2;
  int nestedWrite = -2;
  bool nested = false;
  transfer.whileRunning = [&] {
    // If a nested call did start a transfer, that transfer would run this callback again; the flag
    // ends the recursion so the test fails instead of looping.
    if (nested) return;
    nested = true;
    // Item 2 is not held, so this read cannot be answered from the store and would need a transfer
    // of its own.
    nestedRead = data.ReadItems({ProgramItemId(2)}, inner.data(), TRUE);
    nestedWrite = data.WriteItems({ProgramItemId(2)}, inner.data(), TRUE);
  };
  std::vector<BYTE> outer(32);
  EXPECT_EQ(data.ReadItems({ProgramItemId(100)}, outer.data(), TRUE), kDataDone);
  EXPECT_EQ(nestedRead, kDataFailed);
  EXPECT_EQ(nestedWrite, kDataFailed);
  EXPECT_EQ(transfer.gets.size(), 1u);
  EXPECT_TRUE(transfer.sets.empty());
  // The nested calls are turned away silently, even though they pass TRUE for showing boxes.
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SystemData, OfflineWriteStoresAndTracksChanges) {
  const CClsItemIdList ids = {ProgramItemId(9), ProgramItemId(100)};
  Hold(ids, 1);
  std::vector<BYTE> same = Joined(ids, 1);
  // Writing bytes equal to the held ones is not a change, so the flag stays clear.
  EXPECT_EQ(data.WriteItems(ids, same.data(), TRUE), kDataDone);
  EXPECT_FALSE(data.IsModified());
  std::vector<BYTE> changed = Joined(ids, 4);
  EXPECT_EQ(data.WriteItems(ids, changed.data(), TRUE), kDataDone);
  EXPECT_TRUE(data.IsModified());
  EXPECT_EQ(Held(ProgramItemId(100)), Block(ProgramItemId(100), 4));
  EXPECT_TRUE(transfer.sets.empty());
  // An item written that the document did not hold yet is a change too.
  data.SetModified(FALSE);
  std::vector<BYTE> fresh = Block(ProgramItemId(101), 1);
  EXPECT_EQ(data.WriteItems({ProgramItemId(101)}, fresh.data(), TRUE), kDataDone);
  EXPECT_TRUE(data.IsModified());
}

TEST_F(SystemData, WritingCommandItemsStoresNothingAnd599ClearsTheOgmEntries) {
  // 501 and 540: entries whose first int32 is 3 carry a message in their third int32.
  auto entries = [](int size) {
    std::vector<BYTE> b(static_cast<std::size_t>(size), 0);
    // Entries are 12 bytes long. Entry 1, for example, gets 2 at offset 12 and 0x55 at offset 20.
    // Setting only the lowest byte is enough for a small little-endian int32.
    for (int e = 0; e < 10; ++e) {
      b[static_cast<std::size_t>(e * 12)] = static_cast<BYTE>(e % 2 == 0 ? 3 : 2);
      b[static_cast<std::size_t>(e * 12 + 8)] = 0x55;
    }
    return b;
  };
  std::vector<BYTE> b501 = entries(120);
  // 120 bytes hold exactly ten entries, while 1320 bytes hold 110, so this item has room past the
  // part that gets cleared.
  std::vector<BYTE> b540 = entries(1320);
  b540[130] = 0x77;  // beyond the first ten entries: untouched
  EXPECT_EQ(data.GetCurrentStore().SetItem(ProgramItemId(501), b501.data(), 120), 1);
  EXPECT_EQ(data.GetCurrentStore().SetItem(ProgramItemId(540), b540.data(), 1320), 1);
  const CClsItemIdList ids = {ProgramItemId(599), ProgramItemId(999), ProgramItemId(995), ProgramItemId(808)};
  std::vector<BYTE> buffer = Joined(ids, 3);
  EXPECT_EQ(data.WriteItems(ids, buffer.data(), TRUE), kDataDone);
  // The write reports success, yet none of the four items may appear in the store.
  for (DWORD id : ids) EXPECT_EQ(data.GetCurrentStore().HasItem(id), 0) << std::hex << id;
  const std::vector<BYTE> h501 = Held(ProgramItemId(501));
  const std::vector<BYTE> h540 = Held(ProgramItemId(540));
  for (int e = 0; e < 10; ++e) {
    // Even entries start with 3 and lose their message; odd ones start with 2 and keep it.
    const BYTE expect = e % 2 == 0 ? 0 : 0x55;
    EXPECT_EQ(h501[static_cast<std::size_t>(e * 12 + 8)], expect) << e;
    EXPECT_EQ(h540[static_cast<std::size_t>(e * 12 + 8)], expect) << e;
  }
  EXPECT_EQ(h540[130], 0x77);
  EXPECT_EQ(data.GetCurrentStore().HasItem(ProgramItemId(541)), 0);  // not held: skipped
}

TEST_F(SystemData, OnlineWriteSendsFirstAndStoresOnlyOnSuccess) {
  app.mode = 5;
  const CClsItemIdList ids = {ProgramItemId(9), ProgramItemId(100)};
  Hold(ids, 1);
  std::vector<BYTE> same = Joined(ids, 1);
  ASSERT_EQ(data.WriteItems(ids, same.data(), TRUE), kDataDone);
  EXPECT_TRUE(data.IsModified());  // set by any successful online write
  ASSERT_EQ(transfer.sets.size(), 1u);
  EXPECT_EQ(transfer.sets[0].ids, (std::vector<DWORD>{ProgramItemId(9), ProgramItemId(100)}));
  // The blocks point into the caller's buffer rather than at copies, so that buffer has to live
  // until the transfer ends. Item 9 takes 100 bytes, which puts item 100 at offset 100.
  EXPECT_EQ(transfer.sets[0].blocks[0], same.data());
  EXPECT_EQ(transfer.sets[0].blocks[1], same.data() + 100);
  EXPECT_EQ(transfer.pbx[ProgramItemId(100)], Block(ProgramItemId(100), 1));

  struct Case {
    FakeDataTransfer::Ending ending;
    int result;
    const char* code;
    int lastResult;
  };
  // A cancelled write shows the same box as code -1, whereas a cancelled read shows none. Code 175
  // counts as a communication failure in both directions.
  const Case cases[] = {
      {FakeDataTransfer::Failed(73), kDataCommFailed, nullptr, 73},
      {FakeDataTransfer::Failed(175), kDataCommFailed, nullptr, 175},
      {FakeDataTransfer::Failed(-1), kDataFailed, "012F1A33", 0},
      {FakeDataTransfer::Failed(9), kDataFailed, "00091A3F", 9},
      {FakeDataTransfer::Cancelled(), kDataFailed, "012F1A33", 0},
  };
  // Seed 6 differs from the held seed 1, so anything stored by a failed write would show up in the
  // Held comparison.
  std::vector<BYTE> changed = Joined(ids, 6);
  for (const Case& c : cases) {
    host.messages.clear();
    transfer.script = {c.ending};
    EXPECT_EQ(data.WriteItems(ids, changed.data(), TRUE), c.result);
    EXPECT_EQ(host.Codes(), c.code ? std::vector<std::string>{c.code} : std::vector<std::string>{});
    int code = 0;
    int place = 0;
    EXPECT_EQ(data.TakeLastError(code, place), c.lastResult != 0 ? TRUE : FALSE);
    if (c.lastResult != 0) {
      EXPECT_EQ(code, c.lastResult);
      EXPECT_EQ(place, kPlaceWriteItems);
    }
    EXPECT_EQ(Held(ProgramItemId(100)), Block(ProgramItemId(100), 1));  // nothing stored
  }
  host.messages.clear();
  // Item 124 is refused online with the same code as offline.
  EXPECT_EQ(data.WriteItems({ProgramItemId(124)}, changed.data(), TRUE), kDataFailed);
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"012F1A32"});
}

TEST_F(SystemData, ALostLineIsToldByTheCodesOfItsOwnDirection) {
  // 73 loses the line only when sending, 87 and 92 only when reading: the other direction
  // reports them as a failed transfer with a box and keeps them for TakeLastError.
  app.mode = 5;
  std::vector<BYTE> buffer(64);
  host.messages.clear();
  transfer.script = {FakeDataTransfer::Failed(73)};
  data.GetCurrentStore().Clear();
  // 73 is 0x49, hence 00491A2F. This error is not taken here; the next failure replaces it, so the
  // loop below expects 87 first and not 73.
  EXPECT_EQ(data.ReadItems({ProgramItemId(100)}, buffer.data(), TRUE), kDataFailed);
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"00491A2F"});

  const CClsItemIdList ids = {ProgramItemId(9), ProgramItemId(100)};
  Hold(ids, 1);
  std::vector<BYTE> changed = Joined(ids, 6);
  for (int lost : {87, 92}) {
    host.messages.clear();
    transfer.script = {FakeDataTransfer::Failed(lost)};
    EXPECT_EQ(data.WriteItems(ids, changed.data(), TRUE), kDataFailed) << lost;
    char expected[16];
    // 87 is 0x57 and gives 00571A3F; 92 is 0x5C and gives 005C1A3F. The ending 1A3F marks a write,
    // 1A2F a read.
    std::snprintf(expected, sizeof expected, "%04X1A3F", lost);
    EXPECT_EQ(host.Codes(), std::vector<std::string>{expected}) << lost;
    int code = 0;
    int place = 0;
    EXPECT_EQ(data.TakeLastError(code, place), TRUE);
    EXPECT_EQ(code, lost);
    EXPECT_EQ(place, kPlaceWriteItems);
  }
}

TEST_F(SystemData, WriteFailuresOfTheCallerAndTheMode) {
  // Enough only because the cases below are expected to fail: item 9 alone takes 100 bytes, so a
  // case that succeeds needs a larger buffer.
  std::vector<BYTE> buffer(64);
  struct Case {
    int mode;
    CClsItemIdList ids;
    bool nullBuffer;
    const char* code;
  };
  // The codes mirror those of reading with a 3 in place of the 2: 1A31 for an empty list or null
  // buffer, 1A32 for a refused item, 1A34 for the mode. An item that is not held has no
  // counterpart, since writing it is allowed.
  const Case cases[] = {
      {4, {}, false, "012F1A31"},
      {4, {ProgramItemId(9)}, true, "012F1A31"},
      {1, {ProgramItemId(9)}, false, "012F1A34"},
      {7, {ProgramItemId(9)}, false, nullptr},
      {4, {ProgramItemId(124)}, false, "012F1A32"},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    app.mode = c.mode;
    EXPECT_EQ(data.WriteItems(c.ids, c.nullBuffer ? nullptr : buffer.data(), TRUE), kDataFailed);
    EXPECT_EQ(host.Codes(), c.code ? std::vector<std::string>{c.code} : std::vector<std::string>{});
  }
}

TEST_F(SystemData, ShowErrorStylesByTextNumber) {
  app.GetTextTable().SetText(10106, "Models differ.");
  app.GetTextTable().SetText(10107, "Open anyway?");
  app.GetTextTable().SetText(10227, "Failed.");
  // Text 10107 is shown with 10106 as the line above it, and the user's answer is returned. A code
  // of -1 leaves the code field empty.
  EXPECT_EQ(data.ShowError(10107, -1), kStoreIdYes);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Models differ.\nOpen anyway?");
  EXPECT_EQ(host.messages[0].icon, 48);
  EXPECT_EQ(host.messages[0].buttons, 4);
  EXPECT_EQ(host.messages[0].defaultButton, 1);
  EXPECT_EQ(host.messages[0].code, "");
  // Text number 0 falls back to text 10227, and the code is printed as eight upper-case hex
  // digits.
  data.ShowError(0, 0x012f1a2b);
  EXPECT_EQ(host.messages[1].text, "Failed.");
  EXPECT_EQ(host.messages[1].icon, 16);
  EXPECT_EQ(host.messages[1].code, "012F1A2B");
  data.ShowError(13018, 5);
  EXPECT_EQ(host.messages[2].lines, 3);
  data.SetInteractive(0);
  // Without interaction no box is recorded and the call returns 2, so a caller gets an answer
  // nobody gave.
  EXPECT_EQ(data.ShowError(10227, 1), 2);
  EXPECT_EQ(host.messages.size(), 3u);
}

TEST_F(SystemData, ResetForgetsTheOpenData) {
  Hold({ProgramItemId(9)}, 1);
  data.SetModified(TRUE);
  EXPECT_EQ(data.Reset(), 1);
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 0);
  EXPECT_FALSE(data.IsModified());
  // Both headers fall back to model 0xFFFF, so neither keeps the model of the data that was open.
  EXPECT_EQ(data.GetFileHeader().model, 0xFFFF);
  EXPECT_EQ(data.GetPbxHeader().model, 0xFFFF);
  EXPECT_EQ(data.GetDataVersionText(), "3.000");
}

TEST_F(SystemData, CommandLogsOnlyWhenTheRegistryAsksForThem) {
  // The fixture's manager was built before the registry values below exist, so it has no log path.
  EXPECT_EQ(data.GetShowLogPath(), "");
  CClsRegistry registry;
  ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, std::string(kProgramKey) + "\\LOG", 1), 0);
  registry.SetDword("InteractiveLog", 1);
  registry.SetString("InteractiveLogPathName", dir.path);
  registry.Close();
  // A log left by an earlier run, readable by all: it starts empty and owner-only.
  WriteAllBytes(dir.File("TestEdtCommand.txt"), {'o', 'l', 'd'});
  ::chmod(dir.File("TestEdtCommand.txt").c_str(), 0644);
  // A second manager is needed because the settings are in place only now. The registry key is
  // closed before it is built.
  CClsSystemData logged(&host, &transfer);
  EXPECT_EQ(logged.GetShowLogPath(), dir.File("TestShwCommand.txt"));
  EXPECT_EQ(logged.GetEditLogPath(), dir.File("TestEdtCommand.txt"));
  // The two names cover both cases: the edit log already exists with old content, the show log has
  // not been created by this test.
  for (const char* name : {"TestShwCommand.txt", "TestEdtCommand.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadAllBytes(dir.File(name)).empty());
    struct stat st {};
    // Has to stop on failure, since st would stay zeroed and the mode check would report a
    // misleading value.
    ASSERT_EQ(::stat(dir.File(name).c_str(), &st), 0);
    // The mask drops the file type bits. For the edit log this proves that the earlier 0644 was
    // tightened and not just left as found.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "owner-only before the first entry";
  }
}

}  // namespace
