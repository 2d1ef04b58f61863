// The placeholder resolvers of the print job: the check boxes by page group, placeholder, the
// word they read (with the row, column and repetition indexes) and the value that ticks them;
// the value resolver's frame; and the value forms of extensions, times and the "none" cell.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "console/core/ui/UiTestSupport.h"
#include "console/print/ClsPrintJob.h"
#include "console/print/ClsPrintPage.h"
#include "tests/console/core/FakeAppServices.h"

namespace {

class PrintResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
  }
  void SetWord(long long offset, std::int32_t value) {
    const DWORD v = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i) job_.m_abData[static_cast<std::size_t>(offset + i)] = static_cast<BYTE>(v >> (8 * i));
  }
  int Check(const std::string& page, const std::string& placeholder, int column = 0, int row = 0) const {
    return job_.ResolveCheck(page, placeholder, grid_, column, row);
  }
  std::string T(UINT n) { return app_.GetTextTable().GetText(n); }

  FakeAppServices app_;
  CClsPrintJob job_{SPrintHooks{}};
  CPrintLayoutGrid grid_;
};

}  // namespace

TEST_F(PrintResolve, ACheckBoxReadsItsWordAtItsPlaceAndTicksAtItsValue) {
  struct Case {
    const char* page;
    const char* placeholder;
    int column, row, repeat, repeat2;
    long long offset;  // the word set to `value`; every other word stays 0
    std::int32_t value;
    int tick;
  };
  const Case cases[] = {
      {"NoSuchPage", "%chk_allways", 0, 0, 0, 0, 0, 0, 1},
      {"SystemMain", "%chk_autotime", 0, 3, 0, 0, 5832, 1, 1},
      // One of the two radio boxes at 0 and 1, neither at 2.
      {"SysTimeService", "%chk_radioManual", 0, 0, 0, 0, 3228, 0, 1},
      {"SysTimeService", "%chk_radioAuto", 0, 0, 0, 0, 3228, 0, 0},
      {"SysTimeService", "%chk_radioManual", 0, 0, 0, 0, 3228, 1, 0},
      {"SysTimeService", "%chk_radioAuto", 0, 0, 0, 0, 3228, 1, 1},
      {"SysTimeService", "%chk_radioManual", 0, 0, 0, 0, 3228, 2, 0},
      {"SysTimeService", "%chk_radioAuto", 0, 0, 0, 0, 3228, 2, 0},
      // The same placeholder ticks at 1 on one page and at 0 on another; 2 never ticks a box of 1.
      {"ExtMainP1_LMD", "%chk_busyover", 0, 2, 0, 0, 76156 + 8, 1, 1},
      {"ExtMainP1", "%chk_busyover", 0, 2, 0, 0, 76156 + 8, 2, 0},
      {"ExtFeatureP2", "%chk_busyover", 0, 2, 0, 0, 83244 + 8, 0, 1},
      {"ExtFeatureP2_TW", "%chk_lock", 0, 3, 0, 0, 81604 + 24, 1, 1},
      {"ExtFeatureP3", "%chk_hotlineset", 0, 2, 0, 0, 83760 + 72, 1, 1},
      {"ExtPTLMDP1", "%chk_outline3", 0, 1, 0, 0, 85692 + 32 + 8, 1, 1},
      {"CoInOut", "%chk_nightring", 0, 1, 2, 0, 51176 + 4 + 192, 1, 1},
      // Line 3 of the ARS common settings; a placeholder that does not begin so reads nothing.
      {"ArsCommon", "%chk_co3", 0, 0, 0, 0, 41580, 1, 1},
      {"ArsCommon", "%chk_cox", 0, 0, 0, 0, 41568, 1, 0},
      {"ArsCommon", "%chk_line3", 0, 0, 0, 0, 41580, 1, 0},
      {"ArsRoutePlan_JP", "%chk_billing", 4, 1, 1, 0, 47484 + 4 * (1 + 4 + 8), 1, 1},
      // Any placeholder of the incoming permission page reads its table.
      {"DisaIncomingPermission", "%chk_whatever", 3, 2, 0, 0, 61652 + 4 * (2 + 12), 1, 1},
      // DRD: columns 6 on read 12 entries further; repeat 2 picks the second set of tables.
      {"CoDRD", "%chk_ringday", 5, 1, 0, 0, 55532 + 4, 1, 1},
      {"CoDRD", "%chk_ringday", 6, 1, 0, 0, 55532 + 4 * 13, 1, 1},
      {"CoDRD", "%chk_ringday", 6, 1, 0, 0, 55532 + 4, 1, 0},
      {"CoDRD", "%chk_ringlunch", 0, 0, 1, 1, 59372 + 96, 1, 1},
      {"CoDRD", "%chk_drd", 0, 5, 3, 0, 55508 + 12, 1, 1},
      {"CoLocalCarrier", "%chk_ext", 2, 0, 1, 0, 60496 + 48 + 96, 1, 1},
      {"DoorphoneRingingOpeners", "%chk_dp3night", 0, 1, 0, 0, 78648 + 192 + 4, 1, 1},
      {"DoorphoneRingingOpeners", "%chk_dp3night", 0, 1, 1, 0, 79800 + 192 + 4, 1, 1},
      {"DoorphoneOthers", "%chk_accesscode", 2, 0, 0, 0, 80588 + 8, 1, 1},
      {"PayTone", "%chk_charge", 5, 1, 0, 0, 81192 + 4 * 13, 1, 1},
      // A page of value placeholders only, and a placeholder another group lists: no tick.
      {"SysDetail_V2", "%chk_extpaging", 0, 0, 0, 0, 5524, 1, 0},
      {"SysSMDR", "%chk_autotime", 0, 0, 0, 0, 5832, 1, 0},
      // A row beyond the image reads nothing.
      {"BVMMain", "%chk_message", 0, 1 << 20, 0, 0, 77404, 1, 0},
  };
  for (const Case& c : cases) {
    std::fill(job_.m_abData.begin(), job_.m_abData.end(), 0);
    job_.m_nRepeat = c.repeat;
    job_.m_nRepeat2 = c.repeat2;
    SetWord(c.offset, c.value);
    EXPECT_EQ(Check(c.page, c.placeholder, c.column, c.row), c.tick) << c.page << " " << c.placeholder;
  }
}

