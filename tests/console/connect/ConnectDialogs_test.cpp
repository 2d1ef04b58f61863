// The connection and transfer dialogs offscreen, end to end through the real communication
// library over a pty (and the modem dialogue) against the PBX simulator: log on at the
// installer level, retype a refused password, refuse a PBX of the other kind, profiles through
// their dialogs, and whole transfers through the transfer dialogs with cancel and a link fault.
#include "tests/comm/CommTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "console/connect/ClsCommunicationLink.h"
#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsModemControls.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ClsTransferDialogs.h"
#include "console/connect/DlgDataGetting.h"
#include "console/connect/DlgEditProfile.h"
#include "console/connect/TabPageEditProfileModem.h"
#include "console/connect/TabPageEditProfileRs232c.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/connect/DlgProfileList.h"
#include "console/connect/DlgProgrammerCode.h"
#include "console/connect/DlgSetupModemInfo.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ClsSystemData.h"
#include "console/core/FakeAppServices.h"
#include "console/core/FakeDataStoreHost.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/UiTestSupport.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/console/connect/TransferTestSupport.h"

using namespace commtest;

namespace {

constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }

CButton* Button(CWnd& dialog, int id) { return dynamic_cast<CButton*>(dialog.GetDlgItem(id)); }

// Runs a dialog modally; `inside` runs once it is up; a guard ends it after 30 s.
INT_PTR RunModal(CDialog& dialog, const std::function<void()>& inside) {
  QObject context;  // the start below never outlives this run
  QTimer::singleShot(50, &context, [inside] {
    ui_test::Pump();
    inside();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-99); });
  guard.start(30000);
  return dialog.DoModal();
}

