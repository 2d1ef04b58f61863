// End to end through the simulator: an extension name changed on the numbering plan screen
// online reaches the simulated PBX, and the open extension main screen relabels its rows
// without losing its own edit, which it then applies too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/screens/extension/ViewExtMain.h"
#include "console/screens/system/ViewSysNumberingPlan.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

constexpr int kPlanScreen = 103;

class ExtOnlineNames : public apptest::ConsoleAppFixture {
 protected:
  // A PBX on plan 1 with the plan's default numbers and dialable second-plan entries.
  void StartPbx() {
    StartSim();
    char line[32];
    sim_->SetLine("009S00/1/");
    for (int jack = 1; jack <= 24; ++jack) {
      std::snprintf(line, sizeof line, "009S%02d/%d/", jack, 100 + jack);
      sim_->SetLine(line);
    }
    for (int k = 0; k <= 9; ++k) {
      std::snprintf(line, sizeof line, "012S%d/5%d/", k, k);
      sim_->SetLine(line);
    }
    sim_->SetLine("121S/0/");
    sim_->SetLine("604E01/Door/");
    sim_->SetLine("607E01/0/");
  }
  template <class View>
  View* Open(int screenId) {
    if (app_->GetParts().OpenScreen(screenId, 0) != 1) return nullptr;
    View* view = nullptr;
    PumpUntil([&] {
      CClsScreenHost* host = CClsScreenHost::Get();
      view = host ? dynamic_cast<View*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(screenId))) : nullptr;
      return view != nullptr;
    });
    return view;
  }
  std::string PbxLine(const char* header) const {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
};

TEST_F(ExtOnlineNames, ANameChangedOnlineReachesThePbxAndRelabelsTheExtensionScreen) {
  StartPbx();
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  auto* ext = Open<CViewExtMain>(CViewExtMain::kScreenId);
  ASSERT_NE(ext, nullptr);
  CGridCtrlEx* grid = ext->GetGrid(101);
  EXPECT_EQ(grid->GetItemText(3, 1), "Door (101)");
  // An edit of the extension screen that is not applied yet.
  auto* forwarding = dynamic_cast<CGridCellCheck*>(grid->GetCell(3, 4));
  ASSERT_NE(forwarding, nullptr);
  forwarding->SetCheck(1);

  auto* plan = Open<CViewSysNumberingPlan>(kPlanScreen);
  ASSERT_NE(plan, nullptr);
  CGridCtrlEx* jacks = plan->GetGrid(100);
  ASSERT_EQ(jacks->GetItemText(1, 2), "Door");
  jacks->SetItemText(1, 2, "Front desk");
  plan->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] { return PbxLine("604E01") == "604E01/Front desk/"; })) << PbxLine("604E01");
  EXPECT_EQ(PbxLine("009S01"), "009S01/101/") << "the numbers stay";
  EXPECT_EQ(plan->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  // The extension screen follows the new name and keeps its own edit.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetItemText(3, 1) == "Front desk (101)"; })) << grid->GetItemText(3, 1);
  EXPECT_TRUE(forwarding->IsChecked());
  EXPECT_EQ(ext->SendMessage(WM_SCREEN_QUERYCHANGED), 0) << "its own edit is still pending";
  ext->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] { return PbxLine("607E01") == "607E01/1/"; })) << PbxLine("607E01");
  EXPECT_EQ(ext->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  EXPECT_EQ(PbxLine("604E01"), "604E01/Front desk/") << "the extension screen does not write the names";
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;
}

}  // namespace
