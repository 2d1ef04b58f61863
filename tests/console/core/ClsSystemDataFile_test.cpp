// The system data file: round trip, conversion of older data, refusal of bad files without
// touching the open document, saves that fail or are killed half-way, and the two transfers.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FakeAppServices.h"
#include "FakeDataStoreHost.h"
#include "FakeDataTransfer.h"
#include "StoreTestEnv.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsSystemData.h"

// The largest single allocation while `g_watchAllocations` is set.
// Sanitizer builds keep their own allocator: there nothing is watched and the bound holds trivially.
std::atomic<bool> g_watchAllocations{false};
std::atomic<std::size_t> g_largestAllocation{0};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Replaces the global operator new of the whole test program, so allocations made deep inside a
// load are seen too. Outside the watched stretch it costs one flag test.
void* operator new(std::size_t n) {
  if (g_watchAllocations.load(std::memory_order_relaxed)) {
    std::size_t seen = g_largestAllocation.load();
    // Raises the maximum without a lock. When another thread has changed it, the exchange fails
    // and reloads seen, and the loop ends as soon as the stored value is at least n.
    while (n > seen && !g_largestAllocation.compare_exchange_weak(seen, n)) {
    }
  }
  // malloc may return null for 0 bytes, but operator new must return a valid pointer, so at least
  // one byte is asked for.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// The replacement new above takes its memory from malloc, so free is the matching release; GCC 12
// at -O3 inlines these into callers, sees a pointer from operator new reach free and warns
// -Wmismatched-new-delete, which is a false positive for a replaced pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

// Differs from the seeds the tests use for their own data, so the bytes of an item show whether it
// came from the default file.
constexpr int kDefaultSeed = 100;
// This comes to 1089 writes; the three fields are id, size and bytes. The fault tests rely on the
// exact number, so a change in how a save splits its writes shows up there.
constexpr int kSavedWrites = 3 + 3 * 362;  // two headers, the count, three fields per item

// Gives each test a folder of its own with a default file, the fakes and an empty document. Tests
// that need data in the document call New first.
struct DataFile : ::testing::Test {
  DataFile() {
    app.mode = 3;
    host.defaultPath = dir.File("Default.vzd");
    FullDataFile(3, kDefaultSeed).WriteTo(host.defaultPath);
  }
  // New: the default data as the open document.
  void New() { ASSERT_EQ(data.LoadFile(host.defaultPath, 1), kDataDone); }
  // Reads the stored block directly from the document's store, with the size that version 3 gives
  // the item, and so bypasses ReadItems.
  std::vector<BYTE> Held(DWORD id) {
    std::vector<BYTE> b(static_cast<std::size_t>(ItemSizeOf(3, id)));
    EXPECT_EQ(data.GetCurrentStore().GetItem(id, b.data(), static_cast<int>(b.size())), 1) << std::hex << id;
    return b;
  }
  // Changes one item through WriteItems, the way that also marks the document as modified.
  void Write(DWORD id, int seed) {
    const std::vector<BYTE> b = ItemBytes(id, ItemSizeOf(3, id), seed);
    ASSERT_EQ(data.WriteItems({id}, b.data(), TRUE), kDataDone);
  }
  // Every item of the open document, read through ReadItems in id order.
  std::vector<BYTE> ReadEverything() {
    CClsItemIdList ids;
    int size = 0;
    // The sizes are added up while the ids are collected, because the buffer has to hold all
    // blocks back to back before ReadItems fills it.
    ForEachItemId(kItemSizesV2, [&](DWORD id, int n) {
      ids.AddTail(id);
      size += n;
    });
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    EXPECT_EQ(data.ReadItems(ids, buffer.data(), TRUE), kDataDone);
    return buffer;
  }
  // A small good user file of the version in force.
  static RawDataFile SmallFile() {
    // The two headers take 32 bytes each and the count 4, so the first record starts at byte 68.
    // With 8 bytes of id and size and 12 of data, the second starts at byte 88. Several tests
    // patch the file at these offsets.
    RawDataFile f;
    f.Header(1, 0, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "").Int(2);
    f.Record(ProgramItemId(0), ItemBytes(ProgramItemId(0), 12, 5));
    f.Record(ProgramItemId(9), ItemBytes(ProgramItemId(9), 100, 5));
    return f;
  }

  StoreTestDir dir;
  FakeAppServices app;
  FakeDataStoreHost host;
  FakeDataTransfer transfer;
  // Comes last because it is given the addresses of the two fakes; it is also destroyed before
  // them.
  CClsSystemData data{&host, &transfer};
};

TEST_F(DataFile, ChangedNewFileSavedAndLoadedReadsBackByteForByte) {
  New();
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 362);
  Write(ProgramItemId(1), 1);
  Write(0x10030001u, 2);
  Write(ProgramItemId(999), 3);  // a command item: never stored
  const std::vector<BYTE> expected = ReadEverything();
  const std::string path = dir.File("Site.vzd");
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  // 64 bytes of headers, 4 for the count, 8 for id and size of each of the 362 items, and 106468
  // bytes of item data make 109432.
  EXPECT_EQ(static_cast<int>(ReadAllBytes(path).size()), 64 + 4 + 362 * 8 + 106468);

  // Empties the document, so the comparison below can be met only by what the file holds.
  data.Reset();
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  EXPECT_EQ(ReadEverything(), expected);
  EXPECT_EQ(Held(ProgramItemId(1)), ItemBytes(ProgramItemId(1), 3200, 1));
  EXPECT_EQ(DataFileText(data.GetFileHeader().dataVersion), "3.000");
  EXPECT_EQ(data.GetFileHeader().level, 1);
  // The path is listed once although the file was saved and then loaded. The default file, loaded
  // by New, is not listed.
  EXPECT_EQ(app.recentFiles, std::vector<std::string>{path});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(dir.Files().size(), 2u);  // no temporary file left beside them
}