// Calls `step` every 10 ms until it returns true (inside a running dialog).
void Poll(const std::function<bool()>& step) {
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    if (step()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// The Tab key's way through the profile editor: the tab control, the RS-232C page's controls,
// the modem page's, then Save, Cancel and Help.
void ExpectPagesBetweenTabAndSave(CDlgEditProfile& editor) {
  std::vector<CWnd*> pages;
  for (CWnd* c : editor.GetChildren()) {
    if (dynamic_cast<CTabPageEditProfileRs232c*>(c) || dynamic_cast<CTabPageEditProfileModem*>(c)) pages.push_back(c);
  }
  ASSERT_EQ(pages.size(), 2u);
  for (CWnd* page : pages) EXPECT_TRUE(page->GetExStyle() & WS_EX_CONTROLPARENT);
  QWidget* save = editor.GetDlgItem(CDlgEditProfile::kSave)->GetWidget();
  std::vector<int> order;  // 1 the RS-232C page, 2 the modem page, 3 Save, Cancel or Help
  const auto owner = [&](QWidget* w) {
    for (CWnd* c : pages[0]->GetChildren()) if (c->GetWidget() == w) return dynamic_cast<CTabPageEditProfileRs232c*>(pages[0]) ? 1 : 2;
    for (CWnd* c : pages[1]->GetChildren()) if (c->GetWidget() == w) return dynamic_cast<CTabPageEditProfileRs232c*>(pages[1]) ? 1 : 2;
    for (int id : {int{CDlgEditProfile::kSave}, IDCANCEL, int{CDlgEditProfile::kHelp}})
      if (editor.GetDlgItem(id)->GetWidget() == w) return 3;
    return 0;
  };
  QWidget* tab = editor.GetDlgItem(CDlgEditProfile::kTab)->GetWidget();
  for (QWidget* w = tab->nextInFocusChain(); w != tab && order.size() < 200; w = w->nextInFocusChain()) {
    if (int o = owner(w); o != 0 && (order.empty() || order.back() != o)) order.push_back(o);
    if (w == save) break;
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

void Snap(CWnd& dialog, const std::string& name) {
  const QImage image = ui_test::Grab(dialog);
  std::filesystem::path dir = std::getenv("VRLM_BINARY_DIR") ? std::getenv("VRLM_BINARY_DIR") : ".";
  dir /= "snaps/connect";
  std::filesystem::create_directories(dir);
  image.save(QString::fromStdString((dir / (name + ".png")).string()));
}

class ConnectDialogs : public CCommFixture {
 protected:
  void SetUp() override {
    CCommFixture::SetUp();
    ui_test::StartUi();
    app_.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
    app_.mode = 1;
    CClsRegistry registry;
    registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1);
    registry.SetDword("CheckDiskSize", 1);
    registry.Close();
    host_.profilePath = dir_.Path() + "/profiles";
    std::filesystem::create_directories(host_.profilePath);
    host_.commPath = dir_.Path() + "/CommPort.dat";
    host_.lastCommPath = dir_.Path() + "/LastComm.dat";
    host_.dataVersion.SetDataVersionText("3.000");
    CClsConnectHost::Set(&host_);
  }
  void TearDown() override {
    CClsConnectHost::Set(nullptr);
    CCommFixture::TearDown();
  }
  void Start(SPbxSimConfig config = {}, bool modem = false) {
    config.versionDetail = "3.000";
    config.linesPath = VRLM_SYSTEM_LINES;
    StartSim(config, modem);
    link_ = std::make_unique<CClsCommunicationLink>(*comm_);
    host_.realLink = link_.get();
    SCommPortSettings ports = DefaultPortSettings();
    SetField(ports.Rs232c.PortName, "COM9");
    SetField(ports.Modem.Port.PortName, "COM9");
    SetField(ports.Modem.PhoneNumber, "0123456");
    ASSERT_EQ(CClsConnectFiles::WritePortSettings(host_.commPath, ports), 1);
  }
  // The host's mode follows into the application services that the transfers read.
  void Online() { app_.mode = host_.mode; }

  FakeAppServices app_;
  FakeConnectHost host_;
  std::unique_ptr<CClsCommunicationLink> link_;
};

}  // namespace

TEST_F(ConnectDialogs, LogOnAtInstallerLevelOverRs232cAndOverTheModem) {
  for (int radio : {CDlgConnectBase::kRs232c, CDlgConnectBase::kModem}) {
    Start({}, radio == CDlgConnectBase::kModem);
    host_.mode = 1;
    host_.messages.clear();
    CDlgLogon logon;
    bool okWithShortPassword = true;
    const INT_PTR result = RunModal(logon, [&] {
      logon.SetDlgItemText(CDlgLogon::kCode, "INST");
      // The last choice (connect) is restored from the previous round.
      if (logon.IsDlgButtonChecked(CDlgLogon::kConnect) == 0) Button(logon, CDlgLogon::kConnect)->Click();
      EXPECT_TRUE(logon.IsExpanded());
      Button(logon, radio)->Click();
      logon.SetDlgItemText(CDlgConnectBase::kPassword, "123");
      okWithShortPassword = logon.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
      logon.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
      ui_test::Pump();
      Snap(logon, radio == CDlgConnectBase::kModem ? "logon-modem" : "logon-rs232c");
      Button(logon, IDOK)->Click();
    });
    EXPECT_FALSE(okWithShortPassword);
    EXPECT_EQ(result, IDOK) << radio;
    EXPECT_EQ(host_.level, 1);
    EXPECT_EQ(host_.mode, 5);
    EXPECT_EQ(host_.connectionKind, radio == CDlgConnectBase::kModem ? 3 : 1);
    EXPECT_TRUE(host_.messages.empty());
    const SLastConnectChoice last = CClsConnectFiles::ReadLastChoice(host_.lastCommPath);
    EXPECT_EQ(last.ConnectToPbx, 1);
    EXPECT_EQ(last.PortKind, radio == CDlgConnectBase::kModem ? 2 : 0);
    EXPECT_STREQ(host_.connectInfo.Password, "1234");
    comm_->DemandDisConnect(0, 1);
    sim_->Stop();
    comm_.reset();
  }
}

TEST_F(ConnectDialogs, WhileTheConnectRunsItsTimerTakesBackTheWaitCursorAndTheCapture) {
  Start();
  host_.mode = 2;
  CDlgLoginPBX connect;
  connect.SetMode(1);
  bool running = false;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  bool captured = false;
  const INT_PTR result = RunModal(connect, [&] {
    connect.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
    Button(connect, IDOK)->Click();
    // The answer comes through the message loop: until then the request runs.
    running = connect.IsRequestRunning();
    SetCursor(LoadStandardCursor(IDC_ARROW));  // another window took the pointer
    CWnd::ReleaseCapture();
    connect.SendMessage(WM_TIMER, 2, 0);
    const QCursor* shown = QGuiApplication::overrideCursor();
    cursor = shown ? shown->shape() : Qt::ArrowCursor;
    captured = CWnd::GetCapture() == &connect;
  });
  EXPECT_TRUE(running);
  EXPECT_EQ(cursor, Qt::WaitCursor);
  EXPECT_TRUE(captured);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the answer ended the wait
}

TEST_F(ConnectDialogs, AWrongCodeOrPasswordKeepsTheDialogForAnotherTry) {
  Start();
  host_.mode = 2;
  CDlgLoginPBX connect;
  connect.SetMode(1);
  int messagesAfterFirst = -1;
  const INT_PTR result = RunModal(connect, [&] {
    connect.SetDlgItemText(CDlgConnectBase::kPassword, "9999");
    Button(connect, IDOK)->Click();
    Poll([&] {
      if (connect.IsRequestRunning()) return false;
      messagesAfterFirst = static_cast<int>(host_.messages.size());
      Snap(connect, "connect-retype");
      connect.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
      Button(connect, IDOK)->Click();
      return true;
    });
  });
  EXPECT_EQ(messagesAfterFirst, 1);
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages[0].text, "T12056");
  EXPECT_EQ(host_.messages[0].code, "00373402");
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(host_.mode, 5);

  // A wrong programmer code at logon: told, and the dialog stays.
  host_.messages.clear();
  CDlgLogon logon;
  EXPECT_EQ(logon.SetOpenFileMode(5), 5);
  EXPECT_EQ(logon.GetOpenFileMode(), 0);
  const INT_PTR offline = RunModal(logon, [&] {
    EXPECT_FALSE(logon.IsExpanded());
    Snap(logon, "logon-collapsed");
    logon.SetDlgItemText(CDlgLogon::kCode, "wrong");
    Button(logon, IDOK)->Click();
    EXPECT_EQ(host_.messages.size(), 1u);
    logon.SetDlgItemText(CDlgLogon::kCode, "USER");
    Button(logon, IDOK)->Click();
  });
  EXPECT_EQ(offline, IDOK);
  EXPECT_EQ(host_.messages[0].code, "01213501");
  EXPECT_EQ(host_.level, 2);
  EXPECT_EQ(host_.mode, 2);
}

namespace {

// The user's side of a connect dialog: text typed into the password edit, a click on a button,
// both through the window system as a user makes them (a click goes where the mouse grab sends it).
void TypePassword(CWnd& dialog, const std::string& text) {
  QWidget* edit = dialog.GetDlgItem(CDlgConnectBase::kPassword)->GetWidget();
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(text));
}
void ClickOn(CWnd& dialog, int id) { QTest::mouseClick(dialog.GetDlgItem(id)->GetWidget(), Qt::LeftButton); }

// The modal dialog on top now (a dialog of the window layer), nullptr when none.
template <class T>
T* TopModal() {
  return dynamic_cast<T*>(CWnd::FromWidget(QApplication::activeModalWidget()));
}

// Shows the console's message box for `m` modally; `answer` runs 30 ms after it is up (and is to
// close it), `late`, when given, 3 s after.
int ShowMessageBox(const SStoreMessage& m, const std::function<void(CDlgMessageDialog&)>& answer,
                   const std::function<void(CDlgMessageDialog&)>& late = {}) {
  CDlgMessageDialog box;
  box.SetStyle(m.icon, m.buttons, m.defaultButton);
  box.SetText(m.text);
  QTimer click;
  click.setSingleShot(true);
  QObject::connect(&click, &QTimer::timeout, [&] { answer(box); });
  click.start(30);
  QTimer lateTimer;
  lateTimer.setSingleShot(true);
  if (late) {
    QObject::connect(&lateTimer, &QTimer::timeout, [&] { late(box); });
    lateTimer.start(3000);
  }
  return static_cast<int>(box.DoModal());
}

// How a connect attempt is refused before the right one goes out.
enum class ERefusal { Password, NoAnswer, OtherKind, AtOnce };

}  // namespace

