// Quick Setup in the whole console against the simulated PBX: chosen from the menu and walked
// page by page to its one write, read back from the PBX by a transfer, the new system password
// taken at the next logon; and started on its own by a connect of the second kind, with the
// country change that restarts the PBX and the reconnect that follows it.
#include <gtest/gtest.h>

#include <cstring>

#include "console/core/ClsItemIdList.h"
#include "console/shell/ShellCommands.h"
#include "tests/console/maintenance/MaintenanceTestSupport.h"
#include "tests/console/maintenance/QuickSetupTestSupport.h"

namespace {

using namespace qstest;
using maintest::PumpUntil;
using Setup = CClsQuickSetup;

std::string Line(CPbxSim& sim, const std::string& header) {
  std::string line;
  sim.GetLine(header, line);
  return line;
}

INT Int(const BYTE* p) {
  INT v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

std::string Text(const BYTE* p, int width) {
  std::string s(reinterpret_cast<const char*>(p), static_cast<std::size_t>(width));
  return s.substr(0, s.find('\0'));
}

class QuickSetupEndToEnd : public maintest::MaintenanceFixture {
 protected:
  // Connects from the menu's dialog with the system password given; true when online.
  bool ConnectWith(const std::string& password) {
    apptest::WhenModal<CDlgLoginPBX>([password](CDlgLoginPBX& dialog) {
      dialog.SetDlgItemText(CDlgConnectBase::kPassword, password.c_str());
      dialog.PostMessage(WM_COMMAND, IDOK, 0);
    });
    Frame().OnConnect();
    return app_->GetMode() >= 5;
  }
  // Pumps until the wizard reports its write (or a stop came instead): the menu command and
  // the connect's mode change reach the console as posted messages.
  bool UntilWritten() {
    return PumpUntil([this] { return !Stops().empty() || (!messages_.empty() && messages_.back().text == T(13089)); },
                     60.0) &&
           Stops().empty();
  }
  // The items read from the PBX again: the console holds none of them after the wizard, so the
  // data manager fetches them all through its data-getting transfer.
  std::vector<BYTE> ReadBack(const std::vector<DWORD>& ids) {
    CClsItemIdList list;
    std::size_t size = 0;
    for (DWORD id : ids) {
      list.AddTail(id);
      size += static_cast<std::size_t>(ItemSizeOf(3, id));
    }
    std::vector<BYTE> buffer(size);
    EXPECT_EQ(app_->GetDataManager().ReadItems(list, buffer.data(), TRUE), 1);
    return buffer;
  }
};

}  // namespace

TEST_F(QuickSetupEndToEnd, FromTheMenuEveryPageLeadsToOneWriteThatThePbxHoldsAndTheNewPasswordLogsOn) {
  Online();
  sim_->ResetCounters();
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) {
         Check(p, CDlgQuickSetup1::kAutoConfig, true);
         Click(p, Page::kNextButton);
       })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) {
        Choose(p, CDlgQuickSetup2::kOperatorList, 3);
        Choose(p, CDlgQuickSetup2::kLocalAccessList, 1);
        Choose(p, CDlgQuickSetup2::kPlanList, 1);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        ChooseNumber(p, 3, "150");
        p.Grid()->SetItemText(1, CDlgQuickSetup3::kNameColumn, "Reception");
        p.Grid()->SetItemText(2, CDlgQuickSetup3::kNameColumn, "Office");
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) {
        Check(p, CDlgQuickSetup4::kBoxes[2], false);
        Choose(p, CDlgQuickSetup4::kLists[1], 5);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) {
        auto* date = dynamic_cast<CDateTimeCtrl*>(p.GetDlgItem(CDlgQuickSetup5::kDate));
        auto* time = dynamic_cast<CDateTimeCtrl*>(p.GetDlgItem(CDlgQuickSetup5::kTime));
        SYSTEMTIME t{};
        t.wYear = 2004;
        t.wMonth = 2;
        t.wDay = 29;
        t.wDayOfWeek = 0;  // a Sunday
        t.wHour = 9;
        t.wMinute = 45;
        date->SetTime(&t);
        time->SetTime(&t);
        Choose(p, CDlgQuickSetup5::kHalfDay, 1);
        Finish(p, "4321");
      });
  EXPECT_EQ(steps.Run([this] { return ChooseCommand(ID_CMD_QUICK_SETUP) && UntilWritten() ? 1 : 0; }), 1);
  ASSERT_EQ(app_->GetMode(), 5);
  EXPECT_TRUE(Stops().empty());
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().text, T(13089));

  // One request of edits (the data clear of the configuration went first, as its own group).
  const SPbxSimCounters counters = sim_->GetCounters();
  EXPECT_EQ(counters.dataClears, 1);
  EXPECT_EQ(counters.lastDataClear, 1);
  EXPECT_EQ(Line(*sim_, "002S"), "002S/4321/");
  EXPECT_EQ(Line(*sim_, "000S"), "000S/0402290,09451/");
  EXPECT_EQ(Line(*sim_, "008S"), "008S/03/");
  EXPECT_EQ(Line(*sim_, "009S00"), "009S00/2/");

  // Read back by a transfer, every value as the pages set it.
  const std::vector<DWORD> ids = {Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers,
                                  Setup::kItemNames,    Setup::kItemRingA,       Setup::kItemRingA + 3,
                                  Setup::kItemTargetA,  Setup::kItemClock,       Setup::kItemPassword};
  const std::vector<BYTE> back = ReadBack(ids);
  ASSERT_EQ(back.size(), 4u + 4 + 100 + 240 + 768 + 768 + 64 + 12 + 8);
  const BYTE* at = back.data();
  EXPECT_EQ(Int(at), 3);
  EXPECT_EQ(Int(at + 4), 1);
  const BYTE* numbers = at + 8;
  EXPECT_EQ(Int(numbers), 2);
  EXPECT_EQ(Text(numbers + 4, 4), "101");
  EXPECT_EQ(Text(numbers + 12, 4), "150");
  EXPECT_EQ(Text(numbers + 4 * 24, 4), "124");
  const BYTE* names = numbers + 100;
  EXPECT_EQ(Text(names, 10), "Reception");
  EXPECT_EQ(Text(names + 10, 10), "Office");
  EXPECT_EQ(Text(names + 20, 10), "");
  const BYTE* tableA = names + 240;
  const BYTE* tableD = tableA + 768;
  for (int j = 0; j < 24; ++j) {
    SCOPED_TRACE(j);
    if (j < 8) {  // CO 1: jacks 1 to 8 ring
      EXPECT_EQ(Int(tableA + 4 * j), 1);
      EXPECT_EQ(Int(tableD + 4 * j), 0);
    }
    EXPECT_EQ(Int(tableA + 2 * 96 + 4 * j), 1);  // CO 3, its box clear: every jack
    EXPECT_EQ(Int(tableD + 2 * 96 + 4 * j), 0);
  }
  const BYTE* targetA = tableD + 768;
  EXPECT_EQ(Int(targetA + 8), 1);
  EXPECT_EQ(Int(targetA + 12), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(targetA + 64), 12), "040229009451");
  EXPECT_EQ(Text(targetA + 64 + 12, 8), "4321");

  // The new password is the PBX's now: the next logon takes it.
  Frame().OnDisconnect();
  ASSERT_TRUE(PumpUntil([this] { return app_->GetMode() == 2; }));
  const int logons = sim_->GetCounters().logons;
  EXPECT_TRUE(ConnectWith("4321"));
  EXPECT_EQ(sim_->GetCounters().logons, logons + 1);
}