TEST_F(DataFile, HeaderTextsOfEightCharactersKeepEveryCharacter) {
  RawDataFile f = SmallFile();
  // The second header starts at byte 32, its firmware text at 44 and its ROM text at 52.
  std::memcpy(f.bytes.data() + 32 + 12, "ABCDEFGH", 8);  // firmware text without terminator
  std::memcpy(f.bytes.data() + 32 + 20, "12345678", 8);  // ROM text right behind it
  const std::string path = dir.File("Eight.vzd");
  f.WriteTo(path);
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  // With all eight bytes in use there is no terminator, so the reader has to stop by length or it
  // would run on into the ROM text.
  EXPECT_EQ(DataFileText(data.GetPbxHeader().firmwareVersion), "ABCDEFGH");
  EXPECT_EQ(DataFileText(data.GetPbxHeader().romVersion), "12345678");
  ASSERT_EQ(data.SaveFile(dir.path + "/Eight.vzd"), kDataDone);
  const std::vector<BYTE> saved = ReadAllBytes(path);
  EXPECT_EQ(std::string(saved.begin() + 44, saved.begin() + 60), "ABCDEFGH12345678");
  EXPECT_EQ(dir.Files().size(), 2u);
}

TEST_F(DataFile, EveryHeaderFieldKeepsItsPlaceThroughLoadAndSave) {
  RawDataFile f = SmallFile();
  BYTE reserved[4];
  BYTE reserved2[4];
  // Two different values, so that a load or save which swapped the reserved fields would be
  // noticed.
  StoreLe32(reserved, 0x11223344);
  StoreLe32(reserved2, 0x55667788);
  std::memcpy(f.bytes.data() + 32 + 8, reserved, 4);
  std::memcpy(f.bytes.data() + 32 + 28, reserved2, 4);
  // The length 16 is given explicitly because the literal contains zero bytes, which pad both
  // texts to eight.
  std::memcpy(f.bytes.data() + 32 + 12, "FW-1\0\0\0\0ROM-2\0\0\0", 16);
  const std::string path = dir.File("Fields.vzd");
  f.WriteTo(path);
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  const SDataFilePbxHeader& pbx = data.GetPbxHeader();
  EXPECT_EQ(pbx.reserved, 0x11223344);
  EXPECT_EQ(pbx.reserved2, 0x55667788);
  EXPECT_EQ(DataFileText(pbx.firmwareVersion), "FW-1");
  EXPECT_EQ(DataFileText(pbx.romVersion), "ROM-2");

  ASSERT_EQ(data.SaveFile(path), kDataDone);
  const std::vector<BYTE> saved = ReadAllBytes(path);
  ASSERT_GE(saved.size(), 64u);
  const SDataFileHeader& h = data.GetFileHeader();
  // The offsets spell out the first header: kind at 0, model at 4, a reserved field at 8, console
  // version at 12, data version at 20 and level at 28.
  EXPECT_EQ(LoadLe32(saved.data()), h.pbxType);
  EXPECT_EQ(LoadLe32(saved.data() + 4), h.model);
  EXPECT_EQ(LoadLe32(saved.data() + 8), h.reserved);
  EXPECT_EQ(std::string(saved.begin() + 12, saved.begin() + 17), std::string(h.consoleVersion, 5));
  EXPECT_EQ(std::string(saved.begin() + 20, saved.begin() + 25), "3.000");
  EXPECT_EQ(LoadLe32(saved.data() + 28), h.level);
  // The second header describes the PBX the data came from, so a save carries it over from the
  // loaded file byte for byte.
  EXPECT_EQ(std::vector<BYTE>(saved.begin() + 32, saved.begin() + 64),
            std::vector<BYTE>(f.bytes.begin() + 32, f.bytes.begin() + 64));
}

TEST_F(DataFile, OlderFileIsConvertedIntoTheChosenVersion) {
  RawDataFile old = FullDataFile(1, 7);
  // The count is little-endian: 0x41 + 0x100 = 321. It has to grow with the extra record, or the
  // loader would stop before reaching it.
  old.bytes[64] = 0x41;  // count 321: the v1 items and one record v1 does not know
  old.bytes[65] = 1;
  old.Record(ProgramItemId(154), ItemBytes(ProgramItemId(154), 4, 7));
  const std::string path = dir.File("Old.vzd");
  old.WriteTo(path);
  New();
  const int appliedBefore = host.versionApplied;

  host.selectAnswer = 0;  // Cancel in the version selection: nothing changes
  EXPECT_EQ(data.LoadFile(path, 1), kDataFailed);
  EXPECT_EQ(host.offeredPaths.back(), (std::vector<int>{1, 2, 3}));
  // The item still has the default seed, so the cancelled load has not reached the open document.
  EXPECT_EQ(Held(ProgramItemId(154)), ItemBytes(ProgramItemId(154), 4, kDefaultSeed));

  host.selectAnswer = -1;  // the preselected highest version
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 362);
  EXPECT_EQ(host.version.GetCurrent(), 3);
  // The new version is applied exactly once; the cancelled load before has not added to the
  // number.
  EXPECT_EQ(host.versionApplied, appliedBefore + 1);
  EXPECT_EQ(DataFileText(data.GetFileHeader().dataVersion), "3.000");
  ForEachItemId(kItemSizesV2, [&](DWORD id, int size) {
    const bool inOld = ItemSizeOf(1, id) != 0;
    // Items that version 1 knows keep the file's bytes with seed 7, and the others come from the
    // default file. Item 154 belongs to the others although the file has a record for it, because
    // the old table decides and not the record.
    EXPECT_EQ(Held(id), ItemBytes(id, size, inOld ? 7 : kDefaultSeed)) << std::hex << id;
  });
}

