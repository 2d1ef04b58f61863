/*
 * Exercises file access on a real temporary folder: text and binary reading, searching, path
 * forms, and replacing a file through a temporary one. CSafeReplace is used in steps: Begin
 * creates the temporary file, the caller writes to its descriptor, and Commit puts it in place or
 * Abort drops it. ReplaceFile does the whole replacement in one call, and several tests also use
 * it to create their input files. Results are often checked with plain system calls, so that the
 * classes do not vouch for themselves.
 */
#include "platform/file/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
 protected:
  // Declared before the path, which is initialised from it.
  TempFolder temp{"vrlm-file"};
  std::string dir = temp.String();
};

TEST_F(FileTest, ModesTextLinesAndShortReads) {
  const std::string path = dir + "/log.txt";
  CFile f;
  // 0x6001 (append text) has no create bit: a missing file fails.
  EXPECT_EQ(f.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeText), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText), ERROR_SUCCESS);
  EXPECT_TRUE(f.WriteString("first\nsecond\n"));
  f.Close();
  ASSERT_EQ(f.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeText), ERROR_SUCCESS);
  // The file was opened without truncation, so writing without this seek would overwrite the first
  // lines.
  f.SeekToEnd();
  // Write does not translate line ends, so this one stays a bare LF and the reader below meets
  // both kinds.
  EXPECT_TRUE(f.Write("lf only\nlast no end", 19));
  f.Close();
  ASSERT_EQ(f.Open(path, CFile::modeRead | CFile::typeText), ERROR_SUCCESS);
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) lines.push_back(line);
  // Both line ends are stripped, and a last line without one still counts.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "lf only", "last no end"}));
  f.Close();

  ASSERT_EQ(f.Open(path, CFile::modeRead | CFile::typeBinary), ERROR_SUCCESS);
  // WriteString stored its 13 characters as 15 bytes, with a CR before each LF; Write added its 19
  // unchanged, which makes 34.
  EXPECT_EQ(f.GetLength(), 34u);  // CR LF written for each "\n" in text mode
  f.Seek(-20, CFile::end);
  char buf[32];
  // A short read returns what was left, 20 of the 32 bytes asked for, and the next one returns 0
  // at the end.
  EXPECT_EQ(f.Read(buf, 32), 20u);
  EXPECT_EQ(f.Read(buf, 32), 0u);
  FileStatus st;
  ASSERT_TRUE(GetFileStatus(path, st));
  EXPECT_EQ(st.size, 34u);
  EXPECT_FALSE(st.isFolder);
  EXPECT_EQ(CFile().Open(dir, CFile::modeRead), ERROR_ACCESS_DENIED);  // a folder is no file
}

TEST_F(FileTest, TextLinesComeWholeAcrossReads) {
  // Lines longer than one read of the file, and line ends whose CR and LF fall into two reads
  // (the file is read 4096 bytes at a time).
  const std::string path = dir + "/long.txt";
  const std::string longLine(10000, 'x');
  // 10000 % 4096 is 1808, so this line has 4095 - 1808 - 2 = 2285 characters. It starts at offset
  // 10002, which puts its CR at 12287, the last byte of the third read, and its LF at 12288, the
  // first of the fourth.
  const std::string beforeSplit(4095 - longLine.size() % 4096 - 2, 'y');  // its CR ends a read
  std::string content = longLine + "\r\n" + beforeSplit + "\r\n" + "\r\n" + "z";
  ASSERT_EQ(ReplaceFile(path, content.data(), content.size()), ERROR_SUCCESS);
  CFile f;
  ASSERT_EQ(f.Open(path, CFile::modeRead | CFile::typeText), ERROR_SUCCESS);
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{longLine, beforeSplit, "", "z"}));
}

