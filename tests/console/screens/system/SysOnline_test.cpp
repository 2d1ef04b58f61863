// End to end through the simulator: the timers screen online. A changed timer applied reaches
// the simulated PBX as its program line; faults on the line during the Apply are recovered, a
// refused save keeps the screen open with the edit, and a lost link is reported and closes the
// screens, after which a new connection saves again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/screens/system/ViewSysTimers.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/registry/Registry.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

constexpr int kScreen = 106;
constexpr int kCallHold = 1096;  // list of the call hold recall time, program 200
constexpr const char* kCallHoldLine = "200S";

class SysOnline : public apptest::ConsoleAppFixture {
 protected:
  void SetUp() override {
    apptest::ConsoleAppFixture::SetUp();
    // Answer time-outs of 3 s, so that a lost answer is asked for again soon.
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Orvanta\\VR-LMD420 Maintenance Console\\COMM",
                             KEY_ALL_ACCESS, &key, nullptr),
              ERROR_SUCCESS);
    for (const char* name : {"CommTimeOutRs232c", "CommTimeOutUsb", "CommTimeOutModem"}) {
      const DWORD value = 300;
      RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
  }

  // Logs on, connects and opens the timers screen; the PBX holds call hold entry `stored`.
  void StartOnline(int stored) {
    StartSim();
    sim_->SetLine(std::string(kCallHoldLine) + "/" + std::to_string(stored) + "/");
    ASSERT_TRUE(Start());
    Connect();
    ASSERT_EQ(app_->GetMode(), 5);
  }
  CViewSysTimers* OpenTimers() {
    if (app_->GetParts().OpenScreen(kScreen, 0) != 1) return nullptr;
    CViewSysTimers* view = nullptr;
    PumpUntil([&] {
      view = Find();
      return view != nullptr;
    });
    return view;
  }
  static CViewSysTimers* Find() {
    CClsScreenHost* host = CClsScreenHost::Get();
    return host ? dynamic_cast<CViewSysTimers*>(CWnd::FromHandle(host->GetWindowManager().FindScreen(kScreen)))
                : nullptr;
  }
  static CComboBox* CallHold(CViewSysTimers* v) { return dynamic_cast<CComboBox*>(v->GetDlgItem(kCallHold)); }
  std::string PbxLine() const {
    std::string line;
    sim_->GetLine(kCallHoldLine, line);
    return line;
  }
  static std::string LineOf(int entry) { return std::string(kCallHoldLine) + "/" + std::to_string(entry) + "/"; }
  // Picks the entry and applies; returns when the Apply has ended (its transfer runs modally).
  static void ChooseAndApply(CViewSysTimers* v, int entry) {
    CallHold(v)->SetCurSel(entry);
    v->SendMessage(WM_COMMAND, 1006);
  }
  bool NoStopMessages() const {
    for (const SStoreMessage& m : messages_) {
      if (m.icon == 16) return false;
    }
    return true;
  }
};

TEST_F(SysOnline, AnAppliedTimerReachesThePbxAndAnUnchangedApplySendsNothing) {
  StartOnline(1);
  CViewSysTimers* view = OpenTimers();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(CallHold(view)->GetCurSel(), 1) << "loaded from the PBX";
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  ChooseAndApply(view, 4);
  ASSERT_TRUE(PumpUntil([&] { return PbxLine() == LineOf(4); })) << PbxLine();
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "saved";
  const int edits = sim_->GetCounters().edits;
  view->SendMessage(WM_COMMAND, 1006);
  EXPECT_EQ(sim_->GetCounters().edits, edits) << "an unchanged Apply writes nothing";
  EXPECT_TRUE(view->IsWindowEnabled());
  EXPECT_TRUE(NoStopMessages());
}

// Faults that the line recovers from, at the Nth frame of their kind for N = 1, 2, ... until none
// fires: the answer to an edit lost or broken, the PBX reporting the console's edit frame as
// broken. Every Apply ends as without them.
TEST_F(SysOnline, FaultsOnTheLineDuringApplyAreRecovered) {
  struct {
    const char* name;
    EPbxSimFault kind;
    std::uint8_t frameClass;
    std::uint8_t command;
  } cases[] = {
      {"edit answer lost", EPbxSimFault::Drop, 0x02, 0x02},
      {"edit answer with a bad check byte", EPbxSimFault::BadCheck, 0x02, 0x02},
      {"edit answer with one byte flipped", EPbxSimFault::Corrupt, 0x02, 0x02},
      {"edit frame reported broken by the PBX", EPbxSimFault::ReportCheckError, 0x02, 0x01},
  };
  StartOnline(0);
  CViewSysTimers* view = OpenTimers();
  ASSERT_NE(view, nullptr);
  int entry = 0;
  for (const auto& c : cases) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << c.name << " at frame " << nth);
      entry = entry % 8 + 1;
      sim_->SetFaults({{c.kind, c.frameClass, c.command, nth, 1, 1}});
      sim_->ResetCounters();
      ChooseAndApply(view, entry);
      ASSERT_TRUE(PumpUntil([&] { return PbxLine() == LineOf(entry); })) << PbxLine();
      EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
      EXPECT_EQ(app_->GetMode(), 5);
      if (sim_->GetCounters().faultsFired == 0) break;
      ASSERT_LT(nth, 10);
    }
  }
  EXPECT_TRUE(NoStopMessages());
}

