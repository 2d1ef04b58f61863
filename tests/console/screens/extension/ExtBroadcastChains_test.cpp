// Item changes travelling between open screens through the screen manager, with one fake data
// manager behind all of them: names and numbers saved on the numbering plan screen relabel the
// extension screens without marking them changed; the remote station lock saved on the feature
// screen survives a later save of the PT personal screen; the ports change of the system main
// screen patches the groups into the feature screen and groups with hunting into the extension
// group screen.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/core/ClsRegistry.h"
#include "console/screens/extension/ViewExtFeature.h"
#include "console/screens/extension/ViewExtGroup.h"
#include "console/screens/extension/ViewExtMain.h"
#include "console/screens/extension/ViewExtPTPersonal.h"
#include "console/screens/system/ViewSysMain.h"
#include "console/screens/system/ViewSysNumberingPlan.h"
#include "platform/ui/Controls.h"
#include "tests/console/core/ui/UiTestSupport.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using Group = CViewExtGroup;
using Plan = CViewSysNumberingPlan;
using SysMain = CViewSysMain;

class BroadcastChains : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    // The numbering plan screen reads the default plans from the install folder.
    ::setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").string().c_str(), 1);
    CClsRegistry key;
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("InstallPath", (ui_test::SourceDir() / "console/res").string()), ERROR_SUCCESS);
    key.Close();
    CChildFrame::BindScreenViewClass(102, RUNTIME_CLASS(CViewSysMain));
    CChildFrame::BindScreenViewClass(103, RUNTIME_CLASS(CViewSysNumberingPlan));
    CChildFrame::BindScreenViewClass(CViewExtMain::kScreenId, RUNTIME_CLASS(CViewExtMain));
    CChildFrame::BindScreenViewClass(CViewExtFeature::kScreenId, RUNTIME_CLASS(CViewExtFeature));
    CChildFrame::BindScreenViewClass(CViewExtPTPersonal::kScreenId, RUNTIME_CLASS(CViewExtPTPersonal));
    CChildFrame::BindScreenViewClass(Group::kScreenId, RUNTIME_CLASS(CViewExtGroup));

    // Numbers 101 to 124 on plan 1; jack 1 named.
    Item(kItemExtNumbers, 100)[0] = 1;
    for (int j = 1; j <= 24; ++j) {
      const std::string n = std::to_string(100 + j);
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 * j, n.data(), n.size());
    }
    std::memcpy(Item(kItemExtNames, 240).data(), "Reception", 9);
    Item(Plan::kItemSecondNames, 240);
    Item(Plan::kItemOperator, 4);
    Item(Plan::kItemSecondPlan, 120);
    // The extension screens' own items.
    for (DWORD item : kExtMainSettingItems) Item(item, 96);
    for (DWORD item : {kItemFePickupDeny, kItemFeWaitIntercom, kItemFeWaitOutside, kItemFeDataSecurity, kItemRemoteLock,
                       kItemFeBusyOverride, kItemFeLogin, kItemFePagingDeny, kItemFeRoomMonitor, kItemFeVoiceMail,
                       kItemExtPassword, kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening})
      Item(item, 96);
    for (DWORD item : {kItemFeForward, kItemFeHotLine}) Item(item, 864);
    for (DWORD item : {kItemFeScreenPassword, kItemFeMessageLock, kItemPtLineOut, kItemPtLineIn}) Item(item, 192);
    Item(kItemFeReminder, 288);
    Item(kItemPtRinging, 768);
    for (DWORD item : {Group::kItemHunting, Group::kItemHuntingKind, Group::kItemPickup}) Item(item, 32);
    // Every jack in group 1.
    Item(Group::kItemGroups, 96);
    for (int j = 0; j < 24; ++j) SetNum(Group::kItemGroups, 4 * j, 1);
    // The system main screen: voice mail integration by APT with one port, none taken yet.
    std::memcpy(Item(SysMain::kItemPassword, 8).data(), "1234567", 7);
    SetNum(Item(SysMain::kItemOperator, 4), 0, 3);
    SetNum(Item(0x1000000A, 4), 0, 1);
    SetNum(Item(SysMain::kItemHoldMusic, 4), 0, 2);
    Item(SysMain::kItemDtmf, 4);
    std::vector<BYTE>& ports = Item(SysMain::kItemPorts, 32);
    SetNum(ports, 0, 3);
    SetNum(ports, 4, 1);
    SetNum(ports, 8, 4);
    SetNum(Item(SysMain::kItemApt, 4), 0, 1);
    SetNum(Item(0x10000098, 4), 0, 1);
  }
  void TearDown() override {
    fwtest::ScreenFixture::TearDown();
    ::unsetenv("VRLM_REGISTRY_DIR");
  }
  std::vector<BYTE>& Item(DWORD id, std::size_t size) {
    host_->store[id].assign(size, 0);
    return host_->store[id];
  }
  static void SetNum(std::vector<BYTE>& block, int offset, std::int32_t value) { std::memcpy(block.data() + offset, &value, 4); }
  void SetNum(DWORD id, int offset, std::int32_t value) { SetNum(host_->store.at(id), offset, value); }
  std::int32_t Num(DWORD id, int offset) {
    std::int32_t v = 0;
    std::memcpy(&v, host_->store.at(id).data() + offset, 4);
    return v;
  }
  template <class View>
  View* OpenView(int screenId) {
    host_->screens.OpenScreen(screenId, 0);
    Pump();
    return dynamic_cast<View*>(CWnd::FromHandle(host_->windows.FindScreen(screenId)));
  }
  static bool Unchanged(CWnd* v) { return v->SendMessage(WM_SCREEN_QUERYCHANGED) == 1; }
  static void Apply(CWnd* v) {
    v->SendMessage(WM_COMMAND, 1006);
    Pump();
  }
  static constexpr int kRow1 = CViewExtFeature::kFirstJackRow;
};