// Item tables of an imagined older and newer version in which items changed size.
constexpr SItemSizeRange kOlderSizes[] = {{ProgramItemId(100), ProgramItemId(100), 16},
                                          {ProgramItemId(101), ProgramItemId(101), 48},
                                          {ProgramItemId(102), ProgramItemId(102), 8}};
constexpr SItemSizeRange kNewerSizes[] = {{ProgramItemId(100), ProgramItemId(103), 32}};

// Uses invented tables to cover four cases in one conversion: item 100 grows from 16 to 32 bytes,
// 101 shrinks from 48 to 32, 102 is known to the old table but not stored, and 103 is new.
TEST(DataConversion, ResizedItemsArePrefixCopiedAndZeroFilled) {
  CClsDataBlockStore old;
  CClsDataBlockStore defaults;
  CClsDataBlockStore target;
  old.SelectSizeTable(kOlderSizes);
  defaults.SelectSizeTable(kNewerSizes);
  target.SelectSizeTable(kNewerSizes);
  for (DWORD id : {ProgramItemId(100), ProgramItemId(101)}) {
    const std::vector<BYTE> b = ItemBytes(id, old.GetItemSize(id), 1);
    EXPECT_EQ(old.SetItem(id, b.data(), static_cast<int>(b.size())), 1);
  }
  for (int p = 100; p <= 103; ++p) {
    // A fill of 0xEE tells default bytes from the zeros that pad a grown item.
    const std::vector<BYTE> b(32, 0xEE);
    EXPECT_EQ(defaults.SetItem(ProgramItemId(p), b.data(), 32), 1);
  }
  CClsSystemData::ConvertItems(target, defaults, old);
  ASSERT_EQ(target.GetCount(), 4);
  std::vector<BYTE> got(32);
  // The tail must be zeros and not 0xEE: once an item has old data, no default bytes are mixed
  // into it.
  target.GetItem(ProgramItemId(100), got.data(), 32);  // grown: 16 old bytes, then zeros
  // Built whole rather than by resize(), which GCC 12 at -O3 flags with a false -Warray-bounds.
  const std::vector<BYTE> old100 = ItemBytes(ProgramItemId(100), 16, 1);
  std::vector<BYTE> expect(32, 0);
  std::copy(old100.begin(), old100.end(), expect.begin());
  EXPECT_EQ(got, expect);
  target.GetItem(ProgramItemId(101), got.data(), 32);  // shrunk: the first 32 old bytes
  expect = ItemBytes(ProgramItemId(101), 48, 1);
  expect.resize(32);
  EXPECT_EQ(got, expect);
  for (int p : {102, 103}) {  // known but not in the old data / unknown to the old table
    target.GetItem(ProgramItemId(p), got.data(), 32);
    EXPECT_EQ(got, std::vector<BYTE>(32, 0xEE)) << p;
  }
}