// After a refused connect the user tries again in the same dialog (or cancels it and opens it
// again later); every refusal is told by a message the user can answer with a click, and the
// next connect goes out to the PBX and connects.
TEST_F(ConnectDialogs, AfterARefusalTheNextConnectGoesOutAndConnects) {
  struct {
    const char* name;
    ERefusal refusal;
    int refusals;
    bool cancel;       // the dialog is cancelled after the refusals; a new one connects
    const char* told;  // the code of each refusal's message
  } cases[] = {
      {"wrong password, then the right one", ERefusal::Password, 1, false, "00373402"},
      {"wrong password twice, then the right one", ERefusal::Password, 2, false, "00373402"},
      {"wrong password, Cancel, and a connect later", ERefusal::Password, 1, true, "00373402"},
      {"no answer to the wake, then an answer", ERefusal::NoAnswer, 1, false, "00363405"},
      {"a PBX of the other kind, then one of this kind", ERefusal::OtherKind, 1, false, "01213408"},
      {"USB refused at once (no USB library), then the port", ERefusal::AtOnce, 1, false, "00C73401"},
  };
  // The answers that do not come are given up soon.
  SetDword(kCommKey, "CommTimeOutRs232c", 1000);
  SetDword(kCommKey, "CommTimeOutModem", 1000);
  // Each message is the console's modal box, answered by a click on its button; what the user
  // would meet there is noted: a wait cursor, or the mouse held by the dialog behind it.
  std::vector<std::string> unanswerable;
  // When the last message was answered: the user reads it before the next try, as a user does.
  auto answeredAt = std::chrono::steady_clock::now();
  host_.onMessage = [&](const SStoreMessage& m) {
    return ShowMessageBox(
        m,
        [&unanswerable, &answeredAt, code = m.code](CDlgMessageDialog& box) {
          if (CWnd::GetCapture() != nullptr) unanswerable.push_back(code + " under the dialog's capture");
          if (QGuiApplication::overrideCursor() != nullptr) unanswerable.push_back(code + " under the wait cursor");
          ClickOn(box, CDlgMessageDialog::kButtonFirst);
          answeredAt = std::chrono::steady_clock::now();
        },
        [&unanswerable, code = m.code](CDlgMessageDialog& box) {
          unanswerable.push_back(code + " not closed by its button");
          box.EndDialog(IDOK);
        });
  };
  for (bool modem : {false, true}) {
    const int radio = modem ? CDlgConnectBase::kModem : CDlgConnectBase::kRs232c;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (modem ? " (modem)" : " (RS-232C)"));
      Start({}, modem);
      host_.mode = 2;
      host_.pbxType = 1;
      host_.connectionKind = 0;
      host_.messages.clear();
      unanswerable.clear();
      // The refused attempt as the user makes it; the PBX's state for it.
      auto refusedAttempt = [&](CDlgLoginPBX& dialog) {
        host_.pbxType = c.refusal == ERefusal::OtherKind ? 2 : 1;
        if (c.refusal == ERefusal::NoAnswer) {
          SPbxSimFault silent;
          silent.kind = EPbxSimFault::NoAnswer;
          silent.times = 0;
          sim_->SetFaults({silent});
        }
        ClickOn(dialog, c.refusal == ERefusal::AtOnce ? CDlgConnectBase::kUsb : radio);
        TypePassword(dialog, c.refusal == ERefusal::Password ? "9999" : "1234");
        ClickOn(dialog, IDOK);
      };
      auto rightAttempt = [&](CDlgLoginPBX& dialog) {
        host_.pbxType = 1;
        sim_->SetFaults({});
        ClickOn(dialog, radio);
        TypePassword(dialog, "1234");
        ClickOn(dialog, IDOK);
      };
      CDlgLoginPBX connect;
      connect.SetMode(1);
      int attempts = 0;
      bool last = false;
      // The user's next step, each time the dialog is on top again with the refusal answered.
      QTimer user;
      QObject::connect(&user, &QTimer::timeout, [&] {
        if (connect.IsRequestRunning() || TopModal<CDialog>() != &connect) return;
        if (host_.messages.size() < static_cast<std::size_t>(attempts)) return;
        if (std::chrono::steady_clock::now() - answeredAt < std::chrono::milliseconds(300)) return;
        if (last) {
          // Told once more after the right attempt: it did not connect.
          if (host_.messages.size() > static_cast<std::size_t>(c.refusals)) connect.EndDialog(-1);
          return;
        }
        if (attempts < c.refusals) {
          refusedAttempt(connect);
          ++attempts;
          return;
        }
        last = true;
        if (c.cancel) {
          ClickOn(connect, IDCANCEL);
        } else {
          rightAttempt(connect);
        }
      });
      const INT_PTR result = RunModal(connect, [&] { user.start(10); });
      user.stop();
      std::vector<std::string> told;
      for (const SStoreMessage& m : host_.messages) told.push_back(m.code);
      EXPECT_EQ(told, std::vector<std::string>(static_cast<std::size_t>(c.refusals), c.told));
      EXPECT_TRUE(unanswerable.empty()) << ::testing::PrintToString(unanswerable);
      if (c.cancel) {
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(host_.mode, 2);
        EXPECT_EQ(host_.connectionKind, 0);
        CDlgLoginPBX later;
        later.SetMode(1);
        EXPECT_EQ(RunModal(later, [&] { rightAttempt(later); }), IDOK);
      } else {
        EXPECT_EQ(result, IDOK);
      }
      EXPECT_EQ(host_.mode, 5);
      EXPECT_EQ(host_.connectionKind, modem ? 3 : 1);
      EXPECT_EQ(sim_->GetCounters().logons, c.refusal == ERefusal::OtherKind ? 2 : 1);
      comm_->DemandDisConnect(0, 1);
      sim_->Stop();
      comm_.reset();
    }
  }
}

