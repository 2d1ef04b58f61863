// The console as a program, offscreen: start-up in its order (settings, one instance per user,
// main frame, logon), the hand-over of a file from a second start, the file commands with their
// questions, Save, Save As, the transfers to and from the PBX simulator over a pty, a
// communication failure while a file dialog is open, the close with unsaved edits, and the
// hidden service keywords with the frame's own checks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "console/connect/DlgConnectBase.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/shell/AboutDlg.h"
#include "console/shell/ClsInstallSetup.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/ui/UiPlatform.h"
#include "tools/pbxsim/PbxSim.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace fs = std::filesystem;

namespace {

using apptest::PumpUntil;
using apptest::WhenModal;

// Answers the next file dialog with a path (confirming an overwrite), or cancels it.
void AnswerFileDialog(const std::string& path) { apptest::AnswerFileDialog(path, true); }

// Parts that record what the frame asks of the maintenance dialogs.
class CRecordingParts : public CClsShellParts {
 public:
  int RunMaintenance(UINT what, WPARAM wParam, int& error, int& place) override {
    runs.push_back(what);
    return 6;
  }
  std::vector<UINT> runs;
};

class ConsoleApp : public apptest::ConsoleAppFixture {};

}  // namespace

TEST_F(ConsoleApp, StartsInItsOrderAndALogonCancelEndsIt) {
  ASSERT_FALSE(Start(""));
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  EXPECT_EQ(app_->GetLevel(), 0);
  app_.reset();

  ASSERT_TRUE(Start());
  EXPECT_EQ(app_->GetLevel(), 1);
  EXPECT_EQ(app_->GetMode(), 2);
  ASSERT_NE(app_->GetMainFrame(), nullptr);
  EXPECT_TRUE(Frame().IsWindowVisible());
  EXPECT_EQ(Frame().GetWindowTextString(), T(10001));
  EXPECT_EQ(Frame().GetStatusBar().GetPaneText(0), T(10192));
  EXPECT_FALSE(Frame().GetSideBar().IsWindowVisible());
  // The programmer codes were written to the installation's own folder in their stored form.
  std::ifstream code(dir_ + "/data/INSTALLER/PrgCode.ini");
  std::string stored;
  ASSERT_TRUE(std::getline(code, stored));
  EXPECT_NE(stored, "INSTALLER");
  EXPECT_FALSE(stored.empty());
  // One console per user: another start of the same user does not get the lock.
  CSingleInstance second("VR-LMD420MainteConsole");
  EXPECT_FALSE(second.Acquire());
  // Its lock file and its channel lie in the user's own runtime folder.
  for (const std::string& path : {second.LockPath(), second.ChannelName()}) {
    EXPECT_EQ(path.rfind(dir_ + "/run/", 0), 0u) << path;
    EXPECT_TRUE(fs::exists(path)) << path;
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ConsoleApp, SettingsThatCannotBeLoadedEndTheProgramWithAFailure) {
  ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, (std::string(kProgramKey) + "\\LANGUAGE").c_str()), ERROR_SUCCESS);
  MakeApp();
  EXPECT_TRUE(app_->SettingsFailed());
  EXPECT_FALSE(app_->InitInstance());
  EXPECT_NE(app_->m_exitStatus, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].code, "012F6101");
  EXPECT_EQ(messages_[0].text, "System initialise failed.");
}

TEST_F(ConsoleApp, ASecondStartHandsItsFileToTheFirstThroughOpen) {
  ASSERT_TRUE(Start());
  const std::string file = dir_ + "/handed.vzd";
  fs::copy_file(dir_ + "/data/Default.vzd", file);
  BOOL handed = FALSE;
  std::thread second([&] { handed = CSingleInstance::HandOver("VR-LMD420MainteConsole", file); });
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 4; }));
  second.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(app_->GetSystemDataPath(0), file);
  EXPECT_TRUE(Frame().GetSideBar().IsWindowVisible());
  EXPECT_NE(Frame().GetStatusBar().GetPaneText(0).find("handed.vzd"), std::string::npos);
}

// The status bar's right panes take their scaled widths (their texts grow with the display's
// scale) where the window has room for them, and their 96-dpi widths where it has not, so the
// bar never asks for a wider window than it did; at 100 % they are always the 96-dpi widths.
TEST_F(ConsoleApp, TheStatusBarsRightPanesGrowWithTheDisplayScaleWhereTheWindowHasRoom) {
  struct SRestore {
    ~SRestore() { UiSetDisplayDpi(96); }
  } restore;
  struct SCase {
    int dpi, width, second, third;
  };
  for (const SCase& c : {SCase{96, 1200, 200, 150}, SCase{144, 1200, 200, 150}, SCase{144, 1600, 300, 225}}) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.width << " px");
    TearDown();  // the start before, with its windows
    UiSetDisplayDpi(c.dpi);
    ASSERT_TRUE(Start());
    Frame().MoveWindow(0, 0, c.width, 800);
    CStatusBar& bar = Frame().GetStatusBar();
    UINT id = 0, style = 0;
    int widths[3] = {};
    ASSERT_TRUE(PumpUntil([&] {
      for (int i = 0; i < 3; ++i) bar.GetPaneInfo(i, id, style, widths[i]);
      return widths[1] == c.second && widths[2] == c.third;
    }, 5.0)) << widths[1] << " " << widths[2];
    RECT client{};
    Frame().GetClientRect(&client);
    EXPECT_EQ(widths[0], client.right - 52 - c.second - c.third);
  }
}