TEST_F(DataFile, BadFilesAreRefusedWithTheirCodesAndTheDocumentStays) {
  // Cuts the good file after n bytes, to end it inside a chosen field.
  auto prefix = [](std::size_t n) {
    RawDataFile f = SmallFile();
    f.bytes.resize(n);
    return f;
  };
  auto withInt = [](std::size_t at, INT v) {
    RawDataFile f = SmallFile();
    // Writes the value in little-endian order at any offset. The conversion to DWORD makes the
    // shifts work on an unsigned value, so -1 becomes four bytes of 0xFF.
    for (int i = 0; i < 4; ++i) f.bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
    return f;
  };
  auto withHeader = [](INT kind, INT model, const std::string& version) {
    RawDataFile f;
    f.Header(kind, model, "3.000", version, 1).PbxHeader(0xFFFF, 0xFFFF, "", "");
    RawDataFile good = SmallFile();
    // Puts the good count and records behind the altered header, so the header is the one thing
    // the loader can object to.
    f.bytes.insert(f.bytes.end(), good.bytes.begin() + 64, good.bytes.end());
    return f;
  };
  constexpr std::size_t kCount = 64;
  // This is byte 88. Cutting at 90 ends the file in the id, at 94 in the size and at 146 halfway
  // through the 100 data bytes.
  constexpr std::size_t kSecond = 68 + 8 + 12;  // the second record
  RawDataFile foreignSizes;
  foreignSizes.Header(1, 0, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "").Int(2);
  // 13 bytes for an item of 12. Neither record can be used, so the file is refused with the same
  // code as a count of 0.
  foreignSizes.Record(ProgramItemId(0), ItemBytes(ProgramItemId(0), 13, 5));
  foreignSizes.Record(0x7FFF0000u, ItemBytes(0x7FFF0000u, 12, 5));  // no such item
  RawDataFile text;
  const std::string words = "This is a note, not system data. It is long enough for both headers and more.";
  text.bytes.assign(words.begin(), words.end());
  struct Case {
    const char* what;
    RawDataFile file;
    const char* code;
  };
  const Case cases[] = {
      {"cut in the first header", prefix(20), "01031A01"},
      {"cut in the second header", prefix(50), "01031A02"},
      {"no count", prefix(kCount), "01031A04"},
      {"count of 0", withInt(kCount, 0), "012F1A05"},
      {"negative count", withInt(kCount, -1), "01031A04"},
      {"count that cannot fit", withInt(kCount, 0x7FFFFFFF), "01031A04"},
      {"cut in an id", prefix(kSecond + 2), "01031A06"},
      {"cut in a size", prefix(kSecond + 6), "01031A07"},
      {"cut in the bytes", prefix(kSecond + 8 + 50), "01031A07"},
      {"negative size", withInt(kSecond + 4, -100), "01031A07"},
      {"size beyond the file", withInt(kSecond + 4, 0x10000000), "01031A07"},
      {"another PBX kind", withHeader(7, 0, "3.000"), "012F1A0B"},
      {"a newer data version", withHeader(1, 0, "4.000"), "012F1A03"},
      {"no data version", withHeader(1, 0, "abc"), "012F1A03"},
      {"an unknown model", withHeader(1, 27, "3.000"), "012F1A0C"},
      {"not a data file", text, "012F1A0B"},
      {"no record of its item's size", foreignSizes, "012F1A05"},
  };
  New();
  // Makes the document modified, so the loop can also check that a refused load does not clear
  // that state.
  Write(ProgramItemId(9), 1);
  const std::vector<BYTE> before = ReadEverything();
  // Copied by value: a reference would follow the document, and the comparison below would hold
  // whatever a load had done to the header.
  const SDataFileHeader header = data.GetFileHeader();
  const std::string path = dir.File("Bad.vzd");
  for (const Case& c : cases) {
    host.messages.clear();
    c.file.WriteTo(path);
    EXPECT_EQ(data.LoadFile(path, 1), kDataFailed) << c.what;
    // Compares the whole list, so a bad file has to raise exactly one message and not a chain of
    // them.
    EXPECT_EQ(host.Codes(), std::vector<std::string>{c.code}) << c.what;
    EXPECT_EQ(data.GetCurrentStore().GetCount(), 362) << c.what;
    EXPECT_TRUE(data.IsModified()) << c.what;
    EXPECT_EQ(std::memcmp(&data.GetFileHeader(), &header, sizeof header), 0) << c.what;
  }
  EXPECT_EQ(ReadEverything(), before);

  host.messages.clear();
  EXPECT_EQ(data.LoadFile(dir.File("Missing.vzd"), 1), kDataFailed);
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"01021A0E"});
  // A file that cannot be opened is also taken off the list of recent files.
  EXPECT_EQ(host.removedRecent, std::vector<std::string>{dir.File("Missing.vzd")});
}

TEST_F(DataFile, CompatibleModelsAskFirst) {
  RawDataFile f;
  f.Header(1, 4, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "");
  RawDataFile good = SmallFile();
  f.bytes.insert(f.bytes.end(), good.bytes.begin() + 64, good.bytes.end());
  const std::string path = dir.File("Model4.vzd");
  f.WriteTo(path);
  // The file is of model 4, which the console accepts only after a question. No refuses the load
  // with that single message.
  host.questionAnswer = kStoreIdNo;
  EXPECT_EQ(data.LoadFile(path, 1), kDataFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].buttons, 4);
  host.questionAnswer = kStoreIdYes;
  EXPECT_EQ(data.LoadFile(path, 2), kDataDone);  // kind 1 file, console of kind 2: loose match
  // The document holds just the two records of the file: without a conversion the gaps are not
  // filled from the default file.
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 2);
}

TEST_F(DataFile, EveryFailedWriteOfASaveLeavesTheOldFileWhole) {
  New();
  const std::string path = dir.File("Site.vzd");
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  const std::vector<BYTE> old = ReadAllBytes(path);
  // Changes the document after the first save, so old and new file contents differ and a partial
  // replacement would show.
  Write(ProgramItemId(1), 9);
  const std::vector<BYTE> expected = ReadEverything();
  int n = 1;
  // Each round lets one more write through before the fault. The loop ends at the first save that
  // finishes before reaching write n.
  for (;; ++n) {
    host.messages.clear();
    data.SetWriteFaultHook([n](int write) { return write == n ? kFileNoSpace : kFileOk; });
    if (data.SaveFile(path) == kDataDone) break;
    ASSERT_EQ(ReadAllBytes(path), old) << "write " << n;
    ASSERT_EQ(host.messages.size(), 1u);
    // The first half of the code is the same for every failed write, while the second half may
    // differ with the place.
    ASSERT_EQ(host.messages[0].code.substr(0, 4), "0105") << n;
    ASSERT_EQ(dir.Files().size(), 2u) << "write " << n;
  }
  // Write 1090 is the first one that does not happen, which proves that each of the 1089 real
  // writes has failed once.
  EXPECT_EQ(n, kSavedWrites + 1);
  data.SetWriteFaultHook({});
  data.Reset();
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  EXPECT_EQ(ReadEverything(), expected);
}

TEST_F(DataFile, SaveWithoutTheFreeSpaceSettingLeavesTheOldFile) {
  New();
  const std::string path = dir.File("Site.vzd");
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  const std::vector<BYTE> old = ReadAllBytes(path);
  Write(ProgramItemId(1), 9);
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProgramKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  RegDeleteValue(key, "CheckDiskSize");  // without it no write has room
  RegCloseKey(key);
  EXPECT_EQ(data.SaveFile(path), kDataFailed);
  // The code begins with 0106 and not with the 0105 of a failed write, so lack of space at this
  // point is reported separately.
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"01061A10"});
  EXPECT_EQ(ReadAllBytes(path), old);
}