// A PBX of the other kind is told and then hung up; an OK that reaches the dialog as that message
// closes (a second Enter) starts no connect for the hang-up to end, and the next OK connects.
TEST_F(ConnectDialogs, AnOkAsTheRefusalClosesStartsNothingAndTheNextConnects) {
  Start();
  host_.mode = 2;
  host_.pbxType = 2;
  host_.connectionKind = 0;
  CDlgLoginPBX connect;
  connect.SetMode(1);
  bool earlyOkIgnored = false;
  host_.onMessage = [&](const SStoreMessage& m) {
    return ShowMessageBox(m, [&](CDlgMessageDialog& box) {
      ClickOn(box, CDlgMessageDialog::kButtonFirst);
      host_.pbxType = 1;
      ClickOn(connect, IDOK);  // while the refusal is still being handled
      earlyOkIgnored = !connect.IsRequestRunning();
    });
  };
  bool again = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (again || host_.messages.empty() || connect.IsRequestRunning() || TopModal<CDialog>() != &connect) return;
    again = true;
    ClickOn(connect, IDOK);
  });
  const INT_PTR result = RunModal(connect, [&] {
    ClickOn(connect, CDlgConnectBase::kRs232c);
    TypePassword(connect, "1234");
    ClickOn(connect, IDOK);
    user.start(300);
  });
  user.stop();
  EXPECT_TRUE(earlyOkIgnored);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].code, "01213408");
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(host_.mode, 5);
  EXPECT_EQ(sim_->GetCounters().logons, 2);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ConnectDialogs, SilentReconnectAndDisconnect) {
  SPbxSimConfig config;
  config.password = "4321";
  Start(config);
  SConnectInfo stored = Rs232c("1111");
  host_.connectInfo = stored;
  struct {
    const char* name;
    int installMode;
    const char* factorySetting;  // "" none: the default 9046
    INT_PTR result;
    int connectResult;
  } cases[] = {
      {"wrong stored password", 0, "", IDCANCEL, 55},
      {"after an install, the factory password of the setting", 5, "4321", IDOK, 0},
  };
  for (const auto& c : cases) {
    host_.installMode = c.installMode;
    host_.mode = 2;
    host_.messages.clear();
    if (*c.factorySetting != '\0') {
      CClsRegistry registry;
      registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1);
      registry.SetString("FactoryPassword", c.factorySetting);
      registry.Close();
    }
    CDlgLoginPBX reconnect;
    EXPECT_EQ(reconnect.SetMode(0), 0);
    EXPECT_EQ(RunModal(reconnect, [] {}), c.result) << c.name;
    EXPECT_EQ(reconnect.GetConnectResult(), c.connectResult) << c.name;
    EXPECT_TRUE(host_.messages.empty()) << c.name;
  }
  EXPECT_EQ(host_.mode, 5);
  EXPECT_STREQ(host_.connectInfo.Password, "1111");  // the stored request stays as it was
  CDlgLoginPBX disconnect;
  EXPECT_EQ(disconnect.SetMode(3), 3);
  EXPECT_EQ(disconnect.GetMode(), 1);
  disconnect.SetMode(2);
  EXPECT_EQ(RunModal(disconnect, [] {}), IDOK);
  EXPECT_EQ(host_.mode, 2);
  EXPECT_EQ(host_.connectionKind, 0);
  EXPECT_TRUE(transfertest::PumpUntil([&] { return sim_->GetCounters().disconnects >= 1; }, {}, 10.0));
}

