// End to end through the simulator: the ARS route plan screen online, its codes read from the
// PBX, an unchanged Apply sending nothing (a code the PBX holds short included), then a code
// typed and a list chosen, applied and read back from the simulated PBX.
#include <gtest/gtest.h>

#include "console/screens/trsars/ViewARSRoutePlan.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/screens/trsars/TrsArsInput.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;
using V = CViewARSRoutePlan;

class ArsRoutePlanOnline : public apptest::ConsoleAppFixture {
 protected:
  std::string Line(const std::string& header) {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
};

TEST_F(ArsRoutePlanOnline, CodesAndAListAppliedOnlineReachThePbx) {
  StartSim();
  sim_->SetLine("351S01/12/");       // plan 1, first codes, row 1: held short
  sim_->SetLine("355S01/0120xxx/");  // plan 1, second codes, row 1
  sim_->SetLine("360S01/2/");        // plan 1 removes two digits
  sim_->SetLine("381C1/1234/");      // plan 1's first authorisation code
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  ASSERT_EQ(app_->GetParts().OpenScreen(V::kScreenId, 0), 1);
  V* view = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    CClsScreenHost* host = CClsScreenHost::Get();
    view = host ? dynamic_cast<V*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(V::kScreenId))) : nullptr;
    return view != nullptr;
  }));
  CGridCtrlEx* codes = view->GetGrid(V::CodeGrid(0));
  EXPECT_EQ(codes->GetItemText(1, 1), "12");
  EXPECT_EQ(codes->GetItemText(1, 2), "0120xxx");
  EXPECT_EQ(view->GetGrid(V::AuthGrid(0))->GetCellValue(1, 1), "1234");
  EXPECT_EQ(view->GetGrid(V::AuthGrid(0))->GetItemText(1, 1), "****");

  sim_->ResetCounters();
  trsarstest::Press(view, IDC_SCREEN_APPLY);
  trsarstest::Pump();
  EXPECT_EQ(sim_->GetCounters().edits, 0) << "nothing changed: nothing sent";

  trsarstest::TypeIntoCell(codes, 2, 1, "5");
  trsarstest::Choose(view, V::RemovedDigits(0), 4);
  trsarstest::Press(view, IDC_SCREEN_APPLY);
  ASSERT_TRUE(PumpUntil([&] { return Line("351S02") == "351S02/5xxxxxx/" && Line("360S01") == "360S01/4/"; }))
      << Line("351S02") << " " << Line("360S01");
  EXPECT_EQ(Line("351S01"), "351S01/12/") << "the short code not edited stays as the PBX holds it";
  EXPECT_EQ(Line("381C1"), "381C1/1234/");
  EXPECT_EQ(codes->GetItemText(2, 1), "5xxxxxx");
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;
}

}  // namespace