TEST_F(FileTest, FindMatchesWildcardsAndDeleteLeavesFolders) {
  ASSERT_TRUE(CreateDirectories(dir + "/sub/deeper"));
  for (const char* name : {"A.ROM", "b.rom", "c.txt", "rom"}) {
    ASSERT_EQ(ReplaceFile(dir + "/" + name, "x", 1), ERROR_SUCCESS);
  }
  std::vector<FoundFile> found;
  // Case is ignored, and the file named just "rom" does not match because the pattern needs a dot.
  EXPECT_EQ(FindFiles(dir + "/*.rom", found), 2u);
  EXPECT_EQ(found[0].name, "A.ROM");
  EXPECT_EQ(found[1].name, "b.rom");
  found.clear();
  // One character before the dot: A.ROM, b.rom and c.txt fit, while "rom" and the folder "sub" do
  // not.
  EXPECT_EQ(FindFiles(dir + "/?.*", found), 3u);
  found.clear();
  EXPECT_EQ(FindFiles(dir + "/s*", found), 1u);
  EXPECT_TRUE(found[0].isFolder);
  found.clear();
  EXPECT_EQ(FindFiles(dir + "/*.xyz", found), 0u);
  EXPECT_EQ(FindFiles(dir + "/nowhere/*", found), 0u);
  // A trailing ".*" also accepts a name without a dot, while the "?" below must have a character
  // to match.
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
  // A path that does not exist yet still gets an answer.
  ASSERT_TRUE(GetDiskFreeSpace(dir + "/not/yet/made", &freeBytes, &total, nullptr));
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  setenv("VRLM_SYSTEM_DIR", "opt\\vrlm\\lib", 1);
  EXPECT_EQ(SystemDirectory(), "opt/vrlm/lib");
  char small[4];
  // The buffer is too small, so the result is the room needed: 12 characters and the terminating
  // null.
  EXPECT_EQ(GetSystemDirectory(small, sizeof small), 13u);
  unsetenv("VRLM_SYSTEM_DIR");
  EXPECT_FALSE(SystemDirectory().empty());
  EXPECT_EQ(ToLocalPath("LANGUAGE\\English\\Language.ini"), "LANGUAGE/English/Language.ini");
  EXPECT_EQ(ToStoredPath("a/b"), "a\\b");
}

TEST_F(FileTest, AbsolutePathsKeepTheirBytesStoredFormsConvert) {
  // A path that starts with '/' is kept byte for byte, since a backslash is a legal character in a
  // local file name. In the other forms the backslash is a separator and is converted.
  const struct {
    const char* given;
    const char* local;
  } cases[] = {
      {"LANGUAGE\\English\\Language.ini", "LANGUAGE/English/Language.ini"},
      {"C:\\Data\\Site.vzd", "C:/Data/Site.vzd"},
      {"/home/user/a\\b.vzd", "/home/user/a\\b.vzd"},
      {"/home/user/Gr\xC3\xBC\xC3\x9F" "e.vzd", "/home/user/Gr\xC3\xBC\xC3\x9F" "e.vzd"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLocalPath(c.given), c.local) << c.given;
  const std::string named = dir + "/a\\b.vzd";
  ASSERT_EQ(ReplaceFile(named, "x", 1), ERROR_SUCCESS);
  CFile f;
  EXPECT_EQ(f.Open(named, CFile::modeRead), ERROR_SUCCESS);
  // Asks the system directly, so a conversion made the same way in both writing and opening would
  // still show.
  struct stat st {};
  EXPECT_EQ(::stat((dir + "/a\\b.vzd").c_str(), &st), 0);
}

TEST_F(FileTest, OnlyRegularFilesOpenAndNothingHangs) {
  // A plain blocking open of a pipe waits for the other end, so a wrong open mode would hang this
  // test instead of failing it.
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/null"), dir}) {
    CFile f;
    EXPECT_EQ(f.Open(path, CFile::modeRead), ERROR_ACCESS_DENIED) << path;
    EXPECT_FALSE(f.IsOpen());
  }
  CFile w;
  EXPECT_NE(w.Open(fifo, CFile::modeWrite), ERROR_SUCCESS);  // no reader: refused, not blocked
  EXPECT_FALSE(w.IsOpen());
}

