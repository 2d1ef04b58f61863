// The connection and profile dialogs' windows offscreen against a scripted link: the lists of
// open windows that a communication failure closes one by one, the logon's key drop while a
// dialog is open, the capture and wait cursor taken back on activation under a request, and
// the transfer dialogs' clips and pointer snap.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/connect/ClsOpenWindows.h"
#include "console/connect/ClsProfileManager.h"
#include "console/connect/DlgDataGetting.h"
#include "console/connect/DlgDataSetting.h"
#include "console/connect/DlgEditProfile.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/connect/DlgProfileList.h"
#include "console/connect/DlgSetupRs232cInfo.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsRegistry.h"
#include "console/core/FakeAppServices.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/UiTestSupport.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }
constexpr UINT kCommError = WM_USER + 494;

CButton* Button(CWnd& dialog, int id) { return dynamic_cast<CButton*>(dialog.GetDlgItem(id)); }

// Runs `step` once, `ms` after now (inside whatever loop runs then).
void Later(int ms, const std::function<void()>& step) { QTimer::singleShot(ms, qApp, step); }

// The modal dialog on top now (a dialog of the window layer), nullptr when none.
template <class T>
T* TopModal() {
  return dynamic_cast<T*>(CWnd::FromWidget(QApplication::activeModalWidget()));
}

INT_PTR RunModal(CDialog& dialog, const std::function<void()>& inside) {
  Later(50, [inside] {
    ui_test::Pump();
    inside();
  });
  return dialog.DoModal();
}

void Key(CWnd& target, int qtKey) {
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
  QApplication::sendEvent(target.GetWidget(), &press);
  QApplication::sendEvent(target.GetWidget(), &release);
  ui_test::Pump();
}

class ConnectWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    host_.profilePath = (dir_ / "profiles").string();
    std::filesystem::create_directories(host_.profilePath);
    // The machine's settings live in the test's folder; saving needs the disk-size setting.
    setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
    CClsRegistry registry;
    registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1);
    registry.SetDword("CheckDiskSize", 1);
    registry.Close();
    host_.commPath = (dir_ / "CommPort.dat").string();
    host_.lastCommPath = (dir_ / "LastComm.dat").string();
    CClsConnectHost::Set(&host_);
    // A guard: whatever modal window is still up after 20 s ends, so a fault fails instead of hanging.
    guard_.setSingleShot(true);
    QObject::connect(&guard_, &QTimer::timeout, [] {
      while (auto* top = TopModal<CDialog>()) top->EndDialog(-99);
    });
    guard_.start(20000);
  }
  void TearDown() override {
    CClsConnectHost::Set(nullptr);
  }
  // The host's messages as the console's real modal message box; `ended` records each box's end.
  void ModalMessages() {
    host_.onMessage = [this](const SStoreMessage& m) {
      CDlgMessageDialog box;
      box.SetStyle(m.icon, m.buttons, m.defaultButton);
      box.SetText(m.text);
      const int result = static_cast<int>(box.DoModal());
      ended_.push_back("message");
      return result;
    };
  }

  FakeAppServices app_;
  FakeConnectHost host_;
  TempFolder temp_{"vrlm-connect-windows"};
  std::filesystem::path dir_ = temp_.Path();
  std::vector<std::string> ended_;
  QTimer guard_;
};

}  // namespace

TEST_F(ConnectWindows, ACommunicationFailureClosesTheProfileWindowsInnermostFirst) {
  struct {
    const char* name;
    bool fromEditor;  // the editor's "name in use" message, else the delete question
    std::vector<std::string> order;
  } cases[] = {
      {"message over the editor", true, {"message", "editor", "list"}},
      {"delete question", false, {"message", "list"}},
  };
  for (const auto& c : cases) {
    {
      CClsProfileManager manager(host_.profilePath);
      SProfileInfo site;
      SetField(site.Name, "site");
      ASSERT_EQ(manager.Save(site), 1);
    }
    ended_.clear();
    ModalMessages();
    CDlgProfileList list;
    // Once the message box is up, the console reports the failure to the list.
    const std::size_t open = c.fromEditor ? 2u : 1u;  // the message, and the editor under it
    INT_PTR editorResultAfterMessage = -2;
    host_.onMessage = [&list, open, &editorResultAfterMessage, inner = host_.onMessage](const SStoreMessage& m) {
      Later(50, [&list, open] {
        EXPECT_EQ(CClsOpenWindows::Profiles().Count(), open);
        list.PostMessage(kCommError, 0, 0);
      });
      const int answer = inner(m);
      // Innermost first: when the message has gone, the editor under it is not ended yet.
      if (auto* editor = TopModal<CDlgEditProfile>()) editorResultAfterMessage = editor->GetModalResult();
      return answer;
    };
    const INT_PTR result = RunModal(list, [&] {
      if (c.fromEditor) {
        Later(50, [] {
          auto* editor = TopModal<CDlgEditProfile>();
          ASSERT_NE(editor, nullptr);
          editor->SetDlgItemText(CDlgEditProfile::kName, "site");  // in use: the message comes
          Button(*editor, CDlgEditProfile::kSave)->Click();
        });
        list.OnNew();
        ended_.push_back("editor");
      } else {
        dynamic_cast<CListBox*>(list.GetDlgItem(CDlgProfileList::kList))->SetCurSel(0);
        list.OnDelete();
      }
    });
    ended_.push_back("list");
    EXPECT_EQ(result, IDOK) << c.name;
    EXPECT_EQ(ended_, c.order) << c.name;
    EXPECT_EQ(editorResultAfterMessage, c.fromEditor ? -1 : -2) << c.name;
    EXPECT_EQ(CClsOpenWindows::Profiles().Count(), 0u) << c.name;
    std::vector<std::string> names;
    EXPECT_EQ(CClsProfileManager(host_.profilePath).GetNames(names), 1) << c.name;  // nothing saved or deleted
    std::filesystem::remove_all(host_.profilePath);
    std::filesystem::create_directories(host_.profilePath);
  }
}

