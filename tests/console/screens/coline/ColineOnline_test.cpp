// End to end through the simulator: a CO line's ringing changed on the incoming and outgoing
// screen and a speed-dial entry changed, each applied online and read back from the simulated
// PBX's program lines; the lines and entries not changed stay as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/screens/coline/ViewCOIncoming.h"
#include "console/screens/coline/ViewSpeedDial.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/grid/GridCellCheck.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

// Changes one ringing flag and one speed-dial entry through the real screens and checks that
// exactly those program lines move in the simulated PBX. The lines are seeded before Start and
// Connect, so the console reads them as its starting data. Edits go straight into the grid cells,
// and Apply is then sent as a command. Because the result arrives later, the test polls the
// simulator's lines through PumpUntil instead of reading them once.
class ColineOnline : public apptest::ConsoleAppFixture {
 protected:
  std::string Line(const std::string& header) {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
  template <class View>
  View* OpenOnline(int screenId) {
    EXPECT_EQ(app_->GetParts().OpenScreen(screenId, 0), 1);
    // Stays null when the wait runs out or the window is of another class, so callers assert it
    // before use.
    View* view = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
      CClsScreenHost* host = CClsScreenHost::Get();
      view = host ? dynamic_cast<View*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(screenId))) : nullptr;
      return view != nullptr;
    }));
    return view;
  }
  // Reads the host without a null check, so it belongs after a successful OpenOnline.
  bool ClosedOnline(int screenId) {
    return PumpUntil([&] { return CClsScreenHost::Get()->GetWindowManager().FindScreen(screenId) == 0; });
  }
};

TEST_F(ColineOnline, ARingingFlagAndASpeedDialEntryAppliedOnlineReachThePbx) {
  StartSim();
  // Dial strings the screen's check takes (the test data holds words there).
  for (int entry = 0; entry < 100; ++entry) {
    char line[32];
    std::snprintf(line, sizeof(line), "001S%02d/%d/", entry, 5000 + entry);
    sim_->SetLine(line);
  }
  sim_->SetLine("408C2/0000_0000,0000_0000,0000_0000/");
  sim_->SetLine("405C1/1000_0000,0000_0000,0000_0000/");  // an extension calls out in each mode
  sim_->SetLine("406C1/1000_0000,0000_0000,0000_0000/");
  sim_->SetLine("407C1/1000_0000,0000_0000,0000_0000/");
  // Taken before the console starts, these two neighbours show later whether a save touched more
  // than its own line.
  const std::string line1 = Line("408C1");
  const std::string otherEntry = Line("001S06");
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);

  auto* incoming = OpenOnline<CViewCOIncoming>(CViewCOIncoming::kScreenId);
  ASSERT_NE(incoming, nullptr);
  auto* lines = dynamic_cast<CComboBox*>(incoming->GetDlgItem(CViewCOIncoming::kLineList));
  lines->SetCurSel(1);
  // SetCurSel sends no notification by itself, so without this message the grid would still show
  // the line selected before.
  incoming->SendMessage(WM_COMMAND, MAKEWPARAM(CViewCOIncoming::kLineList, CBN_SELCHANGE), static_cast<LPARAM>(lines->m_hWnd));
  CGridCtrlEx* grid = incoming->GetGrid(CViewCOIncoming::kGrid);
  // The fourth extension row sets the fourth digit of the first group: 0000_0000 becomes
  // 0001_0000.
  dynamic_cast<CGridCellCheck*>(grid->GetCell(CViewCOIncoming::kFirstRow + 3, CViewCOIncoming::kColRing1))->SetCheck(1);
  incoming->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] { return Line("408C2") == "408C2/0001_0000,0000_0000,0000_0000/"; })) << Line("408C2");
  EXPECT_EQ(Line("408C1"), line1);
  EXPECT_EQ(incoming->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  incoming->SendMessage(WM_COMMAND, 1007);
  ASSERT_TRUE(ClosedOnline(CViewCOIncoming::kScreenId));

  auto* speed = OpenOnline<CViewSpeedDial>(CViewSpeedDial::kScreenId);
  ASSERT_NE(speed, nullptr);
  CGridCtrlEx* page = speed->GetGrid(CViewSpeedDial::GridOf(7));
  EXPECT_EQ(page->GetItemText(CViewSpeedDial::RowOf(7), CViewSpeedDial::kColDial), "5007");
  page->SetItemText(CViewSpeedDial::RowOf(7), CViewSpeedDial::kColName, "Desk");
  // Typed in a loose form on purpose: the small p is stored as P and the second [ closes the pair,
  // giving 9P12[34].
  page->SetItemText(CViewSpeedDial::RowOf(7), CViewSpeedDial::kColDial, "9p12[34[");
  speed->SendMessage(WM_COMMAND, 1006);
  // Name and dial string travel as two program lines, so the wait ends only when both have
  // arrived.
  ASSERT_TRUE(PumpUntil([&] { return Line("001S07") == "001S07/9P12[34]/" && Line("011S07") == "011S07/Desk/"; }))
      << Line("001S07") << " " << Line("011S07");
  EXPECT_EQ(Line("001S06"), otherEntry);
  EXPECT_EQ(speed->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;
  speed->SendMessage(WM_COMMAND, 1007);
  EXPECT_TRUE(ClosedOnline(CViewSpeedDial::kScreenId));
}

}  // namespace
