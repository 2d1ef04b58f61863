// The Utility menu's maintenance commands end to end against the simulated PBX: resets that
// restart it, the data clears, the DISA message clear and the voice card initialise, the country
// setting; each chosen from the menu, its question answered, its outcome reported once.
#include <gtest/gtest.h>

#include "console/maintenance/DlgSysDataClear.h"
#include "console/shell/ShellCommands.h"
#include "tests/console/maintenance/MaintenanceTestSupport.h"

namespace {

using maintest::Boxes;
using maintest::Click;
using maintest::PumpUntil;
using maintest::WhenModal;

class MaintenanceMenu : public maintest::MaintenanceFixture {
 protected:
  std::string Line(const std::string& header) const {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
};

}  // namespace

// A reset restarts the PBX: the console goes back to idle at once and connects again once the
// PBX is back; the reset to default brings back the PBX's first data, the normal one keeps it.
TEST_F(MaintenanceMenu, AResetRestartsThePbxAndTheConsoleConnectsAgainAfterIt) {
  SPbxSimConfig config;
  config.restartMs = 1500;
  Online(config);
  const std::string first = Line("103S");
  for (UINT command : {ID_CMD_RESET_NORMAL, ID_CMD_RESET_DEFAULT}) {
    sim_->SetLine("103S/9/");
    messages_.clear();
    answers_ = {IDYES};
    ASSERT_TRUE(ChooseCommand(command));
    ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 2; }));
    EXPECT_TRUE(sim_->IsRestarting()) << "the link drops with the restart";
    EXPECT_EQ(sim_->GetCounters().lastResetKind, command == ID_CMD_RESET_DEFAULT ? 1 : 0);
    ASSERT_EQ(messages_.size(), 1u) << "only the question";
    EXPECT_EQ(messages_[0].icon, 32);
    ASSERT_TRUE(PumpUntil([&] { return !sim_->IsRestarting(); }));
    Connect();
    ASSERT_EQ(app_->GetMode(), 5);
    EXPECT_EQ(Line("103S"), command == ID_CMD_RESET_DEFAULT ? first : "103S/9/");
  }
  EXPECT_EQ(sim_->GetCounters().restarts, 2);
}

// A reset that is not done: answered No, refused by the PBX (the connection stays), or never
// answered (the connection ends and the failure is reported once).
TEST_F(MaintenanceMenu, AResetNotDoneIsReportedAndOnlyALostLinkEndsTheConnection) {
  SetRetries(1);
  Online();
  struct {
    const char* name;
    int answer;
    std::vector<SPbxSimFault> faults;
    std::vector<std::string> boxes;  // after the question
    int mode;
  } cases[] = {
      {"answered No", IDNO, {}, {}, 5},
      {"refused", IDYES, {{EPbxSimFault::RefuseRequest, 0x04, 0x01, 1, 0, 1}}, {Box(12503, "001454A03")}, 5},
      {"never answered",
       IDYES,
       {{EPbxSimFault::NoAnswer, 0x04, 0x01, 1, 0}, {EPbxSimFault::NoAnswer, 0xF0, 0xFE, 1, 0}},
       {Box(13767, "001504A04")},
       2},
  };
  for (const auto& c : cases) {
    if (app_->GetMode() != 5) {
      sim_->SetFaults({});
      Connect();
    }
    sim_->SetFaults(c.faults);
    sim_->ResetCounters();
    messages_.clear();
    answers_ = {c.answer};
    ASSERT_TRUE(ChooseCommand(ID_CMD_RESET_NORMAL)) << c.name;
    ASSERT_TRUE(PumpUntil([&] { return messages_.size() == 1 + c.boxes.size() && app_->GetMode() == c.mode; }))
        << c.name;
    PumpUntil([] { return false; }, 0.3);
    std::vector<std::string> shown = Boxes(messages_);
    shown.erase(shown.begin());
    EXPECT_EQ(shown, c.boxes) << c.name;
    EXPECT_EQ(app_->GetMode(), c.mode) << c.name;
    EXPECT_EQ(sim_->GetCounters().restarts, 0) << c.name;
  }
}