TEST_F(ConsoleApp, NewSaveAsSaveAndTheQuestionsThatKeepUnsavedEdits) {
  ASSERT_TRUE(Start());
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetMode(), 3);
  EXPECT_GT(Frame().GetSideBar().GetOutBar().GetFolderCount(), 10);
  // The tab strip follows the screen windows: three give three tabs in opening order with their
  // titles; closing the middle one removes its tab; activating one selects its tab.
  CMDITabCtrl& tabs = Frame().GetTabClient().GetTabCtrl();
  std::vector<CMDIChildWnd*> children;
  for (const char* title : {"1.System - 1.Date & Time", "2.Extension - 1.Main", "3.CO - 1.Line Mode"}) {
    ASSERT_NE(app_->NewScreenDocument(), nullptr);
    CMDIChildWnd* child = Frame().MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->SetWindowText(title);
    children.push_back(child);
  }
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 3; }, 5));
  tabs.Refresh();
  RECT strip;
  tabs.GetWindowRect(&strip);
  EXPECT_TRUE(tabs.IsWindowVisible());
  EXPECT_GT(strip.bottom - strip.top, 10);
  EXPECT_GT(strip.right - strip.left, 100);
  const auto texts = [&tabs] {
    std::vector<std::string> out;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
      TCITEM tab;
      tab.mask = TCIF_TEXT;
      tabs.GetItem(i, &tab);
      out.push_back(tab.text);
    }
    return out;
  };
  // A title's "&" is no mnemonic on its tab; an icon given after the frame was made shows too.
  EXPECT_EQ(texts(), (std::vector<std::string>{"1.System - 1.Date && Time", "2.Extension - 1.Main", "3.CO - 1.Line Mode"}));
  children[2]->SetIcon(LoadIconResource(137), FALSE);
  const auto imageOf = [&tabs](int tab) {
    TCITEM item;
    item.mask = TCIF_IMAGE;
    tabs.GetItem(tab, &item);
    return item.iImage;
  };
  EXPECT_TRUE(PumpUntil([&] { return imageOf(2) >= 0; }, 5));
  Frame().MDIActivate(children[0]);
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetCurSel() == 0; }, 5));
  children[1]->MDIDestroy();
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 2; }, 5));
  EXPECT_EQ(texts(), (std::vector<std::string>{"1.System - 1.Date && Time", "3.CO - 1.Line Mode"}));
  app_->GetParts().CloseAllScreens(FALSE, TRUE);
  for (CMDIChildWnd* child : Frame().GetMDIChildren()) child->MDIDestroy();
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 0; }, 5));

  // Closing with unsaved edits asks twice; Cancel in the second question keeps everything.
  app_->GetDataManager().SetModified(TRUE);
  answers_ = {IDYES, IDCANCEL};
  Frame().SendMessage(WM_CLOSE);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].text, T(10111) + "\n" + T(10112));
  EXPECT_EQ(messages_[1].text, T(10110));
  ASSERT_NE(app_->GetMainFrame(), nullptr);
  EXPECT_EQ(app_->GetMode(), 3);
  // Yes to saving and then Cancel in the save dialog: nothing is lost, the console stays.
  answers_ = {IDYES, IDYES};
  AnswerFileDialog("");
  Frame().SendMessage(WM_CLOSE);
  ASSERT_NE(app_->GetMainFrame(), nullptr);
  EXPECT_EQ(app_->GetMode(), 3);
  EXPECT_TRUE(app_->GetDataManager().IsModified());
  // New with Cancel leaves the document as it was.
  answers_ = {IDCANCEL};
  Frame().OnFileNew();
  EXPECT_EQ(app_->GetMode(), 3);
  EXPECT_TRUE(app_->GetDataManager().IsModified());

  const std::string file = dir_ + "/first.vzd";
  AnswerFileDialog(file);
  Frame().OnFileSaveAs();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(app_->GetMode(), 4);
  EXPECT_EQ(app_->GetSystemDataPath(0), file);
  EXPECT_FALSE(app_->GetDataManager().IsModified());
  EXPECT_EQ(Frame().GetStatusBar().GetPaneText(0), T(10191) + "  first.vzd");
  // Save in mode 4 with nothing changed still writes the file.
  fs::remove(file);
  Frame().OnFileSave();
  EXPECT_TRUE(fs::exists(file));
  // Close goes back to idle.
  Frame().OnFileClose();
  EXPECT_EQ(app_->GetMode(), 2);
  EXPECT_FALSE(Frame().GetSideBar().IsWindowVisible());
}

