// End to end through the simulator: the extension main screen online, a forwarding setting of
// jack 1 changed and applied, read back from the simulated PBX.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

#include "console/connect/DlgConnectBase.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/shell/ClsInstallSetup.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "tools/pbxsim/PbxSim.h"
#include "console/screens/extension/ViewExtMain.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace fs = std::filesystem;

namespace {

using apptest::PumpUntil;

// Changes one check box on the online screen and follows it to the simulated PBX. The order
// matters: the simulator gets its starting line before the console connects and reads it. The
// result is polled, as the write need not have arrived when the Apply command returns.
class ExtOnline : public apptest::ConsoleAppFixture {};

TEST_F(ExtOnline, AForwardingSettingAppliedOnlineReachesThePbx) {
  StartSim();
  std::string before;
  ASSERT_TRUE(sim_->GetLine("607E01", before)) << "no line of jack 1";
  // A known 0 to start from, so the 1 found at the end can only come from the screen.
  sim_->SetLine("607E01/0/");
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  ASSERT_EQ(app_->GetParts().OpenScreen(CViewExtMain::kScreenId, 0), 1);
  CViewExtMain* view = nullptr;
  // The host may not exist yet and FindScreen may not find the screen, so both are retried until
  // the view is there.
  ASSERT_TRUE(PumpUntil([&] {
    CClsScreenHost* host = CClsScreenHost::Get();
    view = host ? dynamic_cast<CViewExtMain*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(CViewExtMain::kScreenId)))
                : nullptr;
    return view != nullptr;
  }));
  auto* forwarding = dynamic_cast<CGridCellCheck*>(view->GetGrid(101)->GetCell(3, 4));
  ASSERT_NE(forwarding, nullptr);
  EXPECT_FALSE(forwarding->IsChecked());
  forwarding->SetCheck(1);
  view->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] {
    std::string line;
    return sim_->GetLine("607E01", line) && line == "607E01/1/";
  })) << [&] { std::string l; sim_->GetLine("607E01", l); return l; }();
  // This query answers 1 when nothing is pending and 0 while an edit is unsaved.
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;
}

}  // namespace