TEST_F(DataFile, SaveOfAnEmptyDocumentOrIntoAMissingFolderFails) {
  EXPECT_EQ(data.SaveFile(dir.File("Empty.vzd")), kDataFailed);
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"012F1A15"});
  // The refusal comes before the file is created, so no empty file is left behind.
  EXPECT_EQ(FileExists(dir.File("Empty.vzd")), 0);
  New();
  host.messages.clear();
  EXPECT_EQ(data.SaveFile(dir.File("no/such/folder/Site.vzd")), kDataFailed);
  EXPECT_EQ(host.Codes(), std::vector<std::string>{"01021A1E"});
}

// Runs a save in a child process that is killed at the given write (0: at some moment).
void SaveKilledInChild(CClsSystemData& data, const std::string& path, int atWrite) {
  // The child works on its own copy of the document, and its hook and its death leave the parent's
  // objects alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    data.SetWriteFaultHook([atWrite](int write) {
      // SIGKILL cannot be caught, so neither destructors nor cleanup run, as in a real crash in
      // the middle of a save.
      if (write == atWrite) raise(SIGKILL);
      return kFileOk;
    });
    for (;;) data.SaveFile(path);  // ends only by the kill
  }
  // Writes are counted from 1, so the hook does not fire for 0. The child saves over and over for
  // 30 ms until the parent kills it at an arbitrary point.
  if (atWrite == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  if (atWrite == 0) kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died from a signal; a child that ended normally would have tested
  // nothing.
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(DataFile, AProcessKilledDuringASaveLeavesTheOldFileWhole) {
  New();
  const std::string path = dir.File("Site.vzd");
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  const std::vector<BYTE> old = ReadAllBytes(path);
  Write(ProgramItemId(1), 9);
  // The points cover both headers, the first item, the middle and the last write. Even at the last
  // one the old file must still be in place.
  for (int at : {1, 2, 4, 500, kSavedWrites}) {
    SaveKilledInChild(data, path, at);
    ASSERT_EQ(ReadAllBytes(path), old) << "killed at write " << at;
  }
  // Killed at any moment of saving the changed data over and over: the file is the old or
  // the new data, whole.
  ASSERT_EQ(data.SaveFile(dir.File("New.vzd")), kDataDone);
  // The same document saved under another name gives the exact bytes a completed save would leave
  // at path.
  const std::vector<BYTE> changed = ReadAllBytes(dir.File("New.vzd"));
  SaveKilledInChild(data, path, 0);
  const std::vector<BYTE> after = ReadAllBytes(path);
  EXPECT_TRUE(after == old || after == changed);
}

TEST_F(DataFile, TransferFromPbxWritesANewFileOnlyWhenAllWent) {
  const std::string path = dir.File("Pbx.vzd");
  FullDataFile(3, 1).WriteTo(path);
  const std::vector<BYTE> old = ReadAllBytes(path);
  host.pbx.SetModel(4);  // compatible with the console's 0: the load below asks first
  host.pbx.SetPbxType(1);
  host.pbx.SetFirmwareVersion("3.000");
  // Longer than the eight bytes the header has for it: the file gets ROM-1234.
  host.pbx.SetRomVersion("ROM-12345678");
  app.model = 0;

  struct Case {
    int mode;
    FakeDataTransfer::Ending ending;
    int faultAt;
    int result;
    const char* code;  // nullptr: no box
  };
  // Counted as in kSavedWrites, write 5 is the size of the first item and write 702 = 3 + 3 * 233
  // the bytes of the 233rd. A transfer error number becomes the first half of the code in
  // hexadecimal, so 40 gives 0028.
  const Case cases[] = {
      {7, FakeDataTransfer::Done(), 0, kDataFailed, nullptr},
      {2, FakeDataTransfer::Done(), 0, kDataFailed, "012F1A4B"},
      {5, FakeDataTransfer::Cancelled(), 0, kDataFailed, ""},
      {5, FakeDataTransfer::Failed(175), 0, kDataCommFailed, nullptr},
      {6, FakeDataTransfer::Failed(-1), 0, kDataFailed, "012F1A4A"},
      {5, FakeDataTransfer::Failed(40), 0, kDataFailed, "00281A4F"},
      {5, FakeDataTransfer::Done(), 5, kDataFailed, "01051A47"},
      {5, FakeDataTransfer::Done(), 702, kDataFailed, "01051A48"},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    app.mode = c.mode;
    transfer.script = {c.ending};
    const int at = c.faultAt;
    data.SetWriteFaultHook([at](int write) { return write == at ? kFileNoSpace : kFileOk; });
    EXPECT_EQ(data.ReadPbxToFile(path, FALSE), c.result) << c.code;
    EXPECT_EQ(host.Codes(), c.code ? std::vector<std::string>{c.code} : std::vector<std::string>{});
    // However the transfer ends, the file that was there before keeps its bytes, also when
    // hundreds of new fields were already written.
    EXPECT_EQ(ReadAllBytes(path), old) << c.code;
    EXPECT_EQ(dir.Files().size(), 2u);
  }
  int code = 0;
  int place = 0;
  EXPECT_EQ(data.TakeLastError(code, place), TRUE);
  // The last failure stays available after its message, together with the operation it belongs to.
  EXPECT_EQ(place, kPlaceReadPbx);

  host.messages.clear();
  data.SetWriteFaultHook({});
  app.mode = 5;
  // Seeds the bytes the fake delivers, so the file and the document can be checked against Pattern
  // with 42.
  transfer.seed = 42;
  ASSERT_EQ(data.ReadPbxToFile(path, FALSE), kDataDone);
  EXPECT_EQ(transfer.gets.back().allData, TRUE);
  EXPECT_EQ(transfer.gets.back().noCancel, FALSE);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].icon, 64);
  const std::vector<BYTE> file = ReadAllBytes(path);
  EXPECT_EQ(std::string(file.begin() + 44, file.begin() + 60), std::string("3.000\0\0\0ROM-1234", 16));
  // Byte 36 is the model in the second header, at 32 + 4. The console's own model is 0, so the
  // value can have come only from the PBX record.
  EXPECT_EQ(file[36], 4);  // the connected PBX's model
  EXPECT_EQ(Held(ProgramItemId(13)), FakeDataTransfer::Pattern(ProgramItemId(13), 216, 42));

  app.mode = 4;
  data.Reset();
  // Loads the file into an emptied document, which shows that the transferred data is a complete
  // and readable file.
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  ForEachItemId(kItemSizesV2, [&](DWORD id, int size) {
    EXPECT_EQ(Held(id), FakeDataTransfer::Pattern(id, size, 42)) << std::hex << id;
  });

  // Quiet: no message and no cancel.
  host.messages.clear();
  app.mode = 6;
  transfer.script = {FakeDataTransfer::Failed(40)};
  // The same error 40 raised a message with code 00281A4F above; with TRUE it comes back in the
  // result alone.
  EXPECT_EQ(data.ReadPbxToFile(path, TRUE), kDataFailed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(transfer.gets.back().noCancel, TRUE);
}

