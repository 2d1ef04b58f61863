// File access wrapper: open modes, short reads, the free-space rule, whole replacement of a file,
// private files, listing and the TEST.log trace.
#include "console/core/ClsFileAccess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <cctype>
#include <sstream>
#include <string_view>

#include "FakeAppServices.h"
#include "console/core/ClsRegistry.h"
#include "platform/file/File.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The registry of the test program, in a folder of its own.
const TempFolder g_registry = [] {
  TempFolder dir("vrlm-fileaccess-reg");
  // Runs during static initialisation, so the variable is in place before the first test opens a
  // registry key.
  setenv("VRLM_REGISTRY_DIR", dir.String().c_str(), 1);
  return dir;
}();

// True when `text` has the shape: '#' stands for a digit, every other character for itself.
bool HasShape(std::string_view text, std::string_view shape) {
  // Equal lengths are required first, which keeps the index valid in both texts below.
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // above 127 can have.
    if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
  }
  return true;
}

// Reads in binary, so the carriage returns written by text mode stay visible to the tests. A file
// that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ClsFileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes need this setting: with CheckDiskSize absent, they report that there is no space.
    SetCheckDiskSize(1);
    app.commLogPath = dir.string();
  }
  // Removes the whole program key, so a setting changed by one test does not reach the next one.
  void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey); }
  // Without a value the whole key goes, which is how the tests bring about the case of an absent
  // setting. The function returns void because ASSERT_EQ leaves with a plain return.
  static void SetCheckDiskSize(std::optional<DWORD> size) {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    if (size)
      reg.SetDword("CheckDiskSize", *size);
    else
      RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
    reg.Close();
  }
  std::string P(const char* name) const { return (dir / name).string(); }

  // Declared before dir, which is initialised from its path.
  TempFolder temp{"vrlm-fileaccess"};
  fs::path dir = temp.Path();
  FakeAppServices app;
};

}  // namespace