// The data clear sends what the dialog's choice names; the PBX clears those areas.
TEST_F(MaintenanceMenu, TheDataClearSendsTheAreasChosen) {
  Online();
  using D = CDlgSysDataClear;
  struct {
    const char* name;
    std::vector<int> clicks;
    int areas;  // the simulator's bits: 1 all, 2 System, 4 CO, 8 Extension, 16 DSS, 64 speed dial
  } cases[] = {
      {"OK at once", {}, 1},
      {"System and DSS Console", {D::kCustom, D::kSystem, D::kDss}, 2 | 16},
      {"CO kept over All", {D::kCustom, D::kCo, D::kAll, D::kCustom}, 4},
      {"Extension and speed dial", {D::kCustom, D::kExtension, D::kSpeedDial}, 8 | 64},
  };
  for (const auto& c : cases) {
    messages_.clear();
    answers_ = {IDYES};  // the clear asked once more
    bool okWithout = true;
    WhenModal<D>([&](D& dialog) {
      Click(dialog, D::kCustom);
      okWithout = dialog.GetDlgItem(D::kOk)->IsWindowEnabled() != FALSE;  // Custom and nothing chosen
      Click(dialog, D::kAll);
      for (int id : c.clicks) Click(dialog, id);
      Click(dialog, D::kOk);
    });
    ASSERT_TRUE(ChooseCommand(ID_CMD_DATA_CLEAR));
    ASSERT_TRUE(PumpUntil([&] { return !messages_.empty(); })) << c.name;
    EXPECT_FALSE(okWithout);
    EXPECT_EQ(Boxes(messages_), (std::vector<std::string>{T(12492), Box(12499)})) << c.name;
    EXPECT_EQ(sim_->GetCounters().lastDataClear, c.areas) << c.name;
    EXPECT_EQ(app_->GetMode(), 5);
  }
  EXPECT_EQ(sim_->GetCounters().dataClears, 4);
  // Answered No: nothing cleared, the dialog still open for another choice.
  answers_ = {IDNO};
  bool open = false;
  WhenModal<D>([&](D& dialog) {
    Click(dialog, D::kOk);
    open = dialog.GetModalResult() == -1;
    Click(dialog, D::kCancel);
  });
  ASSERT_TRUE(ChooseCommand(ID_CMD_DATA_CLEAR));
  ASSERT_TRUE(PumpUntil([&] { return answers_.empty() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(open);
  EXPECT_EQ(sim_->GetCounters().dataClears, 4);
}

// A clear the PBX refuses shows the refusal's code; a link lost during it ends the connection.
TEST_F(MaintenanceMenu, AFailedDataClearIsReportedWithItsCode) {
  SetRetries(1);
  Online();
  struct {
    std::vector<SPbxSimFault> faults;
    std::string box;
    int mode;
  } cases[] = {
      {{{EPbxSimFault::RefuseRequest, 0x02, 0x01, 1, 0, 1}}, Box(12500, "00444902"), 5},
      // Neither the edit nor the console's asking again is answered.
      {{{EPbxSimFault::NoAnswer, 0x02, 0x01, 1, 0}, {EPbxSimFault::NoAnswer, 0xF0, 0xFE, 1, 0}}, "", 2},
  };
  for (const auto& c : cases) {
    if (app_->GetMode() != 5) Connect();
    sim_->SetFaults(c.faults);
    messages_.clear();
    answers_ = {IDYES};
    WhenModal<CDlgSysDataClear>([](CDlgSysDataClear& dialog) { Click(dialog, CDlgSysDataClear::kOk); });
    ASSERT_TRUE(ChooseCommand(ID_CMD_DATA_CLEAR));
    ASSERT_TRUE(PumpUntil([&] { return messages_.size() == 2 && app_->GetMode() == c.mode; }));
    if (c.mode == 5) {
      EXPECT_EQ(Boxes({messages_[1]}), (std::vector<std::string>{c.box}));
    } else {
      EXPECT_EQ(messages_[1].text, T(13767));
      EXPECT_EQ(messages_[1].code.substr(4), "4903");
    }
    EXPECT_EQ(sim_->GetCounters().dataClears, 0);
    sim_->SetFaults({});
  }
}

TEST_F(MaintenanceMenu, TheDisaMessageClearAndTheVoiceCardInitialiseAskAndReport) {
  Online();
  for (UINT command : {ID_CMD_OGM_CLEAR, ID_CMD_BV_INITIALIZE}) {
    messages_.clear();
    answers_ = {IDYES};
    ASSERT_TRUE(ChooseCommand(command));
    ASSERT_TRUE(PumpUntil([&] { return messages_.size() == 2; }));
    EXPECT_EQ(messages_[1].text, T(command == ID_CMD_OGM_CLEAR ? 12515 : 12511));
  }
  EXPECT_EQ(sim_->GetCounters().ogmClears, 1);
  EXPECT_EQ(sim_->GetCounters().voiceCardInits, 1);
  // Refused by the PBX: the failure with the refusal's code, the connection kept.
  sim_->SetFaults({{EPbxSimFault::RefuseRequest, 0x02, 0x01, 1, 0, 1}});
  messages_.clear();
  answers_ = {IDYES};
  ASSERT_TRUE(ChooseCommand(ID_CMD_OGM_CLEAR));
  ASSERT_TRUE(PumpUntil([&] { return messages_.size() == 2; }));
  EXPECT_EQ(Boxes({messages_[1]}), (std::vector<std::string>{Box(12516, "00446304")}));
  EXPECT_EQ(app_->GetMode(), 5);
}

// A console of index 9 on a PBX of index 8: the country setting writes code 1 for index 9, the
// PBX restarts as index 9 and the console goes back to idle.
TEST_F(MaintenanceMenu, TheCountrySettingSetsTheConsolesCountryAndThePbxRestarts) {
  SetConsoleModel(9);
  SPbxSimConfig config;
  config.model = 8;
  StartPbx(config);
  ASSERT_TRUE(Start());
  answers_ = {IDYES};  // the PBX is of another model of the group: connect all the same
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  std::string current;
  std::string offered;
  WhenModal<CDlgMaintenanceBase>([&](CDlgMaintenanceBase& dialog) {
    dialog.GetDlgItemText(1021, current);
    dialog.GetDlgItemText(1022, offered);
    Click(dialog, IDOK);
  });
  messages_.clear();
  ASSERT_TRUE(ChooseCommand(ID_CMD_COUNTRY_SETTING));
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 2; }));
  EXPECT_EQ(current, T(12440));
  EXPECT_EQ(offered, T(12454));
  EXPECT_EQ(sim_->GetCounters().lastCountry, 1);
  EXPECT_EQ(sim_->GetConfig().model, 9);
  EXPECT_TRUE(messages_.empty());
  ASSERT_TRUE(PumpUntil([&] { return sim_->GetCounters().restarts == 1; }));
}