TEST_F(DataFile, TransferToPbxSendsTheFileAsAPbxOfKindTwoTakesIt) {
  app.pbxType = 2;
  app.mode = 5;
  host.pbx.SetPbxType(2);
  host.pbx.SetFirmwareVersion("3.000");
  RawDataFile f;
  f.Header(2, 0, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "").Int(3);
  // Holds the numbers 5 and 4. The 5 has to reach the PBX as 0 while the 4 goes through.
  f.Record(ProgramItemId(3), RawDataFile().Int(5).Int(4).bytes);
  std::vector<BYTE> b414 = RawDataFile().Int(6).Int(1).Int(5).Int(2).bytes;
  b414.resize(64, 0);
  f.Record(ProgramItemId(414), b414);
  // Two entries 36 bytes apart, each a number followed by a text: 9 with 725 at byte 0, and 8 with
  // 7250 at byte 36.
  std::vector<BYTE> sn71(864, 0);
  sn71[0] = 9;
  std::memcpy(sn71.data() + 4, "725", 3);
  sn71[36] = 8;
  std::memcpy(sn71.data() + 40, "7250", 4);
  f.Record(0x10030001u, sn71);
  const std::string path = dir.File("Send.vzd");
  f.WriteTo(path);

  ASSERT_EQ(data.SendFileToPbx(path, FALSE), kDataDone);
  ASSERT_EQ(transfer.sets.size(), 1u);
  EXPECT_EQ(transfer.sets[0].allData, TRUE);
  EXPECT_EQ(transfer.sets[0].allIds.size(), 3u);
  EXPECT_EQ(transfer.pbx[ProgramItemId(3)], (RawDataFile().Int(0).Int(4).bytes));
  // Of the numbers 6, 1, 5, 2 the first pair is cleared and the second is sent unchanged. The 5 is
  // kept here although the 5 in item 3 was not.
  std::vector<BYTE> sent414 = RawDataFile().Int(0).Int(0).Int(5).Int(2).bytes;
  sent414.resize(64, 0);
  EXPECT_EQ(transfer.pbx[ProgramItemId(414)], sent414);
  // The entry with 9 is blanked in full, text included, and the one with 8 behind it stays at its
  // place.
  EXPECT_EQ(std::count(transfer.pbx[0x10030001u].begin(), transfer.pbx[0x10030001u].begin() + 36, 0), 36);
  EXPECT_EQ(transfer.pbx[0x10030001u][36], 8);
  // The file is of the version in force, so its three items are sent and held without being
  // completed from the default file.
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 3);
  EXPECT_EQ(host.messages.size(), 1u);

  struct Case {
    FakeDataTransfer::Ending ending;
    int result;
    const char* code;
  };
  // Error 73 reports a communication failure without a box. Error 5 appears as 0005 at the start
  // of its code, and -1 gets a code of its own.
  const Case cases[] = {
      {FakeDataTransfer::Failed(73), kDataCommFailed, nullptr},
      {FakeDataTransfer::Failed(-1), kDataFailed, "012F1A5A"},
      {FakeDataTransfer::Failed(5), kDataFailed, "00051A5F"},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    transfer.script = {c.ending};
    EXPECT_EQ(data.SendFileToPbx(path, FALSE), c.result);
    EXPECT_EQ(host.Codes(), c.code ? std::vector<std::string>{c.code} : std::vector<std::string>{});
  }
  host.messages.clear();
  app.mode = 4;
  EXPECT_EQ(data.SendFileToPbx(path, FALSE), kDataFailed);
  // In mode 4 the call fails without a message, so the caller cannot rely on a box to explain it.
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DataFile, OlderFileSentToThePbxIsConvertedFirst) {
  app.mode = 6;
  host.pbx.SetPbxType(1);
  // Needed before the call: a file to be sent is compared with the firmware version, and without
  // that text it would be refused.
  host.pbx.SetFirmwareVersion("3.000");
  const std::string path = dir.File("Old.vzd");
  FullDataFile(1, 7).WriteTo(path);
  ASSERT_EQ(data.SendFileToPbx(path, TRUE), kDataDone);
  EXPECT_EQ(transfer.sets.back().allIds.size(), 362u);
  EXPECT_EQ(transfer.sets.back().noCancel, TRUE);
  EXPECT_EQ(transfer.pbx[ProgramItemId(154)], ItemBytes(ProgramItemId(154), 4, kDefaultSeed));
  // Item 153 exists in version 1 and keeps the file's bytes, while 154 was added from the default
  // file.
  EXPECT_EQ(transfer.pbx[ProgramItemId(153)], ItemBytes(ProgramItemId(153), 4, 7));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DataFile, DefaultFileItemsAndABrokenDefaultFile) {
  const CClsItemIdList ids = {ProgramItemId(9), 0x10040008u};
  std::vector<BYTE> buffer(100 + 288);
  // The blocks are laid back to back in the order of the ids: 100 bytes of item 9, then 288 of the
  // other.
  ASSERT_EQ(data.ReadDefaultItems(ids, buffer.data()), 1);
  std::vector<BYTE> expected = ItemBytes(ProgramItemId(9), 100, kDefaultSeed);
  const std::vector<BYTE> last = ItemBytes(0x10040008u, 288, kDefaultSeed);
  expected.insert(expected.end(), last.begin(), last.end());
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(data.ReadDefaultItems({ProgramItemId(124)}, buffer.data()), 0);

  // The count at byte 64 is made unusable while the records behind it stay good.
  for (INT count : {0, -1, -400}) {
    RawDataFile broken = FullDataFile(3, kDefaultSeed);
    for (int i = 0; i < 4; ++i) broken.bytes[64 + static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<DWORD>(count) >> (8 * i));
    broken.WriteTo(host.defaultPath);
    EXPECT_EQ(data.LoadDefaultFile(), 0) << count;
    // The same ids were read successfully above, so items of the earlier good file must not be
    // served once the file is broken.
    EXPECT_EQ(data.ReadDefaultItems(ids, buffer.data()), 0) << count;
    EXPECT_EQ(data.LoadFile(host.defaultPath, 1), kDataFailed) << count;
  }
}

