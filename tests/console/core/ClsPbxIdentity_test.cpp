// The PBX identity record.
#include "console/core/ClsPbxIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that the identity record takes valid values, refuses others without losing what it holds,
// and returns to its unset state on Reset. Model and PBX type read 0xFFFF while unset, and the
// version texts read as null pointers.
TEST(ClsPbxIdentity, RefusesValuesOutsideTheirRange) {
  CClsPbxIdentity pbx;
  EXPECT_EQ(pbx.GetModel(), 0xFFFF);
  EXPECT_EQ(pbx.GetPbxType(), 0xFFFF);
  EXPECT_EQ(pbx.GetModelList().size(), 27u);
  EXPECT_EQ(pbx.SetModel(26), 1);
  // The list has 27 models, numbered 0 to 26, so 27 is the first number refused.
  EXPECT_EQ(pbx.SetModel(27), 0);
  EXPECT_EQ(pbx.SetModel(-1), 0);
  EXPECT_EQ(pbx.GetModel(), 26);
  pbx.SetPbxType(2);
  pbx.SetPbxType(3);
  EXPECT_EQ(pbx.GetPbxType(), 2);
}

TEST(ClsPbxIdentity, VersionTextsAreTrimmedAndEmptyOnesRefused) {
  CClsPbxIdentity pbx;
  EXPECT_EQ(pbx.GetRomVersion(), nullptr);
  EXPECT_EQ(pbx.SetRomVersion("   "), 0);
  EXPECT_EQ(pbx.GetRomVersion(), nullptr);
  EXPECT_EQ(pbx.SetRomVersion("  R1.02 "), 1);
  EXPECT_EQ(std::string(pbx.GetRomVersion()), "R1.02");
  EXPECT_EQ(pbx.SetFirmwareVersion("3.000\r\n"), 1);
  EXPECT_EQ(std::string(pbx.GetFirmwareVersion()), "3.000");
  pbx.SetModel(4);
  pbx.Reset();
  EXPECT_EQ(pbx.GetModel(), 0xFFFF);
  EXPECT_EQ(pbx.GetPbxType(), 0xFFFF);
  EXPECT_EQ(pbx.GetRomVersion(), nullptr);
  EXPECT_EQ(pbx.GetFirmwareVersion(), nullptr);
  // Reset also empties the model list, which a new object has filled.
  EXPECT_TRUE(pbx.GetModelList().empty());
}

TEST(ClsPbxIdentity, ABlankVersionTextKeepsTheOneHeld) {
  CClsPbxIdentity pbx;
  ASSERT_EQ(pbx.SetRomVersion("R1.02"), 1);
  ASSERT_EQ(pbx.SetFirmwareVersion("3.000"), 1);
  // Blanks are trimmed first, so a text of a space and a tab counts as empty and is refused.
  EXPECT_EQ(pbx.SetRomVersion(" \t"), 0);
  EXPECT_EQ(pbx.SetFirmwareVersion(""), 0);
  EXPECT_EQ(std::string(pbx.GetRomVersion()), "R1.02");
  EXPECT_EQ(std::string(pbx.GetFirmwareVersion()), "3.000");
}

}  // namespace
