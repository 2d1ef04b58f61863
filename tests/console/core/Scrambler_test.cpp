// Stored-code scrambler: the stored form, round trips, the classic key sequence and the seed setting.
#include "console/core/Scrambler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "console/core/ClsRegistry.h"
#include "tests/support/TempFolder.h"

namespace {

// The registry of the test program, in a folder of its own.
const TempFolder g_registry = [] {
  TempFolder dir("vrlm-scrambler");
  setenv("VRLM_REGISTRY_DIR", dir.String().c_str(), 1);
  return dir;
}();

class ScramblerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScrambleSeed(); }
  void TearDown() override {
    RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
    ResetScrambleSeed();
  }
};

}  // namespace

TEST_F(ScramblerTest, StoredFormAndRoundTrip) {
  std::mt19937 rng(3);
  for (int len = 0; len <= 127; ++len) {
    std::string plain;
    for (int i = 0; i < len; ++i) plain.push_back(static_cast<char>(1 + rng() % 255));
    std::string stored, back = "unchanged";
    EXPECT_EQ(ScrambleText(plain, stored), 1);
    ASSERT_EQ(stored.size(), 2u * plain.size());
    for (char c : stored) {
      EXPECT_GE(c, 0x40);
      EXPECT_LE(c, 0x4F);
    }
    EXPECT_EQ(UnscrambleText(stored, back), 1);
    if (len > 0) {
      EXPECT_EQ(back, plain);
    }
  }
  std::string a, b;
  ScrambleText("1234", a);
  ScrambleText("12xy", b);
  EXPECT_EQ(a.substr(0, 4), b.substr(0, 4));  // the key sequence restarts for every text
  std::string kept = "kept";
  UnscrambleText("", kept);
  EXPECT_EQ(kept, "kept");
  UnscrambleText(a + "O", kept);  // a single letter left at the end is ignored
  EXPECT_EQ(kept, "1234");
}

TEST_F(ScramblerTest, ClassicSequenceAndSeedSetting) {
  // The platform's classic generator seeded with 1 draws 41, 18467, 6334: key bytes 0, 144, 49.
  SetScrambleSeed(1);
  std::string stored;
  ScrambleText("AAA", stored);
  EXPECT_EQ(stored, "DAMAG@");

  // Without a setting the built-in seed is used; the machine-wide setting replaces it.
  ResetScrambleSeed();
  EXPECT_EQ(GetScrambleSeed(), kDefaultScrambleSeed);
  {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    ASSERT_EQ(reg.SetDword("ScrambleSeed", 1), ERROR_SUCCESS);
    reg.Close();
  }
  ResetScrambleSeed();
  EXPECT_EQ(GetScrambleSeed(), 1u);
  ScrambleText("AAA", stored);
  EXPECT_EQ(stored, "DAMAG@");
}