TEST_F(ConsoleApp, TransfersFromAndToThePbxAndAFailureWhileAFileDialogIsOpen) {
  StartSim();
  ASSERT_TRUE(Start());
  Connect();
  ASSERT_EQ(app_->GetMode(), 5);
  EXPECT_EQ(app_->GetConnectionKind(), 1);
  EXPECT_EQ(Frame().GetStatusBar().GetPaneText(0), T(10190));
  EXPECT_EQ(Frame().GetShellState().pbxModel, 0);

  const std::string file = dir_ + "/from.vzd";
  AnswerFileDialog(file);
  Frame().OnTransferFromPbx();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_GT(fs::file_size(file), 1000u);
  EXPECT_GE(sim_->GetCounters().shows, 1);

  const int editsBefore = sim_->GetCounters().edits;
  AnswerFileDialog(file);
  Frame().OnTransferToPbx();
  EXPECT_GT(sim_->GetCounters().edits, editsBefore);
  EXPECT_EQ(app_->GetMode(), 5);
  for (const SStoreMessage& m : messages_) EXPECT_NE(m.icon, 16) << m.text << " " << m.code;

  // A failure reported while the save dialog of a transfer is open: the message first, then the
  // dialog is cancelled, then the screens close and the console is idle.
  messages_.clear();
  const std::string never = dir_ + "/never.vzd";
  WhenModal<QFileDialog>([this](QFileDialog&) { Frame().PostMessage(WM_USER + 494, 0xAF, 0x1A2F); });
  Frame().OnTransferFromPbx();
  EXPECT_FALSE(fs::exists(never));
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 2; })) << messages_.size() << " "
      << app_->GetParts().GetRegisteredDialogCount();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, T(13767));
  EXPECT_EQ(messages_[0].code, "00AF1A2F");
  EXPECT_EQ(app_->GetConnectionKind(), 0);
  EXPECT_EQ(Frame().GetOpenFileDialog(), nullptr);
  // Offline a late answer of the library changes nothing.
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetMode(), 3);
  Frame().SendMessage(WM_USER + 116, 175, 0);
  ui_test::Pump();
  EXPECT_EQ(app_->GetMode(), 3);
}

TEST_F(ConsoleApp, HiddenKeywordsReachTheFrameOnlyForAnInstallerOnline) {
  CAboutDlg about;
  auto type = [&about](const char* word) {
    for (const char* c = word; *c; ++c) about.OnKeyDown(static_cast<UINT>(*c), true, true, 0);
  };
  struct Case {
    int level, mode, connection;
    const char* word;
    UINT posted;
  };
  const Case cases[] = {{1, 5, 1, "VOSKA", 1003}, {1, 7, 1, "NOWIFA", 1006}, {2, 5, 1, "VOSKA", 0},
                        {1, 4, 0, "VOSKA", 0},    {1, 5, 3, "FENDRIX", 0},  {1, 5, 1, "FENDRIX", 1002},
                        {1, 5, 3, "LUMBAT", 0},   {1, 5, 3, "QWZORN", 1007}, {1, 5, 1, "VOSK", 0}};
  for (const Case& c : cases) {
    about.SetState(c.level, c.mode);
    type(c.word);
    EXPECT_EQ(about.OnKeyUp(18, c.mode, c.connection), c.posted) << c.word << " " << c.level << " " << c.mode;
    EXPECT_TRUE(about.GetTyped().empty());
  }
  // A digit empties the letters; a lower-case key or no Alt collects nothing; a screen open too.
  about.SetState(1, 5);
  type("VO");
  about.OnKeyDown('5', true, true, 0);
  type("SKA");
  EXPECT_EQ(about.GetTyped(), "SKA");
  about.OnKeyUp(17, 5, 1);
  about.OnKeyDown('V', false, true, 0);
  about.OnKeyDown('V', true, false, 0);
  about.OnKeyDown('V', true, true, 1);
  EXPECT_TRUE(about.GetTyped().empty());
  // A key other than Ctrl or Alt leaves the letters.
  type("VOSKA");
  EXPECT_EQ(about.OnKeyUp('A', 5, 1), 0u);
  EXPECT_EQ(about.GetTyped(), "VOSKA");
  // The keywords come from the settings where one is set.
  {
    CClsRegistry r;
    ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    r.SetString("HiddenKeyTrace", "ZEBRA");
  }
  about.OnKeyUp(18, 5, 1);
  type("VOSKA");
  EXPECT_EQ(about.OnKeyUp(18, 5, 1), 0u);
  type("ZEBRA");
  EXPECT_EQ(about.OnKeyUp(18, 5, 1), 1003u);

  // The frame checks again: offline nothing runs.
  ASSERT_TRUE(Start());
  auto parts = std::make_unique<CRecordingParts>();
  CRecordingParts* recorded = parts.get();
  app_->SetParts(std::move(parts));
  Frame().SendMessage(WM_HIDDEN_TRACE, 0, 0);
  EXPECT_TRUE(recorded->runs.empty());
}