TEST_F(DataFile, AHugeRecordSizeIsSkippedWithoutAllocatingIt) {
  // A sparse file of 2 GiB: one record claims 0x7FFFFFF0 bytes, a good record follows it.
  constexpr INT kHuge = 0x7FFFFFF0;
  RawDataFile head;
  head.Header(1, 0, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "").Int(2);
  // Writes just the id and the size of the record; its data is the hole made below.
  head.Int(static_cast<INT>(ProgramItemId(9))).Int(kHuge);
  RawDataFile good;
  good.Record(ProgramItemId(0), ItemBytes(ProgramItemId(0), 12, 5));
  const std::string path = dir.File("Sparse.vzd");
  head.WriteTo(path);
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // The good record starts where the huge one claims to end: 76 + 2147483632 = 2147483708, already
  // beyond a signed 32-bit offset. The loader has to skip with 64-bit positions to find it.
  const off_t end = static_cast<off_t>(head.bytes.size()) + kHuge;
  // Extends the file without writing data, so on a file system with sparse files the 2 GiB take
  // hardly any disk space.
  ASSERT_EQ(::ftruncate(fd, end), 0);
  ASSERT_EQ(::pwrite(fd, good.bytes.data(), good.bytes.size(), end), static_cast<ssize_t>(good.bytes.size()));
  ::close(fd);

  g_largestAllocation = 0;
  g_watchAllocations = true;
  const int loaded = data.LoadFile(path, 1);
  // Ends the watch before the assertions, whose own strings would otherwise be counted.
  g_watchAllocations = false;
  ASSERT_EQ(loaded, kDataDone) << ::testing::PrintToString(host.Codes());
  // The bound is 1 MiB against the nearly 2 GiB the record claims, so a buffer sized from the
  // file's number fails the test.
  EXPECT_LT(g_largestAllocation.load(), std::size_t{1} << 20);
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 1);
  EXPECT_EQ(Held(ProgramItemId(0)), ItemBytes(ProgramItemId(0), 12, 5));
}

TEST_F(DataFile, ARefusedLoadKeepsTheDataVersionInForce) {
  const std::string old = dir.File("Old.vzd");
  FullDataFile(1, 7).WriteTo(old);
  host.selectAnswer = 2;  // converted into version 2
  ASSERT_EQ(data.LoadFile(old, 1), kDataDone);
  ASSERT_EQ(host.version.GetCurrent(), 2);
  const int applied = host.versionApplied;
  RawDataFile cut = FullDataFile(3, 1);
  // Takes 10 bytes off the last item. Headers and version are good, so the failure comes late,
  // after the loader has learnt that the file is of version 3.
  cut.bytes.resize(cut.bytes.size() - 10);
  const std::string path = dir.File("Cut.vzd");
  cut.WriteTo(path);
  EXPECT_EQ(data.LoadFile(path, 1), kDataFailed);
  // The document still holds version 2 data, so the version in force must not follow the refused
  // file.
  EXPECT_EQ(host.version.GetCurrent(), 2);
  EXPECT_EQ(host.versionApplied, applied);
}