TEST_F(ConnectWindows, CancellingTheConnectDialogClosesItsSetupAndMessagesFirst) {
  ModalMessages();
  CDlgLoginPBX connect;
  bool setupListed = false;
  std::size_t openUnderMessage = 0;
  const INT_PTR result = RunModal(connect, [&] {
    Later(50, [&] {
      setupListed = TopModal<CDlgSetupRs232cInfo>() != nullptr && CClsOpenWindows::Connection().Count() == 1;
      Later(50, [&] {
        // A message of the setup dialog is up: the console cancels the connect dialog.
        openUnderMessage = CClsOpenWindows::Connection().Count();
        connect.PostMessage(WM_COMMAND, IDCANCEL, 0);
      });
      CClsOpenWindows::Message(CClsOpenWindows::Connection(), host_, 48, 12213, "");
    });
    Button(connect, CDlgLoginPBX::kSetup)->Click();  // RS-232C is chosen
    ended_.push_back("setup");
  });
  ended_.push_back("connect");
  EXPECT_TRUE(setupListed);
  EXPECT_EQ(openUnderMessage, 2u);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(ended_, (std::vector<std::string>{"message", "setup", "connect"}));
  EXPECT_EQ(CClsOpenWindows::Connection().Count(), 0u);
  EXPECT_FALSE(CClsOpenWindows::Connection().CloseLast());  // nothing left to close
}

TEST_F(ConnectWindows, TheLogonDropsKeysWhileADialogIsOpen) {
  CDlgLogon logon;
  bool stayed = false;
  const INT_PTR result = RunModal(logon, [&] {
    CWnd* code = logon.GetDlgItem(CDlgLogon::kCode);
    ASSERT_NE(code, nullptr);
    const int serial = app_.RegisterDialog(0, logon.m_hWnd);
    Key(*code, Qt::Key_Escape);
    Key(*code, Qt::Key_1);
    stayed = logon.IsModal() && logon.GetModalResult() == -1;
    EXPECT_EQ(code->GetWindowTextString(), "");  // the key never reached the edit
    app_.UnregisterDialog(0, serial);
    Key(*code, Qt::Key_Escape);  // with no dialog open, Escape cancels
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ConnectWindows, ActivationUnderARequestTakesBackTheCaptureAndTheWaitCursor) {
  CDlgLoginPBX connect;
  bool checked = false;
  RunModal(connect, [&] {
    connect.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
    Button(connect, IDOK)->Click();
    ASSERT_TRUE(connect.IsRequestRunning());
    // A message box on the way took the capture and set the arrow.
    CWnd::ReleaseCapture();
    SetCursor(LoadStandardCursor(IDC_ARROW));
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    connect.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(CWnd::GetCapture(), &connect);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The answer (a wake refusal) ends the request: the wait cursor goes with it.
    host_.link.connectResult = 50;
    host_.link.version.PbxType = 0xFFFF;
    connect.SendMessage(WM_COMM_CONNECT_ANSWER, 0, 0);
    EXPECT_FALSE(connect.IsRequestRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    checked = true;
    connect.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(checked);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].code, "00323403");
}

TEST_F(ConnectWindows, TheTransferDialogsPlayTheirClipsAndTheReadSnapsThePointer) {
  setenv("VRLM_SNAP_TO_DEFAULT_BUTTON", "1", 1);
  app_.mode = 5;
  host_.mode = 5;
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  SetCursorPos(0, 0);

  CDlgDataGetting getting;
  getting.SetDataBuffer(&store);
  getting.AddRequestId(P(1));
  int frames = 0;
  POINT pointer{}, middle{};
  RunModal(getting, [&] {
    if (auto* clip = dynamic_cast<CAnimateCtrl*>(getting.GetDlgItem(CDlgDataGetting::kAnimation))) {
      frames = clip->GetFrameCount();
    }
    RECT r;
    getting.GetDlgItem(IDCANCEL)->GetWindowRect(&r);
    middle = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    GetCursorPos(&pointer);
    getting.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(frames, 20);  // the read's own clip, not the shared one
  EXPECT_EQ(pointer.x, middle.x);
  EXPECT_EQ(pointer.y, middle.y);
  unsetenv("VRLM_SNAP_TO_DEFAULT_BUTTON");

  std::vector<BYTE> block(static_cast<std::size_t>(store.GetItemSize(P(3))), 0);
  CDlgDataSetting setting;
  setting.SetDataBuffer(&store);
  setting.AddItem(P(3), block.data());
  frames = 0;
  int playing = -1;
  RunModal(setting, [&] {
    auto* clip = dynamic_cast<CAnimateCtrl*>(setting.GetDlgItem(CDlgDataSetting::kAnimation));
    ASSERT_NE(clip, nullptr);
    frames = clip->GetFrameCount();
    const int first = clip->GetCurrentFrame();
    Later(350, [&setting, clip, first, &playing] {  // the clip moves while the write is under way
      playing = clip->GetCurrentFrame() != first ? 1 : 0;
      setting.EndDialog(3);
    });
  });
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(playing, 1);
  EXPECT_FALSE(host_.link.edits.empty());
}
