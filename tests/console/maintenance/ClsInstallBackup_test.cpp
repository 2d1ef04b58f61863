// The install backup: kept aside under a name of its own rather than overwritten, compared with
// the data read and with a restore read back, copied with a check, removed only when asked.
#include "console/maintenance/ClsInstallBackup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <regex>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsSystemData.h"
#include "tests/console/core/StoreTestEnv.h"

namespace {

class InstallBackup : public ::testing::Test {
 protected:
  // A backup of every item of data version 3, as read from a PBX of firmware 3.000.
  std::vector<BYTE> WriteBackup(int seed) {
    RawDataFile file;
    const int major = 3;
    file.Header(1, 0, "3.000", "3.000", 1).PbxHeader(1, 0, "3.000", "VRLMD420");
    file.Int(ItemCountOf(ItemSizeTableOf(major)));
    ForEachItemId(ItemSizeTableOf(major), [&](DWORD id, int size) { file.Record(id, ItemBytes(id, size, seed)); });
    file.WriteTo(backup.Path());
    return file.bytes;
  }
  void Load(const std::string& path, CClsDataBlockStore& store) {
    SDataFileHeader h1;
    SDataFilePbxHeader h2;
    ASSERT_EQ(CClsSystemData::ReadFileItems(path, h1, h2, store), 1);
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    for (const std::string& name : dir.Files())
      if (name.rfind("backup-", 0) == 0) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }

  StoreTestDir dir;
  CClsInstallBackup backup{dir.path};
};

}  // namespace

TEST_F(InstallBackup, AnEarlierBackupIsKeptUnderANameOfItsOwnNeverOverwritten) {
  std::string kept;
  EXPECT_TRUE(backup.KeepAside(kept)) << "no backup: nothing to keep";
  EXPECT_TRUE(kept.empty());

  const std::vector<BYTE> first = WriteBackup(1);
  ASSERT_TRUE(backup.KeepAside(kept));
  EXPECT_FALSE(backup.Exists());
  EXPECT_TRUE(std::regex_match(kept, std::regex(".*/backup-[0-9]{8}-[0-9]{6}\\.vzd"))) << kept;
  EXPECT_EQ(ReadAllBytes(kept), first);

  // A second one within the same second gets a number; the first stays as it was.
  const std::vector<BYTE> second = WriteBackup(2);
  std::string keptToo;
  ASSERT_TRUE(backup.KeepAside(keptToo));
  EXPECT_NE(keptToo, kept);
  EXPECT_EQ(ReadAllBytes(kept), first);
  EXPECT_EQ(ReadAllBytes(keptToo), second);
  EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(InstallBackup, MatchesTheDataReadAndARestoreReadBackItemByItem) {
  WriteBackup(1);
  CClsDataBlockStore read;
  Load(backup.Path(), read);
  EXPECT_TRUE(backup.Matches(read));

  // One item's bytes differ, or one item is missing: no match.
  const DWORD id = read.GetIdAt(5);
  std::vector<BYTE> block(static_cast<std::size_t>(read.GetItemSize(id)));
  ASSERT_EQ(read.GetItem(id, block.data(), static_cast<int>(block.size())), 1);
  block[0] ^= 0x40;
  ASSERT_EQ(read.SetItem(id, block.data(), static_cast<int>(block.size())), 1);
  EXPECT_FALSE(backup.Matches(read));
  block[0] ^= 0x40;
  ASSERT_EQ(read.SetItem(id, block.data(), static_cast<int>(block.size())), 1);
  ASSERT_EQ(read.RemoveItem(read.GetIdAt(7)), 1);
  EXPECT_FALSE(backup.Matches(read));

  // A restore read back into a file: the same items match, others not, a damaged file not.
  const std::string check = backup.CheckPath();
  std::vector<BYTE> bytes = ReadAllBytes(backup.Path());
  WriteAllBytes(check, bytes);
  EXPECT_TRUE(backup.MatchesFile(check));
  bytes[bytes.size() - 1] ^= 0x01;
  WriteAllBytes(check, bytes);
  EXPECT_FALSE(backup.MatchesFile(check));
  bytes.resize(bytes.size() / 2);
  WriteAllBytes(check, bytes);
  EXPECT_FALSE(backup.MatchesFile(check));
  CClsDataBlockStore none;
  none.SelectSizeTable(3);
  EXPECT_FALSE(CClsInstallBackup(dir.File("nowhere")).Matches(none));
}

TEST_F(InstallBackup, ACopyIsCheckedAndOwnerOnly) {
  const std::vector<BYTE> bytes = WriteBackup(1);
  const std::string copy = dir.File("Copy.vzd");
  ASSERT_EQ(backup.CopyTo(copy), kFileOk);
  EXPECT_EQ(ReadAllBytes(copy), bytes);
  struct stat st {};
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(backup.CopyTo(dir.File("no/such/folder/Copy.vzd")), kFileOk);
  EXPECT_NE(CClsInstallBackup(dir.File("nowhere")).CopyTo(copy), kFileOk);
  EXPECT_EQ(ReadAllBytes(copy), bytes) << "a failed copy leaves the target as it was";
  EXPECT_TRUE(backup.Exists());
}

TEST_F(InstallBackup, RemoveTakesTheBackupAndItsCheckFile) {
  WriteBackup(1);
  WriteAllBytes(backup.CheckPath(), {1, 2, 3});
  EXPECT_TRUE(backup.Remove());
  EXPECT_FALSE(backup.Exists());
  EXPECT_EQ(FileExists(backup.CheckPath()), 0);
  EXPECT_TRUE(backup.Remove()) << "nothing left to remove";
}

// Written back in a newer data version, an item of another size keeps its first bytes: those are
// what the check compares.
TEST_F(InstallBackup, ARestoreInANewerDataVersionIsComparedOverTheBytesBothHold) {
  FullDataFile(1, 4).WriteTo(backup.Path());
  CClsDataBlockStore old;
  Load(backup.Path(), old);
  auto convertedFile = [&](bool damage) {
    RawDataFile file;
    file.Header(1, 0, "3.000", "3.000", 1).PbxHeader(1, 0, "3.10", "VRLMD420");
    int kept = 0;
    for (int i = 0; i < old.GetCount(); ++i) kept += ItemSizeOf(3, old.GetIdAt(i)) > 0 ? 1 : 0;
    file.Int(kept);
    bool damaged = false;
    for (int i = 0; i < old.GetCount(); ++i) {
      const DWORD id = old.GetIdAt(i);
      std::vector<BYTE> block(static_cast<std::size_t>(old.GetItemSize(id)));
      old.GetItem(id, block.data(), static_cast<int>(block.size()));
      const int size = ItemSizeOf(3, id);
      if (size == 0) continue;  // not in the newer version
      block.resize(static_cast<std::size_t>(size), 0);
      if (damage && !damaged && !block.empty()) {
        block[0] ^= 0x01;
        damaged = true;
      }
      file.Record(id, block);
    }
    file.WriteTo(backup.CheckPath());
  };
  convertedFile(false);
  EXPECT_TRUE(backup.MatchesFile(backup.CheckPath()));
  convertedFile(true);
  EXPECT_FALSE(backup.MatchesFile(backup.CheckPath()));
}