TEST_F(DataFile, ASecondTransferIsRefusedBeforeItTouchesTheRunningOne) {
  app.mode = 5;
  host.pbx.SetPbxType(1);
  host.pbx.SetFirmwareVersion("3.000");
  const std::string older = dir.File("Old.vzd");
  FullDataFile(1, 7).WriteTo(older);
  // Stands for data that has arrived halfway through the first transfer.
  const std::vector<BYTE> partial = ItemBytes(ProgramItemId(9), 100, 3);
  const struct {
    const char* what;
    std::function<int()> second;
  } cases[] = {
      {"read from the PBX", [&] { return data.ReadPbxToFile(dir.File("Second.vzd"), TRUE); }},
      {"send an older file", [&] { return data.SendFileToPbx(older, TRUE); }},
  };
  for (const auto& c : cases) {
    int second = -2;
    bool kept = false;
    bool inside = false;
    // Called by the fake in the middle of the running transfer; it starts the second one from
    // there, as a user action during the wait could.
    transfer.whileRunning = [&] {
      if (inside) return;  // the second transfer, should it ever run
      inside = true;
      CClsDataBlockStore& running = *transfer.gets.back().store;
      EXPECT_EQ(running.SetItem(ProgramItemId(9), partial.data(), 100), 1);  // what has come so far
      second = c.second();
      // The second call must be turned away before it clears or refills the store the first one is
      // still filling.
      kept = running.HasItem(ProgramItemId(9)) != 0;
    };
    ASSERT_EQ(data.ReadPbxToFile(dir.File("First.vzd"), TRUE), kDataDone) << c.what;
    EXPECT_EQ(second, kDataFailed) << c.what;
    EXPECT_TRUE(kept) << c.what;
    EXPECT_EQ(FileExists(dir.File("Second.vzd")), 0) << c.what;
    // One request in total: the second call has not got as far as the transfer.
    EXPECT_EQ(transfer.gets.size(), 1u) << c.what;
    transfer.gets.clear();
  }
  // The callback holds references to variables of the loop above, so it must not outlive it.
  transfer.whileRunning = {};
  EXPECT_EQ(transfer.sets.size(), 0u);
}

TEST_F(DataFile, SavedFilesAreOwnerOnlyAndAKilledSaveLeavesNothingForOthers) {
  New();
  // With no mask, the permissions found below are those the save itself asked for and not the
  // effect of the user's settings. The old mask is put back further down.
  const mode_t mask = umask(0);
  const std::string path = dir.File("Site.vzd");
  // The temporary file is owner-only before the first byte goes in.
  std::vector<mode_t> modes;
  data.SetWriteFaultHook([&](int write) {
    // At the first write the temporary file exists but has no content yet, the moment when its
    // permissions matter.
    if (write == 1) {
      for (const std::string& name : dir.Files()) {
        struct stat t {};
        if (name.find(".tmp") != std::string::npos && ::stat(dir.File(name).c_str(), &t) == 0) modes.push_back(t.st_mode & 0777);
      }
    }
    return kFileOk;
  });
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  data.SetWriteFaultHook({});
  // Exactly one entry is expected, which also proves that the hook has found a temporary file.
  EXPECT_EQ(modes, std::vector<mode_t>{0600});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The temporary file of a save killed half-way holds the data: readable by its owner only.
  SaveKilledInChild(data, path, 500);
  std::vector<std::string> files = dir.Files();
  // The default file, the saved file and the temporary one the killed child could not remove.
  ASSERT_EQ(files.size(), 3u);
  for (const std::string& name : files) {
    ASSERT_EQ(::stat(dir.File(name).c_str(), &st), 0);
    // The default file was written by the test itself, so its permissions say nothing about a
    // save.
    if (name != "Default.vzd") {
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
  }
  // The next save removes it.
  ASSERT_EQ(data.SaveFile(path), kDataDone);
  EXPECT_EQ(dir.Files().size(), 2u);
  // Through a symbolic link the link stays and its target is saved.
  ASSERT_EQ(::symlink("Site.vzd", dir.File("Link.vzd").c_str()), 0);
  Write(ProgramItemId(1), 9);
  ASSERT_EQ(data.SaveFile(dir.File("Link.vzd")), kDataDone);
  // lstat looks at the link itself, while stat would follow it and report the target.
  ASSERT_EQ(::lstat(dir.File("Link.vzd").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  umask(mask);
  data.Reset();
  // Loads by the target's own name, so the changed item is found only if the save through the link
  // went there.
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  EXPECT_EQ(Held(ProgramItemId(1)), ItemBytes(ProgramItemId(1), ItemSizeOf(3, ProgramItemId(1)), 9));
}

// Opening a FIFO in the usual way waits for a writer, and /dev/zero has no end. The load has to
// recognise that neither is a regular file before it reads, or this test would hang.
TEST_F(DataFile, AFifoOrADeviceIsNoDataFile) {
  const std::string fifo = dir.File("Pipe.vzd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  New();
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    host.messages.clear();
    EXPECT_EQ(data.LoadFile(path, 1), kDataFailed) << path;
    // The same code as for a file that does not exist.
    EXPECT_EQ(host.Codes(), std::vector<std::string>{"01021A0E"}) << path;
    EXPECT_EQ(data.GetCurrentStore().GetCount(), 362);
  }
}

}  // namespace