TEST_F(BroadcastChains, SavedNamesAndNumbersRelabelTheExtensionScreensWithoutChangingThem) {
  auto* main = OpenView<CViewExtMain>(CViewExtMain::kScreenId);
  auto* feature = OpenView<CViewExtFeature>(CViewExtFeature::kScreenId);
  auto* personal = OpenView<CViewExtPTPersonal>(CViewExtPTPersonal::kScreenId);
  auto* group = OpenView<Group>(Group::kScreenId);
  auto* plan = OpenView<Plan>(103);
  ASSERT_TRUE(main && feature && personal && group && plan);
  // Jack 3 forwards all calls to jack 2, an edit of the feature screen not yet saved.
  feature->GetGrid(101)->SetCellValue(kRow1 + 2, 2, app_.GetTextTable().GetText(10724));
  NM_GRIDVIEW nm{};
  nm.hdr.idFrom = 101;
  nm.hdr.code = GVN_ENDLABELEDIT;
  nm.iRow = kRow1 + 2;
  nm.iColumn = 2;
  feature->SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&nm));
  feature->GetGrid(101)->SetItemText(kRow1 + 2, 3, "Extension 102");
  // Jack 2 gets a name and the number 202.
  plan->GetGrid(100)->SetCellValue(2, 1, "202");
  plan->GetGrid(100)->SetCellValue(2, 2, "Sales");
  Apply(plan);
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(host_->store[kItemExtNames].data() + 10)), "Sales");
  EXPECT_EQ(main->GetGrid(101)->GetItemText(4, 1), "Sales (202)");
  for (int g : {101, 102, 103}) EXPECT_EQ(feature->GetGrid(g)->GetItemText(kRow1 + 1, 1), "Sales (202)") << g;
  EXPECT_EQ(personal->GetGrid(101)->GetItemText(CViewExtPTPersonal::kFirstJackRow + 1, 1), "Sales (202)");
  EXPECT_EQ(group->GetGrid(Group::kJackGrid)->GetItemText(2, 1), "Sales (202)");
  EXPECT_EQ(feature->GetGrid(101)->GetItemText(kRow1 + 2, 3), "Extension 202") << "the destination stays on jack 2";
  EXPECT_TRUE(Unchanged(main));
  EXPECT_TRUE(Unchanged(personal));
  EXPECT_TRUE(Unchanged(group));
  EXPECT_FALSE(Unchanged(feature)) << "its own edit, not the labels";
  Apply(feature);
  EXPECT_EQ(Num(kItemFeForward, 72), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[kItemFeForward].data() + 76)), "202");
}

