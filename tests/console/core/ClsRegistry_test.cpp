// Registry and ini helper: one key per object, 260-byte strings, ini misuse, value order.
#include "console/core/ClsRegistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Checks the registry and ini helper against a registry in a temporary folder, which the
// environment variable selects before any test runs. An object holds at most one open key, so the
// tests pair Open with Close and check what a second Open or an enumeration does in between. Ini
// access works apart from the key and needs SetIniFile first. After each test the test key is
// deleted.
const TempFolder g_dir = [] {
  TempFolder dir("vrlm-registry");
  setenv("VRLM_REGISTRY_DIR", dir.String().c_str(), 1);
  return dir;
}();

constexpr const char* kKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\Test";

class ClsRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { RegDeleteTree(HKEY_CURRENT_USER, kKey); }
};

}  // namespace

TEST_F(ClsRegistryTest, OneKeyAtATime) {
  CClsRegistry reg;
  EXPECT_EQ(reg.Close(), -1);
  EXPECT_NE(reg.Open(HKEY_CURRENT_USER, kKey, 0), ERROR_SUCCESS);  // missing, not created
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kKey, 1), ERROR_SUCCESS);
  // Software exists as a parent of the open key, so the refusal comes from the key already open
  // and not from the path.
  EXPECT_EQ(reg.Open(HKEY_CURRENT_USER, "Software", 0), -1);
  EXPECT_EQ(reg.SetDword("Count", 7), ERROR_SUCCESS);  // the first key is still the open one
  DWORD value = 0;
  EXPECT_EQ(reg.GetDword("Count", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(reg.Close(), ERROR_SUCCESS);
  EXPECT_EQ(reg.Close(), -1);
}

TEST_F(ClsRegistryTest, StringsUpTo259Characters) {
  CClsRegistry reg;
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kKey, 1), ERROR_SUCCESS);
  const std::string fits(259, 'a');
  // 259 characters and a terminator fill 260 bytes, so 260 characters are one too many. Writing
  // them still succeeds; it is reading that fails and leaves the caller's text alone.
  const std::string tooLong(260, 'b');
  ASSERT_EQ(reg.SetString("Fits", fits), ERROR_SUCCESS);
  ASSERT_EQ(reg.SetString("Long", tooLong), ERROR_SUCCESS);
  std::string text = "unchanged";
  EXPECT_EQ(reg.GetString("Fits", text), ERROR_SUCCESS);
  EXPECT_EQ(text, fits);
  text = "unchanged";
  EXPECT_NE(reg.GetString("Long", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "unchanged");
  EXPECT_NE(reg.GetString("Missing", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "unchanged");
  reg.Close();
}

TEST_F(ClsRegistryTest, IniFileEntries) {
  CClsRegistry reg;
  std::string text = "unchanged";
  // Without an ini file the default is not handed out either: the text keeps its old value. With a
  // file set, an absent entry does give the default.
  EXPECT_EQ(reg.ReadIniString("S", "K", "def", text), -1);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(reg.WriteIniString("S", "K", "v"), -1);

  const std::string path = g_dir.File("codes.ini");
  reg.SetIniFile(path, true);
  EXPECT_EQ(reg.ReadIniString("S", "K", "def", text), 0);
  EXPECT_EQ(text, "def");
  EXPECT_EQ(reg.WriteIniString("S", "K", "DAMAG@"), 0);
  EXPECT_EQ(reg.ReadIniString("S", "K", "def", text), 0);
  EXPECT_EQ(text, "DAMAG@");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // holds scrambled codes: owner only
}

TEST_F(ClsRegistryTest, ValueNamesInOrder) {
  {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kKey, 1), ERROR_SUCCESS);
    reg.SetString("Zeta", "1");
    reg.SetDword("Alpha", 2);
    reg.SetString("Mid", "3");
    reg.Close();
  }
  CClsRegistry reg;
  std::vector<std::string> names;
  reg.EnumValueNames(HKEY_CURRENT_USER, kKey, names);
  // The names come in the order they were stored, not sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
  // The enumeration opens the key itself and has to close it again, or the Open below would be
  // refused.
  EXPECT_FALSE(reg.IsOpen());
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kKey, 0), ERROR_SUCCESS);
  std::vector<std::string> none;
  reg.EnumValueNames(HKEY_CURRENT_USER, kKey, none);  // a key is open: nothing
  EXPECT_TRUE(none.empty());
}
