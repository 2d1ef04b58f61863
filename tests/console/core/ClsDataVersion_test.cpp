// Data versions: parsing, comparing, the checks for files and PBXs and the conversion path.
#include "console/core/ClsDataVersion.h"

#include <gtest/gtest.h>

#include "FakeAppServices.h"
#include "FakeDataStoreHost.h"

namespace {

// Pins down how a version text such as 3.000 becomes a major number, and how that number decides
// whether data is taken as it is, converted or refused. ParseMajor and Compare work on texts
// alone, while Check also uses the version in force and the fakes for level, PBX kind and shown
// nodes. In the cases here Check returns 0 for equal versions, 1 for an older one and -1 for a
// refusal. It also leaves a path and a target behind, which Reset clears by kind.
TEST(ClsDataVersion, ParseMajorTakesTheLeadingDigitsOnly) {
  struct Case {
    const char* text;
    int major;
  };
  // Leading blanks are skipped and reading stops at the first non-digit, so 3b.000 gives 3. A sign
  // or letter in front gives 0, and so does a number too large for an int.
  const Case cases[] = {{"3.000", 3}, {"1.000", 1}, {"12.5", 12}, {"3b.000", 3}, {"3", 3},
                        {" 2.000", 2}, {"v3.000", 0}, {"-1.000", 0}, {"", 0},
                        {".000", 0},  {"abc", 0},   {"99999999999.0", 0}};
  for (const Case& c : cases) EXPECT_EQ(CClsDataVersion::ParseMajor(c.text), c.major) << c.text;
}

TEST(ClsDataVersion, CompareRefusesTextsWithoutAMajor) {
  int r = -7;
  int o = -7;
  EXPECT_EQ(CClsDataVersion::Compare("3.000", "2.000", r, o), 1);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(o, 2);
  EXPECT_EQ(CClsDataVersion::Compare("3.000", "3.000", r, o), 0);
  EXPECT_EQ(CClsDataVersion::Compare("3.000", "4.000", r, o), -1);
  r = o = -7;
  // The result -1 stands both for an older left side and for an unreadable text. Only the
  // untouched outputs tell the two apart.
  EXPECT_EQ(CClsDataVersion::Compare("3.000", "x.000", r, o), -1);
  EXPECT_EQ(r, -7);  // not set
  EXPECT_EQ(CClsDataVersion::Compare("", "3.000", r, o), -1);
}

struct Versions : ::testing::Test {
  FakeAppServices app;
  FakeDataStoreHost host;
  // Refers to the version object inside host, so host has to be declared before it.
  CClsDataVersion& v = host.version;
};

TEST_F(Versions, FileChecksFillThePathOrRefuse) {
  EXPECT_EQ(v.GetCurrent(), 3);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileOpened, "1.000"), 1);
  // The path runs from the file's own version up to the one in force, both included.
  EXPECT_EQ(v.GetPath(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(v.GetTarget(), 1);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileOpened, "4.000"), -1);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileOpened, "abc"), -1);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileOpened, "3.000"), 0);
  EXPECT_EQ(v.GetTarget(), 3);
  EXPECT_EQ(v.Check(CClsDataVersion::kOther, "2.000"), 1);
  EXPECT_EQ(v.GetTarget(), 2);
  EXPECT_EQ(v.Check(CClsDataVersion::kOther, "5.000"), -1);
}

TEST_F(Versions, UserLevelCustomisationStartsThePathAtTwo) {
  app.level = 2;
  app.pbxType = 1;
  host.shownNodes = {2400};
  EXPECT_EQ(v.FirstPathVersion(1), 2);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileOpened, "1.000"), 1);
  EXPECT_EQ(v.GetPath(), (std::vector<int>{2, 3}));
  // The node that cancels the customised start depends on the PBX kind: 2000 for kind 1, 1500 for
  // kind 2.
  host.shownNodes = {2400, 2000};  // kind 1 must not show 2000
  EXPECT_EQ(v.FirstPathVersion(1), 1);
  app.pbxType = 2;
  EXPECT_EQ(v.FirstPathVersion(1), 2);
  host.shownNodes = {2400, 1500};
  EXPECT_EQ(v.FirstPathVersion(1), 1);
  host.shownNodes = {2400};
  app.level = 1;
  EXPECT_EQ(v.FirstPathVersion(1), 1);
}

TEST_F(Versions, PbxChecksSetTheVersionInForce) {
  EXPECT_EQ(v.Check(CClsDataVersion::kPbxConnected, "2.000"), 1);
  EXPECT_EQ(v.GetCurrent(), 2);
  EXPECT_EQ(v.Check(CClsDataVersion::kPbxConnected, "3.000"), 0);
  EXPECT_EQ(v.GetCurrent(), 3);
  EXPECT_EQ(v.Check(CClsDataVersion::kPbxConnected, "4.000"), -1);
  app.level = 2;
  host.shownNodes = {2400};
  EXPECT_EQ(v.Check(CClsDataVersion::kPbxConnected, "1.000"), -1);
  // Neither the newer PBX nor the refused version 1 has moved the version in force from 3.
  EXPECT_EQ(v.GetCurrent(), 3);
  // A file sent to the PBX is held against the PBX's firmware version.
  EXPECT_EQ(v.Check(CClsDataVersion::kFileSentToPbx, "2.000"), -1);  // no firmware text yet
  host.pbx.SetFirmwareVersion("2.000");
  EXPECT_EQ(v.Check(CClsDataVersion::kFileSentToPbx, "2.000"), 0);
  EXPECT_EQ(v.Check(CClsDataVersion::kFileSentToPbx, "1.000"), 1);
  // Version 3 is in force, yet a 3.000 file is refused, because the PBX's firmware says 2.000.
  EXPECT_EQ(v.Check(CClsDataVersion::kFileSentToPbx, "3.000"), -1);
}

// Kind 1 clears the path, kind 2 the target and kind 3 puts the version in force back to 3; kind 0
// does all three.
TEST_F(Versions, ResetKinds) {
  v.Check(CClsDataVersion::kFileOpened, "1.000");
  v.SetCurrent(1);
  v.Reset(1);
  EXPECT_EQ(v.GetPathCount(), 0);
  EXPECT_EQ(v.GetTarget(), 1);
  v.Reset(2);
  EXPECT_EQ(v.GetTarget(), 0);
  EXPECT_EQ(v.GetCurrent(), 1);
  v.Reset(3);
  EXPECT_EQ(v.GetCurrent(), 3);
  v.Check(CClsDataVersion::kFileOpened, "2.000");
  v.SetCurrent(2);
  v.Reset(0);
  EXPECT_EQ(v.GetPathCount(), 0);
  EXPECT_EQ(v.GetTarget(), 0);
  EXPECT_EQ(v.GetCurrent(), 3);
  EXPECT_EQ(v.GetPathVersion(5), 0);
}

}  // namespace