// The mode of the temporary file from the moment it exists, and of the file it becomes.
TEST_F(FileTest, ReplacedFilesAreOwnerOnlyUntilTheyAreInPlace) {
  // With no umask, the 0600 seen below can only come from the code and not from the environment.
  // The umask belongs to the whole process and is restored after the loop.
  const mode_t oldMask = umask(0);
  const std::string kept = dir + "/kept.ini";
  ASSERT_EQ(ReplaceFile(kept, "a", 1), ERROR_SUCCESS);
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  const struct {
    std::string path;
    FileAccess access;
    mode_t final;
  } cases[] = {
      {dir + "/new.ini", FileAccess::kKeep, 0666},       // a new file: 0666 less the umask (0)
      {kept, FileAccess::kKeep, 0640},                   // an old file keeps its mode
      {kept, FileAccess::kOwnerOnly, 0600},              // a secret file becomes owner-only
      {dir + "/secret.vzd", FileAccess::kOwnerOnly, 0600},
  };
  for (const auto& c : cases) {
    CSafeReplace replace;
    ASSERT_EQ(replace.Begin(c.path, c.access), ERROR_SUCCESS) << c.path;
    struct stat st {};
    // Checked before anything is written, so the contents are at no time readable under a wider
    // mode.
    ASSERT_EQ(::lstat(replace.TempPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << c.path;
    ASSERT_EQ(::write(replace.Descriptor(), "data", 4), 4);
    ASSERT_EQ(replace.Commit(), ERROR_SUCCESS);
    ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.final) << c.path;
  }
  umask(oldMask);
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles(dir + "/*.tmp", found), 0u);
}

TEST_F(FileTest, ReplacingThroughALinkWritesItsTarget) {
  ASSERT_TRUE(CreateDirectory(dir + "/real"));
  const std::string target = dir + "/real/site.vzd";
  ASSERT_EQ(ReplaceFile(target, "old", 3), ERROR_SUCCESS);
  // A relative link is resolved from the folder of the link. The second link is absolute and its
  // target does not exist yet, so the replace has to create it.
  ASSERT_EQ(symlink("real/site.vzd", (dir + "/link.vzd").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/real/later.vzd").c_str(), (dir + "/dangling.vzd").c_str()), 0);
  for (const auto& [link, real] : {std::pair{dir + "/link.vzd", target},
                                   std::pair{dir + "/dangling.vzd", dir + "/real/later.vzd"}}) {
    CSafeReplace replace;
    ASSERT_EQ(replace.Begin(link, FileAccess::kOwnerOnly), ERROR_SUCCESS);
    EXPECT_EQ(replace.TargetPath(), real);
    // A result of 0 means the path starts with the real folder: the temporary stands beside the
    // target, not beside the link.
    EXPECT_EQ(replace.TempPath().rfind(dir + "/real/", 0), 0u) << replace.TempPath();
    ASSERT_EQ(::write(replace.Descriptor(), "new", 3), 3);
    ASSERT_EQ(replace.Commit(), ERROR_SUCCESS);
    struct stat st {};
    // lstat looks at the link itself, which must not have been replaced by a regular file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    CFile f;
    ASSERT_EQ(f.Open(real, CFile::modeRead), ERROR_SUCCESS);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf), "new");
  }
}

TEST_F(FileTest, StaleTemporariesOfTheTargetGoAtTheNextReplace) {
  // The child exits at once and is reaped, which yields a process number that no longer runs. It
  // uses _exit so that it does not run the test program's own exit handlers.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a process that is gone
  const std::string target = dir + "/site.vzd";
  // The name holds the target, the number of the process that made it, and a suffix. Only this
  // file is stale: the others belong to a running process, to another target, or do not follow the
  // pattern.
  const std::string dead = target + ".~" + std::to_string(child) + "-1f2e.tmp";
  const std::string living = target + ".~" + std::to_string(getppid()) + "-1f2e.tmp";
  const std::string other = dir + "/other.vzd.~" + std::to_string(child) + "-1f2e.tmp";
  const std::string foreign = target + ".~notours.tmp";
  for (const std::string& path : {dead, living, other, foreign}) ASSERT_EQ(ReplaceFile(path, "secret", 6), ERROR_SUCCESS);
  CSafeReplace inUse;  // a save of this process still under way
  ASSERT_EQ(inUse.Begin(target, FileAccess::kOwnerOnly), ERROR_SUCCESS);
  ASSERT_EQ(ReplaceFile(target, "new", 3), ERROR_SUCCESS);
  EXPECT_FALSE(PathExists(dead));
  // The unfinished save of this process must survive a second replace of the same target.
  for (const std::string& path : {living, other, foreign, inUse.TempPath()}) EXPECT_TRUE(PathExists(path)) << path;
  inUse.Abort();
  EXPECT_FALSE(PathExists(inUse.TempPath()));
}

}  // namespace