TEST_F(ClsFileAccessTest, OpenModes) {
  CClsFileAccess f;
  EXPECT_EQ(f.Open("", kFileReadBinary, 0), kFileEmptyPath);
  EXPECT_EQ(f.Open(P("missing.txt"), kFileAppendText, 0), kFileNotOpen);  // append has no create bit
  EXPECT_FALSE(fs::exists(dir / "missing.txt"));
  EXPECT_EQ(f.Open(P("missing.txt"), kFileReadText, 0), kFileNotOpen);
  UINT count = 0;
  // After a failed open the object counts as not open, and that is reported before the null buffer
  // matters.
  EXPECT_EQ(f.Read(nullptr, 1, count), kFileNotOpen);
  EXPECT_EQ(f.Write("x", 1), kFileNotOpen);

  ASSERT_EQ(f.Open(P("log.txt"), kFileCreateText, 1), kFileOk);
  EXPECT_EQ(f.WriteString("one\n"), kFileOk);
  EXPECT_EQ(f.Close(), kFileOk);
  ASSERT_EQ(f.Open(P("log.txt"), kFileAppendText, 0), kFileOk);
  EXPECT_EQ(f.WriteString("two\n"), kFileOk);
  f.Close();
  // Text mode has turned each line feed into CR LF, and the append has kept the first line.
  // ReadLine below strips both characters again.
  EXPECT_EQ(Slurp(dir / "log.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(app.recentFiles, (std::vector<std::string>{P("log.txt")}));  // remembered once

  ASSERT_EQ(f.Open(P("log.txt"), kFileReadText, 0), kFileOk);
  std::string line;
  EXPECT_EQ(f.ReadLine(line), kFileOk);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(f.ReadLine(line), kFileOk);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(f.ReadLine(line), kFileShortRead);
  // Reopen goes back to the start of the same file without being given path or mode again.
  EXPECT_EQ(f.Reopen(), kFileOk);
  EXPECT_EQ(f.ReadLine(line), kFileOk);
  EXPECT_EQ(line, "one");
}

TEST_F(ClsFileAccessTest, ShortReadNearTheEnd) {
  std::ofstream(dir / "data.bin", std::ios::binary) << std::string(100, 'd');
  CClsFileAccess f;
  ASSERT_EQ(f.Open(P("data.bin"), kFileReadBinary, 0), kFileOk);
  char buf[32];
  UINT count = 0;
  EXPECT_EQ(f.Read(buf, 32, count), kFileOk);
  EXPECT_EQ(f.Read(buf, 32, count), kFileOk);
  ASSERT_EQ(f.Read(buf, 16, count), kFileOk);  // now 20 bytes before the end
  // 100 - 32 - 32 - 16 leaves 20 bytes. A short read still delivers what there is, and count tells
  // how much of the buffer is valid.
  EXPECT_EQ(f.Read(buf, 32, count), kFileShortRead);
  EXPECT_EQ(count, 20u);
}

TEST_F(ClsFileAccessTest, FreeSpaceRule) {
  struct Case {
    std::optional<DWORD> checkDiskSize;
    // The value -1 marks the case whose answer depends on the disk the test runs on; it is worked
    // out below from the free space.
    int result;
  } cases[] = {{std::nullopt, 0}, {1, 1}, {0xFFFFFFFFu, -1}};
  ULONGLONG freeNow = 0;
  {
    ULONGLONG total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpace(dir.string(), &freeNow, &total, &totalFree));
  }
  for (const Case& c : cases) {
    SetCheckDiskSize(c.checkDiskSize);
    // 4 GiB or more always passes, whatever CheckDiskSize asks (when it can be read).
    const int expected = c.result >= 0 ? c.result : (freeNow >= (4ull << 30) ? 1 : 0);
    EXPECT_EQ(HasEnoughDiskSpace(dir.string()), expected);
    EXPECT_EQ(HasEnoughDiskSpace((dir / "not" / "yet").string()), expected);  // nearest existing folder
  }
}

TEST_F(ClsFileAccessTest, FailedWriteLeavesTheOldFileWhole) {
  std::ofstream(dir / "system.vzd", std::ios::binary) << "old contents";
  // Fault loop: the Nth write finds no free space (CheckDiskSize missing), N = 1, 2, 3 ...
  for (int failAt = 1; failAt <= 4; ++failAt) {
    // The round before may have removed the setting, and then the first write of this round would
    // fail whatever failAt says.
    SetCheckDiskSize(1);
    CClsFileAccess f;
    ASSERT_EQ(f.Open(P("system.vzd"), kFileCreateBinary, 0), kFileOk);
    int result = kFileOk;
    // Three writes are made at most, so failAt 4 is never reached and the last round is the one
    // that succeeds.
    for (int n = 1; n <= 3 && result == kFileOk; ++n) {
      // With failAt 2 the first four bytes are written and the second write finds no space. The
      // old contents must survive although part of the new ones was already out.
      if (n == failAt) SetCheckDiskSize(std::nullopt);
      result = f.Write("new!", 4);
    }
    int closed = f.Close();
    if (failAt <= 3) {
      EXPECT_EQ(result, kFileNoSpace) << failAt;
      // Close repeats the failure of the earlier write, so a caller that looks at Close alone does
      // not take the file as replaced.
      EXPECT_EQ(closed, kFileNoSpace) << failAt;
      EXPECT_EQ(Slurp(dir / "system.vzd"), "old contents") << failAt;
    } else {
      EXPECT_EQ(result, kFileOk);
      EXPECT_EQ(closed, kFileOk);
      EXPECT_EQ(Slurp(dir / "system.vzd"), "new!new!new!");
    }
  }
  // No temporary file stays behind.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(ClsFileAccessTest, PrivateFilesAreOwnerOnly) {
  CClsFileAccess f;
  // Set before Open, because the permissions belong to the creation of the file.
  f.SetPrivate(true);
  ASSERT_EQ(f.Open(P("profile.dat"), kFileCreateBinary, 0), kFileOk);
  EXPECT_EQ(f.Write("GAMA", 4), kFileOk);
  ASSERT_EQ(f.Close(), kFileOk);
  struct stat st {};
  ASSERT_EQ(stat(P("profile.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ClsFileAccessTest, FreeFunctions) {
  // A folder with a matching name: the listing of *.ini has to leave it out.
  fs::create_directories(dir / "sub.ini");
  std::ofstream(dir / "a.ini") << "x";
  std::ofstream(dir / "b.ini") << "xyz";
  std::vector<std::string> names{"keep"};
  EXPECT_EQ(ListFiles(P("*.ini"), names), kFileOk);
  // ListFiles appends, so what the caller already had stays in front.
  EXPECT_EQ(names, (std::vector<std::string>{"keep", "a.ini", "b.ini"}));
  names.clear();
  // A pattern that matches just a folder is a success with no names, unlike a pattern that matches
  // nothing at all.
  EXPECT_EQ(ListFiles(P("sub*"), names), kFileOk);  // only a folder matched
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(ListFiles(P("*.none"), names), kFileNoMatch);

  ULONGLONG size = 0;
  EXPECT_EQ(GetFileSize(P("b.ini"), size), kFileOk);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(GetFileSize(P("c.ini"), size), kFileNoStatus);
  EXPECT_EQ(FileExists(P("sub.ini")), 1);
  EXPECT_EQ(FileExists(P("c.ini")), 0);
  EXPECT_EQ(DeleteFileByPath(P("a.ini")), kFileOk);
  EXPECT_EQ(DeleteFileByPath(P("a.ini")), kFileDeleteFailed);
  EXPECT_GT(GetTime64(), 1600000000);

  WriteTestLog("Send", "0102");
  WriteTestLog("Recv", "03");
  // Both calls append to one file. Each entry is a time line followed by a tab, the label and the
  // text, and the shape leaves the digits of the time open.
  const std::string log = Slurp(dir / "TEST.log");
  EXPECT_TRUE(HasShape(log, "Time = ##/## ##:##:##\r\n\tSend  0102\r\nTime = ##/## ##:##:##\r\n\tRecv  03\r\n")) << log;
}
