/*
 * Checks Win32-style registry and private-profile (INI) calls that keep their data in ordinary
 * files on a POSIX system. The registry fixture points the store at a temporary folder through an
 * environment variable, and the tests switch between API calls and direct edits of the files, so a
 * later read shows what really reached the disk. The registry cases cover typed values, deletion,
 * stale handles, damaged or very deep input and writers killed in the middle of their work. The
 * INI fixture builds on the same folder and works on one settings file, including when that file
 * is read again.
 */
#include "platform/registry/IniFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folder belongs to one test, so no keys carry over to the next. temp must stay declared
// before dir, which is initialised from it; both outlive TearDown. Forked children inherit the
// variable and so use the same store.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("VRLM_REGISTRY_DIR", dir.c_str(), 1); }
  void TearDown() override { unsetenv("VRLM_REGISTRY_DIR"); }
  TempFolder temp{"vrlm-reg"};
  std::string dir = temp.String();
};

const char* kKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\COMM";

LONG SetString(HKEY k, const char* name, const std::string& text) {
  // The size counts the terminating NUL, which belongs to REG_SZ data: "yes" is stored as 4 bytes.
  return RegSetValueEx(k, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

std::string GetString(HKEY k, const char* name) {
  DWORD size = 0, type = 0;
  if (RegQueryValueEx(k, name, &type, nullptr, &size) != ERROR_SUCCESS) return "<none>";
  std::string buf(size, '\0');
  if (RegQueryValueEx(k, name, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS) return "<none>";
  if (type != REG_SZ) return "<type>";
  return buf.substr(0, buf.find('\0'));
}

TEST_F(RegistryTest, TypedValuesPersistPerHiveInInsertionOrderIgnoringCase) {
  HKEY k = 0;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS, &k, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  DWORD timeout = 3000;
  // A zero byte, a line break, '%' and '=' could break a line-based text file unless they are
  // escaped. The value name "Zeta=%\n" puts the same strain on names.
  const BYTE blob[] = {0, 1, 0xFF, '\n', '%', '='};
  EXPECT_EQ(RegSetValueEx(k, "Zeta=%\n", REG_DWORD, reinterpret_cast<BYTE*>(&timeout), 4), ERROR_SUCCESS);
  EXPECT_EQ(SetString(k, "Alpha", "C:\\Path with [brackets]\nand a line"), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(k, "Mid", REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  RegCloseKey(k);

  // Another view of the files: what a second process would read.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\ORVANTA\\vr-lmd420 maintenance console\\comm", 0,
                         KEY_READ, &k),
            ERROR_SUCCESS);
  char name[64];
  // The order in which the values were set, which is not alphabetical.
  const char* expected[] = {"Zeta=%\n", "Alpha", "Mid"};
  for (DWORD i = 0; i < 3; ++i) {
    // The size is both input and output: the call replaces the capacity with the length of the
    // name, so it has to be set again for each value.
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumValue(k, i, name, &size, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, expected[i]);
  }
  DWORD size = sizeof name;
  // There are three values, so index 3 is the first past the end; this code is how an enumeration
  // finds its end.
  EXPECT_EQ(RegEnumValue(k, 3, name, &size, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  DWORD value = 0, type = 0, valueSize = 4;
  EXPECT_EQ(RegQueryValueEx(k, "zeta=%\n", &type, reinterpret_cast<BYTE*>(&value), &valueSize), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 3000u);
  EXPECT_EQ(GetString(k, "ALPHA"), "C:\\Path with [brackets]\nand a line");
  BYTE back[16];
  DWORD backSize = sizeof back;
  EXPECT_EQ(RegQueryValueEx(k, "Mid", &type, back, &backSize), ERROR_SUCCESS);
  // Compared by length, because the blob starts with a zero byte and a C string comparison would
  // stop there.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), backSize), std::string(reinterpret_cast<const char*>(blob), sizeof blob));
  // A buffer too small reports the size and copies nothing.
  char small[4] = "xyz";
  DWORD smallSize = sizeof small;
  EXPECT_EQ(RegQueryValueEx(k, "Alpha", nullptr, reinterpret_cast<BYTE*>(small), &smallSize), ERROR_MORE_DATA);
  EXPECT_GT(smallSize, 4u);
  EXPECT_STREQ(small, "xyz");
  // Read-only handle refuses changes; the user hive is a different hive.
  EXPECT_EQ(SetString(k, "Alpha", "x"), ERROR_ACCESS_DENIED);
  RegCloseKey(k);
  // The key was created in the machine hive; the same path in the user hive must not find it.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  // The hives live in separate subfolders. The tests below rely on the user one when they edit its
  // hive.reg directly.
  EXPECT_EQ(RegistryHiveFolder(HKEY_LOCAL_MACHINE), dir + "/machine");
  EXPECT_EQ(RegistryHiveFolder(HKEY_CURRENT_USER), dir + "/user");
}

TEST_F(RegistryTest, DeletedKeysAndStaleHandlesFailCleanly) {
  HKEY parent = 0, child = 0;
  // Creating the deepest key also creates the missing ones above it, as the next line opens
  // "Software\\A".
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\A\\B", KEY_ALL_ACCESS, &child, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);  // has subkeys
  EXPECT_EQ(RegDeleteKey(parent, "B"), ERROR_SUCCESS);
  // A handle outlives its key: writing through it reports the deletion, yet closing it still
  // succeeds, once. The second close finds the handle invalid.
  EXPECT_EQ(SetString(child, "X", "y"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValue(parent, "missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
  // Unlike RegDeleteKey above, this removes the key together with its subkeys, so the open handle
  // to "Software\\A" goes stale as well.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
  EXPECT_EQ(SetString(parent, "X", "y"), ERROR_KEY_DELETED);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, DeletingAValueIsRefusedLikeSettingOne) {
  HKEY k = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\V", KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SetString(k, "Kept", "yes"), ERROR_SUCCESS);
  RegCloseKey(k);
  HKEY reader = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\V", 0, KEY_READ, &reader), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(reader, "Kept"), ERROR_ACCESS_DENIED);
  // The refused deletion must leave the value in place, not merely return an error.
  EXPECT_EQ(GetString(reader, "Kept"), "yes");
  RegCloseKey(reader);
  HKEY writer = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\V", 0, KEY_ALL_ACCESS, &writer), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(writer, "kept"), ERROR_SUCCESS);  // names match without case
  EXPECT_EQ(RegDeleteValue(writer, "Kept"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\V"), ERROR_SUCCESS);
  // With the key gone, the error is about the key and no longer about the missing value, as it was
  // one deletion earlier.
  EXPECT_EQ(RegDeleteValue(writer, "Kept"), ERROR_KEY_DELETED);
  RegCloseKey(writer);
}

TEST_F(RegistryTest, GarbageInTheHiveFileIsSkipped) {
  HKEY k = 0;
  // Creating a key through the API first puts the hive file in place, so that the lines below are
  // added to a real one.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Good", KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SetString(k, "Kept", "yes"), ERROR_SUCCESS);
  RegCloseKey(k);
  {
    std::ofstream out(dir + "/user/hive.reg", std::ios::app | std::ios::binary);
    // Broken lines of several kinds: no '=', a header without its bracket, a dword of two digits,
    // an odd number of hex digits, a bad percent escape and control bytes. The valid section after
    // them names the same key again, so "Late" shows that reading goes on and that a repeated
    // header adds to the key.
    out << "garbage line\n[unterminated\nBad=dword:12\nWorse=hex:abc\n%zz=sz:x\n\x01\x02\xff\n[Software\\Good]\nLate=sz:ok\n";
  }
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Good", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_EQ(GetString(k, "Kept"), "yes");
  EXPECT_EQ(GetString(k, "Late"), "ok");
  EXPECT_EQ(GetString(k, "Bad"), "<none>");
  RegCloseKey(k);
}

TEST_F(RegistryTest, KeysDeeperThanTheLimitAreRefusedAndSkippedInTheFile) {
  HKEY k = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Good", KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SetString(k, "Kept", "yes"), ERROR_SUCCESS);
  RegCloseKey(k);
  // Builds a header of 30000 levels, "k" and 29999 times "\\k", far past the limit tested further
  // down.
  std::string deep = "[k";
  for (int i = 1; i < 30000; ++i) deep += "\\k";
  {
    std::ofstream out(dir + "/user/hive.reg", std::ios::app | std::ios::binary);
    out << deep << "]\nDeep=sz:x\n[Software\\Good]\nLate=sz:ok\n";
  }
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Good", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  // The value after the deep section is found, so just that section was skipped and not the rest
  // of the file.
  EXPECT_EQ(GetString(k, "Late"), "ok");
  EXPECT_EQ(SetString(k, "Written", "after"), ERROR_SUCCESS);  // the hive is written out again
  RegCloseKey(k);
  // Not even the first level of the skipped path was created.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "k", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);

  std::string path = "Software";
  // With "Software" this makes 512 levels, the deepest path accepted; one more below it is
  // refused, also when it is created relative to an open key.
  for (int i = 1; i < 512; ++i) path += "\\k";
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  HKEY deeper = 0;
  EXPECT_EQ(RegCreateKeyEx(k, "one", KEY_ALL_ACCESS, &deeper, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);  // read back
  RegCloseKey(k);
}

TEST_F(RegistryTest, ManyValuesAreFoundByNameAfterDeletions) {
  HKEY k = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Many", KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  // The hive is written as text because 20000 separate API calls would be slow if each one rewrote
  // the file. "%00" stands for the terminating NUL of a string.
  std::string hive = "VRLM420 registry 1\n[Software]\n[Software\\Many]\n";
  for (int i = 0; i < 20000; ++i) hive += "Name" + std::to_string(i) + "=sz:v" + std::to_string(i) + "%00\n";
  for (int i = 0; i < 50; ++i) hive += "[Software\\Many\\Sub" + std::to_string(i) + "]\n";
  // Replaces the file while k is open. The handle must go on working and see the new values, since
  // the new file still has its key.
  std::ofstream(dir + "/user/hive.reg", std::ios::binary | std::ios::trunc) << hive;
  EXPECT_EQ(GetString(k, "NAME19999"), "v19999");
  // Names are matched whole and without case: "name10" removes Name10 and must not touch Name11 or
  // the names that merely begin with it.
  ASSERT_EQ(RegDeleteValue(k, "name10"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(k, "sub3"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(k, "Name10"), "<none>");
  EXPECT_EQ(GetString(k, "Name11"), "v11");
  EXPECT_EQ(GetString(k, "name19999"), "v19999");
  ASSERT_EQ(SetString(k, "name11", "changed"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(k, "Name11"), "changed");
  HKEY sub = 0;
  EXPECT_EQ(RegOpenKeyEx(k, "SUB4", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
  EXPECT_EQ(RegOpenKeyEx(k, "Sub3", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  char name[32];
  DWORD size = sizeof name;
  // With Sub3 deleted the subkeys run Sub0, Sub1, Sub2, Sub4, so index 3 is now Sub4.
  ASSERT_EQ(RegEnumKeyEx(k, 3, name, &size), ERROR_SUCCESS);  // order kept: Sub4 moved up
  EXPECT_STREQ(name, "Sub4");
  RegCloseKey(k);
}

// A writer killed at random moments leaves every value either at its old or its new text.
TEST_F(RegistryTest, AWriterKilledMidWriteLeavesOldOrNewValue) {
  HKEY k = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Crash", KEY_ALL_ACCESS, &k, nullptr), ERROR_SUCCESS);
  // A big hive makes each write long enough to be hit.
  std::string filler(200000, 'f');
  ASSERT_EQ(SetString(k, "Filler", filler), ERROR_SUCCESS);
  ASSERT_EQ(SetString(k, "Value", "generation-0"), ERROR_SUCCESS);
  RegCloseKey(k);
  for (int round = 0; round < 8; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HKEY ck = 0;
      // The child opens its own handle. If that fails it leaves by _exit, which skips the parent's
      // test clean-up, and the WIFSIGNALED check below then fails.
      if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &ck) != ERROR_SUCCESS) _exit(2);
      // Writes without end until it is killed. The number of '+' varies from 0 to 6, so the length
      // of the value changes too: generation 8 is written as "generation-8+".
      for (int gen = 1;; ++gen) SetString(ck, "Value", "generation-" + std::to_string(gen) + std::string(gen % 7, '+'));
    }
    // The delay grows from 20 ms in round 0 to 69 ms in round 7, so the kills land at different
    // points of the writing.
    usleep(20000 + round * 7000);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that nothing writes while the values are read.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_READ, &k), ERROR_SUCCESS);
    std::string value = GetString(k, "Value");
    // rfind with position 0 is a prefix test. Which generation survived is left open; it has to be
    // a readable one.
    EXPECT_EQ(value.rfind("generation-", 0), 0u) << value;
    EXPECT_EQ(GetString(k, "Filler"), filler);
    RegCloseKey(k);
  }
  // The next write clears what the killed writers left behind.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  ASSERT_EQ(SetString(k, "Value", "final"), ERROR_SUCCESS);
  RegCloseKey(k);
  std::string ls = "ls '" + dir + "/user' | grep -c tmp > /dev/null";
  // grep exits with a non-zero status when no line matches, so a non-zero result means that no
  // name containing "tmp" is left.
  EXPECT_NE(std::system(ls.c_str()), 0);
}

class IniTest : public RegistryTest {
 protected:
  std::string Path() const { return dir + "/Settings.ini"; }
  // The size passed must not exceed the 260 bytes of buf. A smaller one tells the call to cut the
  // text earlier.
  std::string Read(const char* s, const char* k, const char* def = "dflt", DWORD size = 260) {
    char buf[260];
    GetPrivateProfileString(s, k, def, buf, size, Path().c_str());
    return buf;
  }
};

TEST_F(IniTest, CaseDefaultsQuotesAndDeletion) {
  {
    std::ofstream out(Path(), std::ios::binary);
    // Mixes CRLF and LF line ends, blanks around a key and its value, quotes, a comment and a line
    // that is neither a key nor a section.
    out << "; comment\r\n[Screen]\r\n  Width = 640 \r\nName=\"  quoted  \"\r\ngarbage\r\n[Other]\nx=1\n";
  }
  const std::string file = Path();
  const char* path = file.c_str();
  EXPECT_EQ(Read("SCREEN", "width"), "640");
  EXPECT_EQ(Read("screen", "NAME"), "  quoted  ");
  // Trailing blanks are cut from the default, whereas blanks inside quotes in the file were kept
  // above.
  EXPECT_EQ(Read("Screen", "Missing", "fallback   "), "fallback");
  EXPECT_EQ(Read("Nowhere", "Width", nullptr), "");
  EXPECT_EQ(GetPrivateProfileInt("screen", "width", 7, path), 640u);
  EXPECT_EQ(GetPrivateProfileInt("screen", "missing", 7, path), 7u);
  // The key exists but its text is not a number, so the result is 0; the default 7 is for a
  // missing key.
  EXPECT_EQ(GetPrivateProfileInt("screen", "name", 7, path), 0u);

  EXPECT_TRUE(WritePrivateProfileString("screen", "WIDTH", "800", path));  // replaces in place
  EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v", path));         // new section
  EXPECT_EQ(Read("Screen", "Width"), "800");
  EXPECT_EQ(Read("new", "key"), "v");
  EXPECT_TRUE(WritePrivateProfileString("Screen", "Name", nullptr, path));  // delete a key
  EXPECT_EQ(Read("Screen", "Name"), "dflt");
  EXPECT_TRUE(WritePrivateProfileString("OTHER", nullptr, nullptr, path));  // delete a section
  EXPECT_EQ(Read("Other", "x"), "dflt");
  EXPECT_EQ(Read("Screen", "Width"), "800");
  std::ifstream in(Path(), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find("; comment\r\n"), std::string::npos);  // other lines kept
  EXPECT_NE(all.str().find("garbage\r\n"), std::string::npos);
}

TEST_F(IniTest, ListsAndTruncationFollowTheBufferSize) {
  const std::string file = Path();
  const char* path = file.c_str();
  ASSERT_TRUE(WritePrivateProfileString("A", "one", "1", path));
  ASSERT_TRUE(WritePrivateProfileString("A", "two", "22", path));
  ASSERT_TRUE(WritePrivateProfileString("B", "three", "333", path));
  char buf[64];
  DWORD n = GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, path);
  // The returned length leaves out the final NUL: "one\0two\0" is 8 characters, and n + 1 takes in
  // the ninth. The literals need explicit lengths because of the NULs inside them.
  EXPECT_EQ(std::string(buf, n + 1), std::string("one\0two\0\0", 9));
  n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, path);
  EXPECT_EQ(std::string(buf, n + 1), std::string("A\0B\0\0", 5));
  n = GetPrivateProfileSection("a", buf, sizeof buf, path);
  EXPECT_EQ(std::string(buf, n + 1), std::string("one=1\0two=22\0\0", 14));
  // Cut to the buffer: a value to size - 1, a list to size - 2 with two NULs.
  EXPECT_EQ(GetPrivateProfileString("B", "three", "", buf, 3, path), 2u);
  EXPECT_STREQ(buf, "33");
  n = GetPrivateProfileString("A", nullptr, "", buf, 6, path);
  // With 6 bytes there is room for 6 - 2 = 4 characters, "one" and its NUL; nothing of "two" fits
  // before the two closing NULs.
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buf, 6), std::string("one\0\0\0", 6));
  // A missing file reads as empty and gives the defaults.
  EXPECT_EQ(GetPrivateProfileString("A", "one", "d", buf, sizeof buf, (dir + "/none.ini").c_str()), 1u);
  EXPECT_STREQ(buf, "d");
}

TEST_F(IniTest, AByteOrderMarkIsSkippedAndKept) {
  {
    std::ofstream out(Path(), std::ios::binary);
    // If the three mark bytes were taken as text, the first line would not begin with '[' and the
    // section would be missed.
    out << "\xEF\xBB\xBF[Texts]\r\nFirst=1\r\n";
  }
  EXPECT_EQ(Read("Texts", "First"), "1");
  ASSERT_TRUE(WritePrivateProfileString("Texts", "Second", "2", Path().c_str()));
  std::ifstream in(Path(), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  // The mark is still at the front, and the added line takes the CRLF ending used in the file.
  EXPECT_EQ(all.str(), "\xEF\xBB\xBF[Texts]\r\nFirst=1\r\nSecond=2\r\n");
}

TEST_F(IniTest, AFileIsReadOnceAndAgainWhenItChanges) {
  // Rewrites the file and, when times are given, sets them afterwards, because the writing itself
  // changes the modification time.
  auto writeKeepingTime = [&](const std::string& text, const timespec* times) {
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << text;
    if (times) {
      ASSERT_EQ(utimensat(AT_FDCWD, Path().c_str(), times, 0), 0);
    }
  };
  writeKeepingTime("[A]\nkey=old\n", nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  EXPECT_EQ(Read("A", "key"), "old");
  // The same file, size and time: what was read is kept, the file is not read again.
  writeKeepingTime("[A]\nkey=new\n", times);
  // "old" and "new" have the same length and the time was put back, so the stale text is the
  // expected answer.
  EXPECT_EQ(Read("A", "key"), "old");
  // Another size, time or file: read again.
  writeKeepingTime("[A]\nkey=newer\n", times);
  EXPECT_EQ(Read("A", "key"), "newer");
  // "other" is as long as "newer", so here the time alone, 5 seconds later, has to cause the new
  // reading.
  const timespec later[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, 0}};
  writeKeepingTime("[A]\nkey=other\n", later);
  EXPECT_EQ(Read("A", "key"), "other");
  ASSERT_TRUE(WritePrivateProfileString("A", "key", "mine", Path().c_str()));
  // The console's own write must be seen at once, whatever was kept from the reading before.
  EXPECT_EQ(Read("A", "key"), "mine");
}

TEST_F(IniTest, AFileFarBeyondAnyTheConsoleWritesIsRefused) {
  {
    std::ofstream out(Path(), std::ios::binary);
    out << "[A]\nkey=1\n";
  }
  // truncate makes the file longer here, filling it with zero bytes up to 17 MiB; the valid lines
  // at its start remain.
  ASSERT_EQ(truncate(Path().c_str(), 17 << 20), 0);
  // Cleared first, so the code checked below must come from the refused read. That read still
  // hands back the default.
  SetLastError(0);
  EXPECT_EQ(Read("A", "key"), "dflt");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(WritePrivateProfileString("A", "key", "2", Path().c_str()));
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 17 << 20);  // left as it was
}

}  // namespace