TEST_F(PrintResolve, EveryCheckBoxOfTheTableIsReachableAndReadsInsideTheImage) {
  std::set<std::pair<std::string, std::string>> seen;
  const auto entries = CClsPrintJob::CheckBoxEntries();
  EXPECT_GT(entries.size(), 150u);
  for (const auto& e : entries) {
    EXPECT_TRUE(seen.insert({e.page, e.placeholder}).second) << e.page << " " << e.placeholder << " twice";
    ASSERT_GE(e.offset, 0) << e.placeholder;
    ASSERT_LE(e.offset + 4, static_cast<long long>(CClsPrintJob::kImageSize)) << e.placeholder;
    std::fill(job_.m_abData.begin(), job_.m_abData.end(), 0);
    job_.m_nRepeat = 0;
    job_.m_nRepeat2 = 0;
    SetWord(e.offset, e.tick == 1 ? 1 : 7);
    EXPECT_EQ(Check(e.page, e.placeholder), e.tick == 1 ? 1 : 0) << e.page << " " << e.placeholder;
    SetWord(e.offset, e.tick);
    EXPECT_EQ(Check(e.page, e.placeholder), 1) << e.page << " " << e.placeholder;
  }
  // A page name belongs to one group only.
  std::set<std::string> pages;
  for (const auto& e : entries) pages.insert(e.page);
  EXPECT_GT(pages.size(), 55u);
}

TEST_F(PrintResolve, TheValueResolverPrintsWhatItDoesNotKnowAsItStands) {
  EXPECT_EQ(job_.ResolveValue("NoSuchPage", "%extension", grid_, 0, 0), "%extension");
  EXPECT_EQ(job_.ResolveValue("ExtMainP1", "%nosuchvalue", grid_, 1, 2), "%nosuchvalue");
  // "%Prohibit" prints the text of none, centred in its cell.
  CClsPrintTable table;
  table.m_lstRows.resize(2);
  for (auto& row : table.m_lstRows) row.m_lstCells.resize(2);
  int y = 0;
  grid_.LayOut(table, SPrintPageMetrics{1080, 190, 1080, 1900}, y);
  EXPECT_EQ(job_.ProhibitCell(grid_, 1, 0), T(10256));
  EXPECT_EQ(grid_.At(0, 1)->m_nAlign, 1);
  EXPECT_EQ(grid_.At(1, 0)->m_nAlign, 0);
  // Choices: value 0 first, an empty entry prints nothing, a value outside keeps the placeholder.
  EXPECT_EQ(job_.ChoiceText(1, {10345, 10346}, "%ampm"), T(10346));
  EXPECT_EQ(job_.ChoiceText(0, {0, 10346}, "%ampm"), "");
  EXPECT_EQ(job_.ChoiceText(2, {10345, 10346}, "%ampm"), "%ampm");
  EXPECT_EQ(job_.ChoiceText(-1, {10345}, "%ampm"), "%ampm");
}

TEST_F(PrintResolve, ExtensionsAndTimesAreFormattedAsTheScreensShowThem) {
  // Entry 0: a ten-character name and number 101; entry 1: no name, number 12.
  std::memcpy(&job_.m_abData[75392], "ABCDEFGHIJ", 10);
  std::memcpy(&job_.m_abData[3380], "101", 3);
  std::memcpy(&job_.m_abData[3384], "12", 2);
  EXPECT_EQ(job_.FormatExtensionCell(0), "ABCDEFGHIJ(101)");
  EXPECT_EQ(job_.FormatExtensionCell(1), " 12");
  EXPECT_EQ(job_.FormatNumberedExtension(0), "01: ABCDEFGHIJ (101)");
  EXPECT_EQ(job_.FormatNumberedExtension(1), "02: 12");
  EXPECT_EQ(job_.FormatExtensionCell(1 << 20), "") << "beyond the image";

  struct Case {
    const char* stored;
    std::string text;
  };
  const Case times[] = {
      {"12300", T(10345) + " 12:30"},
      {"01151", T(10346) + " 01:15"},
      {"12301", T(10346) + " 12:30"},
      {"11590", T(10345) + " 11:59"},
  };
  for (const Case& c : times) EXPECT_EQ(job_.FormatTime12(std::string_view(c.stored, 5)), c.text) << c.stored;
  EXPECT_EQ(job_.FormatTime12(std::string_view("\0\0\0\0\0", 5)), T(10256));
  EXPECT_EQ(job_.FormatTime12("123"), T(10256)) << "a field too short is no time";
}
