// End to end through the simulator: a key of DSS console 1 assigned online and copied to console
// 2, applied, and read back from the simulated PBX.
#include <gtest/gtest.h>

#include <string>

#include "console/screens/extension/ViewExtDSS.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

class ExtDssOnline : public apptest::ConsoleAppFixture {
 protected:
  std::string Line(const std::string& header) {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
};

TEST_F(ExtDssOnline, AKeyAssignedAndCopiedOnlineReachesThePbx) {
  StartSim();
  // Consoles paired so that the keys of the PBX's data pass the screen's check.
  sim_->SetLine("004D1/01/");
  sim_->SetLine("004D2/02/");
  sim_->SetLine("008S/02/");
  sim_->SetLine("D01BD01/07/");
  sim_->SetLine("D02BD01/08/");
  const std::string untouched = Line("D02BD02");
  ASSERT_FALSE(untouched.empty());
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  ASSERT_EQ(app_->GetParts().OpenScreen(CViewExtDSS::kScreenId, 0), 1);
  CViewExtDSS* view = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    CClsScreenHost* host = CClsScreenHost::Get();
    view = host ? dynamic_cast<CViewExtDSS*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(CViewExtDSS::kScreenId)))
                : nullptr;
    return view != nullptr;
  }));
  ASSERT_EQ(view->KeyKind(1), 7);
  view->SetKey(1, 2, 3, "");
  view->CopyKeys({0});
  view->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] { return Line("D01BD01") == "D01BD01/02,03/" && Line("D02BD01") == "D02BD01/02,03/"; }))
      << Line("D01BD01") << " " << Line("D02BD01");
  EXPECT_EQ(Line("D02BD02"), untouched);
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;
  // OK on the unchanged screen closes it.
  view->SendMessage(WM_COMMAND, 1007);
  EXPECT_TRUE(PumpUntil([&] { return CClsScreenHost::Get()->GetWindowManager().FindScreen(CViewExtDSS::kScreenId) == 0; }));
}

}  // namespace