// The PBX refuses the edit: the save is reported as failed, Apply and OK leave the screen open
// with the user's choice and its changed state, and once the PBX takes edits again an Apply
// saves it.
TEST_F(SysOnline, ARefusedSaveKeepsTheScreenOpenWithTheEdit) {
  StartOnline(2);
  CViewSysTimers* view = OpenTimers();
  ASSERT_NE(view, nullptr);
  sim_->SetFaults({{EPbxSimFault::RefuseEdit, 0x02, 0x01, 1, 0, 1}});

  ChooseAndApply(view, 5);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text.rfind(T(13017), 0), 0u) << messages_[0].text;
  EXPECT_EQ(messages_[0].icon, 16);
  EXPECT_EQ(messages_[0].code, "00441A3F") << "the refusal (68) at the data manager's write";
  view->SendMessage(WM_COMMAND, 1007);  // OK: the save fails again and the screen stays
  EXPECT_EQ(messages_.size(), 2u);
  ASSERT_EQ(Find(), view);
  EXPECT_TRUE(view->IsWindowEnabled()) << "not closing";
  EXPECT_EQ(CallHold(view)->GetCurSel(), 5) << "the user's choice is still shown";
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 0) << "still changed";
  EXPECT_EQ(PbxLine(), LineOf(2));
  EXPECT_EQ(sim_->GetCounters().edits, 0);
  EXPECT_EQ(app_->GetMode(), 5) << "an error answer is no lost link";

  sim_->SetFaults({});
  view->SendMessage(WM_COMMAND, 1006);
  ASSERT_TRUE(PumpUntil([&] { return PbxLine() == LineOf(5); })) << PbxLine();
  EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  EXPECT_EQ(messages_.size(), 2u);
}

// The line is lost during the Apply (the PBX stops answering, or the line goes away): the console
// reports it with the screen's save site, disconnects and closes the screens. Connected again, the
// PBX still holds its old value and an Apply saves.
TEST_F(SysOnline, ALinkLostDuringApplyIsReportedAndANewConnectionSaves) {
  struct {
    const char* name;
    bool lineGone;  // else the PBX stops answering the edit
  } cases[] = {{"the PBX stops answering", false}, {"the line goes away", true}};
  StartOnline(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    CViewSysTimers* view = OpenTimers();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(CallHold(view)->GetCurSel(), 3) << "read from the PBX";
    if (c.lineGone) {
      sim_->Stop();
    } else {
      sim_->SetFaults({{EPbxSimFault::NoAnswer, 0x02, 0x01, 1, 0, 1}});
    }

    ChooseAndApply(view, 6);
    ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 2 && Find() == nullptr; }, 90.0))
        << app_->GetMode() << " " << messages_.size();
    // Each report of the failure that arrives while still online shows the communication error;
    // the library's own report of a line gone (175 at no screen) may come before the screen's.
    ASSERT_FALSE(messages_.empty());
    bool saveSite = false;
    for (const SStoreMessage& m : messages_) {
      EXPECT_EQ(m.text, T(13767));
      saveSite = saveSite || (m.code.size() == 8 && m.code.substr(4) == "9C02");
    }
    EXPECT_TRUE(saveSite) << "reported at the timers screen's save";
    if (!c.lineGone) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].code, "00499C02") << "time-out";
    }
    EXPECT_EQ(app_->GetConnectionKind(), 0);
    EXPECT_EQ(PbxLine(), LineOf(3));

    // The line back: a PBX on a new port (data kept from before), or answering again.
    if (c.lineGone) {
      std::string slave;
      ASSERT_EQ(sim_->StartOnPty(slave, false), PBXSIM_OK);
      setenv("VRLM_COM1", slave.c_str(), 1);  // the console's threads are idle while offline
    } else {
      sim_->SetFaults({});
    }
    messages_.clear();
    Connect();
    ASSERT_EQ(app_->GetMode(), 5);
    view = OpenTimers();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CallHold(view)->GetCurSel(), 3) << "read from the PBX again";
    ChooseAndApply(view, 6);
    ASSERT_TRUE(PumpUntil([&] { return PbxLine() == LineOf(6); })) << PbxLine();
    EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    EXPECT_TRUE(NoStopMessages());
    // Back to the stored value for the next case.
    ChooseAndApply(view, 3);
    ASSERT_TRUE(PumpUntil([&] { return PbxLine() == LineOf(3); })) << PbxLine();
    view->SendMessage(WM_COMMAND, 1007);
    ASSERT_TRUE(PumpUntil([&] { return Find() == nullptr; }));
  }
}

}  // namespace