TEST_F(QuickSetupEndToEnd, ASecondKindConnectStartsItOnItsOwnAndTheCountryChangeRestartsAndReconnects) {
  SetConsoleModel(9);
  SPbxSimConfig config;
  config.model = 8;
  config.successKind = 1;  // mode 6: Quick Setup starts by itself
  config.restartMs = 4000;
  StartPbx(config);
  ASSERT_TRUE(Start());
  answers_ = {IDYES};  // the PBX of another type of the console's pair: connect all the same
  int countryPages = 0;
  int firstPages = 0;
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1_CountryCodeSet>([&](CDlgQuickSetup1_CountryCodeSet& p) {
         ++countryPages;
         EXPECT_FALSE(Button(p, Page::kCancelButton)->IsWindowVisible());
         Click(p, CDlgQuickSetup1_CountryCodeSet::kOk);
       })
      .Then<CDlgQuickSetup2>([&](CDlgQuickSetup2& p) {
        ++firstPages;
        EXPECT_FALSE(p.GetDlgItem(Page::kBackButton)->IsWindowEnabled());
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        p.Grid()->SetItemText(1, CDlgQuickSetup3::kNameColumn, "Desk");
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p, "2468"); });
  EXPECT_EQ(steps.Run([this] {
    Connect();
    return UntilWritten() ? 1 : 0;
  }), 1);
  EXPECT_EQ(countryPages, 1);
  EXPECT_EQ(firstPages, 1) << "the reconnect's own mode 6 started no second wizard";
  EXPECT_EQ(app_->GetMode(), 5);
  EXPECT_EQ(app_->GetPbxIdentity().GetModel(), 9) << "the PBX came back with the console's type";
  const SPbxSimCounters counters = sim_->GetCounters();
  EXPECT_EQ(counters.countrySettings, 1);
  EXPECT_EQ(counters.lastCountry, 1);
  EXPECT_EQ(counters.restarts, 1);
  EXPECT_EQ(counters.dataClears, 0) << "no CO line configuration after a country change";
  EXPECT_EQ(Line(*sim_, "002S"), "002S/2468/");
  EXPECT_EQ(Line(*sim_, "604E01"), "604E01/Desk/");
  EXPECT_TRUE(Stops().empty());
}