TEST_F(ConnectDialogs, APbxOfTheOtherKindIsRefused) {
  SPbxSimConfig config;
  config.pbxKind = 2;
  Start(config);
  CDlgLogon logon;
  const INT_PTR result = RunModal(logon, [&] {
    logon.SetDlgItemText(CDlgLogon::kCode, "INST");
    Button(logon, CDlgLogon::kConnect)->Click();
    logon.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
    Button(logon, IDOK)->Click();
    Poll([&] {
      if (logon.IsRequestRunning() || host_.messages.empty()) return false;
      logon.EndDialog(IDCANCEL);
      return true;
    });
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "T11933");
  EXPECT_EQ(host_.messages[0].code, "01213508");
  EXPECT_EQ(host_.mode, 1);
}

TEST_F(ConnectDialogs, TransfersThroughTheDialogs) {
  Start();
  host_.mode = 5;
  ASSERT_EQ(Connect(Rs232c()), 0);
  Online();
  CClsTransferDialogs dialogs;

  // Read all, change a few, write them back, read them again.
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  SDataGettingRequest get;
  get.store = &store;
  get.allData = TRUE;
  int code = -1;
  ASSERT_EQ(dialogs.RunDataGetting(get, code), kTransferDone) << code;
  const int readCount = store.GetCount();
  EXPECT_GT(readCount, 300);
  CClsDataBlockStore changed;
  changed.SelectSizeTable(2);
  const std::vector<DWORD> ids = {P(103), P(1)};
  for (DWORD id : ids) {
    std::vector<BYTE> b(static_cast<std::size_t>(store.GetItemSize(id)));
    store.GetItem(id, b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(changed.SetItem(id, b.data(), static_cast<int>(b.size())), 1);
  }
  CClsProgramLines::TakeReplyLine("103S/14/", changed, false, &ids, 0);
  CClsProgramLines::TakeReplyLine("001S07/Bar/", changed, false, &ids, 0);
  std::vector<std::vector<BYTE>> blocks;
  SDataSettingRequest set;
  set.store = &store;
  for (DWORD id : ids) {
    std::vector<BYTE> b(static_cast<std::size_t>(changed.GetItemSize(id)));
    changed.GetItem(id, b.data(), static_cast<int>(b.size()));
    blocks.push_back(b);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    set.ids.push_back(ids[i]);
    set.blocks.push_back(blocks[i].data());
  }
  ASSERT_EQ(dialogs.RunDataSetting(set, code), kTransferDone) << code;
  std::string line;
  ASSERT_TRUE(sim_->GetLine("103S", line));
  EXPECT_EQ(line, "103S/14/");
  CClsDataBlockStore again;
  again.SelectSizeTable(2);
  SDataGettingRequest reread;
  reread.store = &again;
  reread.ids = ids;
  ASSERT_EQ(dialogs.RunDataGetting(reread, code), kTransferDone);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::vector<BYTE> b(blocks[i].size());
    again.GetItem(ids[i], b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(b, blocks[i]) << i;
  }

  // Cancel with the dialog's Cancel button a third of the way: whole items only. The line is
  // slowed down so that the button is pressed while the read runs.
  SPbxSimConfig slow = sim_->GetConfig();
  slow.lineBytesPerSecond = 40000;
  sim_->SetConfig(slow);
  CClsDataBlockStore part;
  part.SelectSizeTable(2);
  CDlgDataGetting dialog;
  dialog.SetAllDataMode();
  dialog.SetDataBuffer(&part);
  const INT_PTR cancelled = RunModal(dialog, [&] {
    Poll([&] {
      if (dialog.GetLogic() == nullptr || dialog.GetLogic()->GetPosition() < 300) return false;
      Snap(dialog, "data-getting");
      Button(dialog, IDCANCEL)->Click();
      return true;
    });
  });
  EXPECT_EQ(cancelled, kTransferCancelled);
  EXPECT_GT(part.GetCount(), 0);
  EXPECT_LT(part.GetCount(), readCount);
  for (int i = 0; i < part.GetCount(); ++i) {
    const DWORD id = part.GetIdAt(i);
    std::vector<BYTE> a(static_cast<std::size_t>(part.GetItemSize(id))), b(a.size());
    part.GetItem(id, a.data(), static_cast<int>(a.size()));
    again.GetItem(id, b.data(), static_cast<int>(b.size()));
    if (again.HasItem(id) == 0) store.GetItem(id, b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(a, b) << std::hex << id;
  }
}

TEST_F(ConnectDialogs, ALinkFaultDuringAScreenReadIsACommunicationFailure) {
  Start();
  host_.mode = 5;
  ASSERT_EQ(Connect(Rs232c()), 0);
  Online();
  FakeDataStoreHost storeHost;
  CClsTransferDialogs dialogs;
  CClsSystemData data(&storeHost, &dialogs);
  data.GetCurrentStore().SelectSizeTable(2);
  // The show blocks stop after the second.
  SPbxSimFault fault;
  fault.kind = EPbxSimFault::Drop;
  fault.frameClass = 0x02;
  fault.command = 0x13;
  fault.nth = 3;
  fault.times = 0;
  sim_->SetFaults({fault});
  CClsItemIdList ids;
  for (int program : {1, 3, 11, 100, 101, 102, 103}) ids.AddTail(P(program));
  std::vector<BYTE> buffer(64 * 1024);
  const int result = data.ReadItems(ids, buffer.data(), TRUE);
  int code = 0;
  int place = 0;
  // A communication failure: the main frame's failure handler tells it as "00%02X%04X".
  ASSERT_EQ(result, kDataCommFailed);
  ASSERT_TRUE(data.TakeLastError(code, place));
  EXPECT_EQ(place, kPlaceReadItems);
  EXPECT_TRUE(code == 87 || code == 92 || code == 175) << code;
  // Nothing half read: every item in the store is whole (the PBX's lines, parsed alone).
  for (int i = 0; i < data.GetCurrentStore().GetCount(); ++i) {
    const DWORD id = data.GetCurrentStore().GetIdAt(i);
    CClsDataBlockStore alone;
    alone.SelectSizeTable(2);
    const std::vector<DWORD> one = {id};
    for (const std::string& line : sim_->GetLines()) CClsProgramLines::TakeReplyLine(line, alone, false, &one, 0);
    std::vector<BYTE> a(static_cast<std::size_t>(alone.GetItemSize(id))), b(a.size());
    alone.GetItem(id, a.data(), static_cast<int>(a.size()));
    data.GetCurrentStore().GetItem(id, b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(a, b) << std::hex << id;
  }
  EXPECT_EQ(data.GetCurrentStore().HasItem(P(103)), 0);
}

TEST_F(ConnectDialogs, ProfilesThroughTheirDialogs) {
  CDlgProfileList list;
  // The editor runs for real; the list's buttons drive it.
  const INT_PTR result = RunModal(list, [&] {
    EXPECT_FALSE(list.GetDlgItem(CDlgProfileList::kEdit)->IsWindowEnabled());
    CDlgEditProfile* open = nullptr;
    list.runEditor = [&](int mode, const std::string& name, std::string& newName) {
      CDlgEditProfile editor(&list);
      editor.SetMode(mode, name, list.GetManager(), &newName);
      open = &editor;
      return static_cast<int>(RunModal(editor, [&] {
        if (mode == 0) {
          EXPECT_FALSE(editor.GetDlgItem(CDlgEditProfile::kSave)->IsWindowEnabled());
          ExpectPagesBetweenTabAndSave(editor);
        }
        editor.SetDlgItemText(CDlgEditProfile::kName, mode == 0 ? " site A " : "site A2");
        editor.SetDlgItemText(CDlgEditProfile::kPassword, "12a34");  // digits only
        ui_test::Pump();
        Snap(editor, "profile-editor");
        Button(editor, CDlgEditProfile::kSave)->Click();
      }));
    };
    list.OnNew();
    ui_test::Pump();
    auto* box = dynamic_cast<CListBox*>(list.GetDlgItem(CDlgProfileList::kList));
    EXPECT_EQ(box->GetCount(), 1);
    EXPECT_EQ(box->GetCurSel(), 0);
    EXPECT_TRUE(list.GetDlgItem(CDlgProfileList::kEdit)->IsWindowEnabled());
    list.OnEdit();  // renamed: a second profile, the first stays
    EXPECT_EQ(box->GetCount(), 2);
    Snap(list, "profile-list");
    host_.answer = kStoreIdYes;
    host_.texts[12155] = "Delete %s?";
    box->SetCurSel(1);
    list.OnDelete();
    EXPECT_EQ(box->GetCount(), 1);
    (void)open;
    Button(list, CDlgProfileList::kClose)->Click();
  });
  EXPECT_EQ(result, IDOK);
  CClsProfileManager manager(host_.profilePath);
  std::vector<std::string> names;
  manager.GetNames(names);
  ASSERT_EQ(names.size(), 1u);
  SProfileInfo profile;
  ASSERT_EQ(manager.GetProfile(names[0], &profile), 1);
  EXPECT_EQ(GetField(profile.Password).find_first_not_of("0123456789"), std::string::npos);
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages.back().text, "T12154\nDelete \"site A2\"?");  // the name in quotes
}

TEST_F(ConnectDialogs, TheModemSetupKeepsOnlyDialCharacters) {
  SCommPortSettings ports = DefaultPortSettings();
  CDlgSetupModemInfo setup;
  setup.SetPortSettings(&ports);
  std::string shown;
  const INT_PTR result = RunModal(setup, [&] {
    setup.SetDlgItemText(CClsModemControls::kPhone, "12a3(45)#*");
    ui_test::Pump();
    setup.GetDlgItemText(CClsModemControls::kPhone, shown);
    Snap(setup, "modem-setup");
    setup.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(shown, "12345#*");
  SModemInfo modem;
  SetField(modem.InitString, "ATZ");
  EXPECT_STREQ(CDlgSetupModemInfo::BuildTestRequest(modem).ModemInitString, "ATZ");
  EXPECT_EQ(CDlgSetupModemInfo::BuildTestRequest(modem).Password[0], 0);
}

TEST_F(ConnectDialogs, ACommunicationFailureClosesTheEditorThenTheList) {
  CDlgProfileList list;
  bool editorEnded = false;
  const INT_PTR result = RunModal(list, [&] {
    QTimer::singleShot(100, [&] { list.PostMessage(WM_USER + 494, 0, 0); });
    list.OnNew();  // the editor runs until the failure closes it
    editorEnded = true;
  });
  EXPECT_TRUE(editorEnded);
  EXPECT_EQ(result, IDOK);
  std::vector<std::string> names;
  EXPECT_EQ(CClsProfileManager(host_.profilePath).GetNames(names), 0);
}

TEST_F(ConnectDialogs, OpeningRestoresTheLastChoices) {
  {
    CClsProfileManager manager(host_.profilePath);
    SProfileInfo a;
    SetField(a.Name, "alpha");
    SetField(a.Password, "5555");
    a.DefaultPort = 2;
    SProfileInfo b;
    SetField(b.Name, "beta");
    SetField(b.Password, "6666");
    b.DefaultPort = 1;
    ASSERT_EQ(manager.Save(a), 1);
    ASSERT_EQ(manager.Save(b), 1);
  }
  // "The first" is the first in the folder's order.
  std::vector<std::string> order;
  CClsProfileManager(host_.profilePath).GetNames(order);
  ASSERT_EQ(order.size(), 2u);
  const bool alphaFirst = order[0] == "alpha";
  struct {
    const char* name;
    const char* lastName;
    int useProfile;
    bool useProfileOn;
    const char* password;
    int radio;
  } cases[] = {
      {"the profile of the last choice", "beta", 1, true, "6666", CDlgConnectBase::kUsb},
      {"a profile that is gone: the first, not used", "gone", 1, false, alphaFirst ? "5555" : "6666",
       alphaFirst ? CDlgConnectBase::kModem : CDlgConnectBase::kUsb},
      {"no profile in use: the stored radio", "beta", 0, false, "", CDlgConnectBase::kModem},
  };
  for (const auto& c : cases) {
    SLastConnectChoice last;
    last.UseProfile = c.useProfile;
    last.PortKind = 2;
    SetField(last.ProfileName, c.lastName);
    ASSERT_EQ(CClsConnectFiles::WriteLastChoice(host_.lastCommPath, last), 1);
    CDlgLoginPBX connect;
    std::string password;
    int radio = 0;
    bool useProfile = false;
    RunModal(connect, [&] {
      connect.GetDlgItemText(CDlgConnectBase::kPassword, password);
      radio = connect.GetCheckedRadioButton(CDlgConnectBase::kRs232c, CDlgConnectBase::kModem);
      useProfile = connect.IsDlgButtonChecked(CDlgConnectBase::kUseProfile) != 0;
      connect.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(useProfile, c.useProfileOn) << c.name;
    EXPECT_EQ(password, c.password) << c.name;
    EXPECT_EQ(radio, c.radio) << c.name;
  }
}

TEST_F(ConnectDialogs, AFileThatFailsToOpenMakesTheConnectOptionAvailable) {
  host_.loadResult = 0;
  host_.systemDataPath = "/nowhere/file.dat";
  CDlgLogon logon;
  logon.SetOpenFileMode(1);
  bool disabledFirst = false;
  bool enabledAfter = false;
  bool smallIcon = false;
  const INT_PTR result = RunModal(logon, [&] {
    smallIcon = logon.GetIcon(FALSE) != nullptr;
    disabledFirst = logon.GetDlgItem(CDlgLogon::kConnect)->IsWindowEnabled() == FALSE;
    logon.SetDlgItemText(CDlgLogon::kCode, "INST");
    Button(logon, IDOK)->Click();
    enabledAfter = logon.GetDlgItem(CDlgLogon::kConnect)->IsWindowEnabled() != FALSE;
    Button(logon, IDOK)->Click();  // now as without a file: offline
  });
  EXPECT_TRUE(smallIcon);
  EXPECT_TRUE(disabledFirst);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(host_.loadedFiles, (std::vector<std::string>{"/nowhere/file.dat"}));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(host_.mode, 2);
}

TEST_F(ConnectDialogs, ProgrammerCodeChange) {
  struct {
    int level;
    const char* code;
    const char* again;
    const char* refusal;  // "" stored
  } cases[] = {
      {0, "INST", "INST", "01203C04"},
      {1, "USER", "USER", "01203C03"},
      {1, "New1", "new1", "01213C02"},
      {0, "", "", ""},
      {1, "0123456789abcdef", "0123456789abcdef", ""},
  };
  for (const auto& c : cases) {
    host_.installerCode = "INST";
    host_.userCode = "USER";
    host_.messages.clear();
    CDlgProgrammerCode change;
    change.SetLevel(c.level);
    const INT_PTR result = RunModal(change, [&] {
      change.SetDlgItemText(CDlgProgrammerCode::kCode, c.code);
      change.SetDlgItemText(CDlgProgrammerCode::kAgain, c.again);
      Button(change, IDOK)->Click();
      if (!host_.messages.empty()) change.EndDialog(IDCANCEL);
    });
    if (*c.refusal != '\0') {
      EXPECT_EQ(result, IDCANCEL) << c.code;
      ASSERT_EQ(host_.messages.size(), 1u) << c.code;
      EXPECT_EQ(host_.messages[0].code, c.refusal);
    } else {
      EXPECT_EQ(result, IDOK) << c.code;
      EXPECT_EQ(c.level == 1 ? host_.installerCode : host_.userCode, c.code);
    }
  }
}

TEST_F(ConnectDialogs, ALinkFaultDuringAWriteLeavesTheStoreAsItWas) {
  Start();
  host_.mode = 5;
  ASSERT_EQ(Connect(Rs232c()), 0);
  Online();
  FakeDataStoreHost storeHost;
  CClsTransferDialogs dialogs;
  CClsSystemData data(&storeHost, &dialogs);
  CClsDataBlockStore& current = data.GetCurrentStore();
  current.SelectSizeTable(2);
  CClsItemIdList ids{P(1)};
  const int size = current.GetItemSize(P(1));
  std::vector<BYTE> before(static_cast<std::size_t>(size));
  ASSERT_EQ(data.ReadItems(ids, before.data(), TRUE), kDataDone);
  // Every name of 001 changed: its lines need several requests; the second one's answer is lost.
  CClsDataBlockStore changed;
  changed.SelectSizeTable(2);
  EXPECT_EQ(changed.SetItem(P(1), before.data(), size), 1);
  const std::vector<DWORD> one = {P(1)};
  for (int entry = 0; entry < 100; ++entry) {
    char line[32];
    std::snprintf(line, sizeof line, "001S%02d/Name %02d/", entry, entry);
    CClsProgramLines::TakeReplyLine(line, changed, false, &one, 0);
  }
  std::vector<BYTE> after(static_cast<std::size_t>(size));
  changed.GetItem(P(1), after.data(), size);
  SPbxSimFault fault;
  fault.kind = EPbxSimFault::Drop;
  fault.frameClass = 0x02;
  fault.command = 0x02;
  fault.nth = 2;
  fault.times = 0;
  sim_->SetFaults({fault});
  const int result = data.WriteItems(ids, after.data(), TRUE);
  int code = 0;
  int place = 0;
  ASSERT_EQ(result, kDataCommFailed);
  ASSERT_TRUE(data.TakeLastError(code, place));
  EXPECT_EQ(place, kPlaceWriteItems);
  EXPECT_TRUE(code == 73 || code == 175) << code;
  std::vector<BYTE> stored(static_cast<std::size_t>(size));
  ASSERT_EQ(current.GetItem(P(1), stored.data(), size), 1);
  EXPECT_EQ(stored, before);
  EXPECT_GE(sim_->GetCounters().edits, 1);
}