TEST_F(BroadcastChains, ARemoteLockSavedOnTheFeatureScreenSurvivesASaveOfThePersonalScreen) {
  std::memcpy(host_->store[kItemExtPassword].data() + 8, "2468", 4);  // jack 3 has a password
  auto* feature = OpenView<CViewExtFeature>(CViewExtFeature::kScreenId);
  auto* personal = OpenView<CViewExtPTPersonal>(CViewExtPTPersonal::kScreenId);
  ASSERT_TRUE(feature && personal);
  dynamic_cast<CGridCellCheck*>(feature->GetGrid(102)->GetCell(kRow1 + 2, 3))->SetCheck(1);
  Apply(feature);
  ASSERT_EQ(Num(kItemRemoteLock, 8), 1);
  EXPECT_TRUE(Unchanged(personal)) << "the lock read into both of its buffers";
  // The personal screen saves an edit of its own: jack 1's intercom alert.
  personal->GetGrid(102)->SetCellValue(CViewExtPTPersonal::kFirstJackRow, 3,
                                       app_.GetTextTable().GetText(kPtIntercomChoices[1].text));
  const int writes = host_->writes;
  Apply(personal);
  ASSERT_EQ(host_->writes, writes + 1);
  EXPECT_EQ(Num(kItemPtIntercomAlert, 0), kPtIntercomChoices[1].number);
  EXPECT_EQ(Num(kItemRemoteLock, 8), 1) << "the feature screen's lock is kept";
  EXPECT_TRUE(Unchanged(feature));
}

TEST_F(BroadcastChains, ThePortsChangeOfTheSystemMainScreenPatchesGroupsAndHunting) {
  auto* feature = OpenView<CViewExtFeature>(CViewExtFeature::kScreenId);
  auto* group = OpenView<Group>(Group::kScreenId);
  auto* sys = OpenView<SysMain>(102);
  ASSERT_TRUE(feature && group && sys);
  // Jacks 3 and 4 logged out: fine while they share group 1 with the others.
  for (int row : {kRow1 + 2, kRow1 + 3}) feature->GetGrid(102)->SetCellValue(row, 5, app_.GetTextTable().GetText(10731));
  // APT integration takes jacks 3 and 4 into group 8, whose hunting goes on.
  dynamic_cast<CButton*>(sys->GetDlgItem(1029))->SetCheck(0);
  dynamic_cast<CButton*>(sys->GetDlgItem(1030))->SetCheck(0);
  dynamic_cast<CButton*>(sys->GetDlgItem(1031))->SetCheck(1);
  dynamic_cast<CComboBox*>(sys->GetDlgItem(1036))->SetCurSel(2);
  Apply(sys);
  ASSERT_EQ(Num(Group::kItemGroups, 8), 8);
  // The extension group screen: first[] into the groups, second[] into hunting.
  CGridCtrlEx* jacks = group->GetGrid(Group::kJackGrid);
  EXPECT_EQ(jacks->GetCellValue(3, 2), "8");
  EXPECT_EQ(jacks->GetCellValue(4, 2), "8");
  EXPECT_EQ(jacks->GetCellValue(2, 2), "1") << "-1 leaves a jack as it is";
  CGridCtrlEx* groups = group->GetGrid(Group::kGroupGrid);
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(groups->GetCell(9, 1))->IsChecked()) << "group 8 hunts";
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(groups->GetCell(2, 1))->IsChecked());
  EXPECT_TRUE(Unchanged(group));
  // The feature screen: the groups reached both of its buffers; its log-in check sees them.
  EXPECT_EQ(feature->ItemBuffer().GetNum(kItemExtGroups, 8), 8u);
  EXPECT_EQ(feature->LoadedItemBuffer().GetNum(kItemExtGroups, 12), 8u);
  EXPECT_EQ(feature->ItemBuffer().GetNum(kItemExtGroups, 4), 1u);
  const std::string text = AnswerBox(1007, [&] { Apply(feature); });
  EXPECT_NE(text.find("(0120A416H)"), std::string::npos) << text;
  EXPECT_EQ(feature->GetGrid(102)->GetFocusCell().row, kRow1 + 2) << "group 8's first member";
}

}  // namespace
