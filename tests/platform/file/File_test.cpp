#include "platform/file/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrlm-file-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string dir;
};

TEST_F(FileTest, ModesTextLinesAndShortReads) {
  const std::string path = dir + "\\log.txt";  // stored form with "\" works too
  CFile f;
  // 0x6001 (append text) has no create bit: a missing file fails.
  EXPECT_EQ(f.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeText), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText), ERROR_SUCCESS);
  EXPECT_TRUE(f.WriteString("first\nsecond\n"));
  f.Close();
  ASSERT_EQ(f.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeText), ERROR_SUCCESS);
  f.SeekToEnd();
  EXPECT_TRUE(f.Write("lf only\nlast no end", 19));
  f.Close();
  ASSERT_EQ(f.Open(path, CFile::modeRead | CFile::typeText), ERROR_SUCCESS);
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "lf only", "last no end"}));
  f.Close();

  ASSERT_EQ(f.Open(path, CFile::modeRead | CFile::typeBinary), ERROR_SUCCESS);
  EXPECT_EQ(f.GetLength(), 34u);  // CR LF written for each "\n" in text mode
  f.Seek(-20, CFile::end);
  char buf[32];
  EXPECT_EQ(f.Read(buf, 32), 20u);
  EXPECT_EQ(f.Read(buf, 32), 0u);
  FileStatus st;
  ASSERT_TRUE(GetFileStatus(path, st));
  EXPECT_EQ(st.size, 34u);
  EXPECT_FALSE(st.isFolder);
  EXPECT_EQ(CFile().Open(dir, CFile::modeRead), ERROR_ACCESS_DENIED);  // a folder is no file
}

TEST_F(FileTest, FindMatchesWildcardsAndDeleteLeavesFolders) {
  ASSERT_TRUE(CreateDirectories(dir + "/sub/deeper"));
  for (const char* name : {"A.ROM", "b.rom", "c.txt", "rom"}) {
    ASSERT_EQ(ReplaceFile(dir + "/" + name, "x", 1), ERROR_SUCCESS);
  }
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles(dir + "/*.rom", found), 2u);
  EXPECT_EQ(found[0].name, "A.ROM");
  EXPECT_EQ(found[1].name, "b.rom");
  found.clear();
  EXPECT_EQ(FindFiles(dir + "\\?.*", found), 3u);
  found.clear();
  EXPECT_EQ(FindFiles(dir + "/s*", found), 1u);
  EXPECT_TRUE(found[0].isFolder);
  found.clear();
  EXPECT_EQ(FindFiles(dir + "/*.xyz", found), 0u);
  EXPECT_EQ(FindFiles(dir + "/nowhere/*", found), 0u);
  EXPECT_TRUE(MatchWildcard("rom.*", "rom"));
  EXPECT_TRUE(MatchWildcard("*a*b?", "xxaYYbZ"));
  EXPECT_FALSE(MatchWildcard("*a*b?", "xxaYYb"));

  EXPECT_TRUE(DeleteFile(dir + "/c.txt"));
  EXPECT_FALSE(DeleteFile(dir + "/c.txt"));
  EXPECT_FALSE(DeleteFile(dir + "/sub"));
  EXPECT_TRUE(PathExists(dir + "/sub"));
}

TEST_F(FileTest, FreeSpaceSystemFolderAndPaths) {
  ULONGLONG freeBytes = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpace(dir + "/not/yet/made", &freeBytes, &total, nullptr));
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  setenv("VRLM_SYSTEM_DIR", "/opt/vrlm\\lib", 1);
  EXPECT_EQ(SystemDirectory(), "/opt/vrlm/lib");
  char small[4];
  EXPECT_EQ(GetSystemDirectory(small, sizeof small), 14u);
  unsetenv("VRLM_SYSTEM_DIR");
  EXPECT_FALSE(SystemDirectory().empty());
  EXPECT_EQ(ToLocalPath("LANGUAGE\\English\\Language.ini"), "LANGUAGE/English/Language.ini");
  EXPECT_EQ(ToStoredPath("a/b"), "a\\b");
}

}  // namespace
