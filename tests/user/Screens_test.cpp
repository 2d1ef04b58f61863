// The settings screens as a user opens and uses them: every built screen by the menu and by the
// side bar, on the default data file and on the data of the simulated PBX, takes Apply unchanged
// without a word and without writing anything, and its Help opens its own page; a field edited
// by keyboard is applied; the unsaved-changes question is answered each way.
#include <QApplication>
#include <QLineEdit>

#include <filesystem>

#include "UserSession.h"
#include "console/connect/DlgConnectBase.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ShellTables.h"

namespace user {
namespace {

namespace fs = std::filesystem;

class Screens : public CUserSession {
 protected:
  struct SEntry {
    int screen;
    std::string group;   // the settings menu's group label
    std::string item;    // the screen's label there
    std::string folder;  // the side bar's folder
    std::string side;    // the side bar's item
  };
  // The built screens as the menus and the side bar label them now.
  std::vector<SEntry> BuiltScreens() {
    std::vector<SEntry> out;
    CGfxOutBarCtrl& bar = Frame().GetSideBar().GetOutBar();
    for (const SShellNode& n : ShellNodes()) {
      if (n.screenId == 0 || CChildFrame::GetScreenViewClass(n.screenId) == nullptr) continue;
      // (a screen the model and level do not offer has no menu item and no side bar entry)
      if (CClsScreenHost* host = CClsScreenHost::Get(); host && !host->IsScreenOffered(n.screenId)) continue;
      if (n.screenId == 101 && App().GetMode() < 5) continue;  // the PBX's clock: online only
      const SShellNode* g = FindShellNode(n.folder);
      SEntry e{n.screenId, Plain(QString::fromStdString(MenuPrefixOf(n.folder, App().GetModel(), App().GetPbxType()) + T(g->menuText))),
               Plain(QString::fromStdString(MenuPrefixOf(n.node, App().GetModel(), App().GetPbxType()) + T(n.menuText))), {}, {}};
      for (int f = 0; f < bar.GetFolderCount(); ++f) {
        if (static_cast<int>(bar.GetFolderData(f)) != n.folder) continue;
        e.folder = bar.GetFolderText(f);
        for (int i = 0; i < bar.GetItemCount(f); ++i) {
          if (static_cast<int>(bar.GetItemData(f, i)) == n.node) e.side = bar.GetItemText(f, i);
        }
      }
      out.push_back(e);
    }
    return out;
  }
  bool OpenByMenu(const SEntry& e, bool byMouse) {
    const int before = OpenScreens();
    if (!Choose({"View", "System Data Setting Menu", e.group, e.item}, byMouse)) {
      ADD_FAILURE() << "the menu did not lead to it: " << Shot("menu-" + std::to_string(e.screen));
      return false;
    }
    if (WaitFor([&] { return OpenScreens() > before && CurrentScreen() == e.screen; }, 60.0)) return true;
    ADD_FAILURE() << "open " << OpenScreens() << ", current " << CurrentScreen() << " " << Shot("open-" + std::to_string(e.screen));
    return false;
  }
  // Help on the screen opens the screen's own page.
  void HelpShowsItsPage(const SEntry& e) {
    const std::size_t before = HelpPages().size();
    QWidget* help = ScreenButton("Help");
    ASSERT_NE(help, nullptr) << e.screen;
    Click(help);
    ASSERT_TRUE(WaitFor([&] { return HelpPages().size() > before; }, 10.0)) << "screen " << e.screen << ": no page";
    const std::string page = InstalledPage(e.screen);
    ASSERT_FALSE(page.empty()) << "screen " << e.screen << " has no page in the help list";
    EXPECT_NE(HelpPages().back().find(page), std::string::npos) << HelpPages().back();
  }
  // Apply on the screen as it came: nothing may be refused or asked, and nothing is written (the
  // data file is not marked changed offline; online no data goes to the PBX).
  void ApplyUnchanged(const SEntry& e, const std::string& data) {
    const std::size_t before = modals_->Seen().size();
    QWidget* apply = ScreenButton("Apply");
    ASSERT_NE(apply, nullptr) << e.screen;
    Click(apply);
    WaitFor([&] { return modals_->Seen().size() > before; }, 1.0);
    for (std::size_t i = before; i < modals_->Seen().size(); ++i) {
      const SModalSeen& seen = modals_->Seen()[i];
      if (seen.kind == "CDlgDataSetting") {
        ADD_FAILURE() << "screen " << e.screen << " on " << data << " sent data it did not change";
        continue;
      }
      // The screen keeps its refused values: closing it drops them.
      modals_->Next("CDlgMessageDialog", [](QWidget* box) { Click(FindButton(box, "No")); });
      ADD_FAILURE() << "screen " << e.screen << " on " << data << " refused Apply unchanged: " << seen.text << " "
                    << Shot("refused-" + data + "-" + std::to_string(e.screen));
    }
    if (App().GetMode() < 5) {
      EXPECT_EQ(App().GetDataManager().IsModified(), FALSE) << "screen " << e.screen << " wrote data it did not change";
    }
  }
  // The system password field of the screen open (a masked field).
  QLineEdit* PasswordField() {
    for (auto* edit : FrameWidget()->findChildren<QLineEdit*>()) {
      if (edit->isVisible() && edit->echoMode() != QLineEdit::Normal) return edit;
    }
    return nullptr;
  }
  void ClickPasswordField() {
    QLineEdit* field = PasswordField();
    ASSERT_NE(field, nullptr);
    Click(field);
    ASSERT_TRUE(WaitFor([field] { return field->hasFocus(); }, 5.0));
  }
  void Connect() {
    modals_->Next("CDlgLoginPBX", [](QWidget* dialog) {
      CWnd* password = CWnd::FromWidget(dialog)->GetDlgItem(CDlgConnectBase::kPassword);
      Click(password->GetWidget());
      Type("1234");
      Keys("Return");
    });
    ASSERT_TRUE(Choose({"Connect", "Connect..."}, false));
    ASSERT_TRUE(WaitFor([&] { return App().GetMode() >= 5; }, 60.0)) << Shot("connect");
  }
};

TEST_F(Screens, EveryBuiltScreenOpensByMenuAndSideBarTakesTheDefaultDataAsItIsAndShowsItsHelp) {
  Start("INSTALLER");
  ASSERT_TRUE(Choose({"File", "New"}, false));
  ASSERT_TRUE(WaitFor([&] { return App().GetMode() == 3; }));
  bool byMouse = false;
  for (const SEntry& e : BuiltScreens()) {
    SCOPED_TRACE(e.screen);
    ASSERT_TRUE(OpenByMenu(e, byMouse)) << e.group << " > " << e.item;
    byMouse = !byMouse;
    HelpShowsItsPage(e);
    ApplyUnchanged(e, "default");
    CloseScreensByCancel();
    ASSERT_FALSE(e.side.empty()) << "no side bar entry";
    ASSERT_TRUE(ClickSideBarItem(e.folder, e.side)) << e.folder << " / " << e.side;
    ASSERT_TRUE(WaitFor([&] { return CurrentScreen() == e.screen; })) << e.side;
    CloseScreensByCancel();
  }
}

TEST_F(Screens, EveryBuiltScreenTakesTheDataOfThePbxAsItIs) {
  StartSim();
  Start("INSTALLER");
  Connect();
  for (const SEntry& e : BuiltScreens()) {
    SCOPED_TRACE(e.screen);
    ASSERT_TRUE(OpenByMenu(e, false)) << e.group << " > " << e.item;
    ApplyUnchanged(e, "pbx");
    CloseScreensByCancel();
  }
}

TEST_F(Screens, AnEditByKeyboardIsAppliedAndTheCloseQuestionKeepsOrDropsIt) {
  Start("INSTALLER");
  ASSERT_TRUE(Choose({"File", "New"}, false));
  ASSERT_TRUE(WaitFor([&] { return App().GetMode() == 3; }));
  const SEntry main{102, "1.System", "2.Main", "", ""};
  ASSERT_TRUE(OpenByMenu(main, false));
  Shot("system-main-by-menu");  // looked at: a screen opened through the menu
  // The system password field has the focus: a new password typed in, then Apply.
  auto password = [&] {
    QLineEdit* edit = PasswordField();
    return edit != nullptr ? edit->text().toStdString() : std::string("(no field)");
  };
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
  Keys("ctrl+a");
  Type("4321");
  ASSERT_TRUE(WaitFor([&] { return password() == "4321"; }, 5.0)) << password();
  Click(ScreenButton("Apply"));
  ASSERT_TRUE(WaitFor([&] { return App().GetDataManager().IsModified() != 0; }));
  // Each answer of the question on closing a changed screen.
  struct SCase {
    const char* answer;
    bool closes;
    const char* kept;
  };
  const SCase cases[] = {{"Cancel", false, "1111"}, {"No", true, "4321"}, {"Yes", true, "2222"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.answer);
    if (OpenScreens() == 0) {
      ASSERT_TRUE(OpenByMenu(main, true));
    }
    // The click on Apply or on the menu moved the focus: the user clicks into the field.
    ClickPasswordField();
    Keys("ctrl+a");
    Type(std::string(c.kept) == "4321" ? "9999" : c.kept);
    const std::size_t before = modals_->Seen().size();
    modals_->Next("CDlgMessageDialog", [c](QWidget* box) { Click(FindButton(box, c.answer)); });
    Click(ScreenButton("Cancel"));
    ASSERT_TRUE(WaitFor([&] { return modals_->Seen().size() > before; }));
    EXPECT_EQ(modals_->Seen()[before].text, T(10244));
    ASSERT_TRUE(WaitFor([&] { return (OpenScreens() == 0) == c.closes; }));
    if (!c.closes) {
      EXPECT_EQ(password(), c.kept);
      continue;
    }
    ASSERT_TRUE(OpenByMenu(main, false));
    ASSERT_TRUE(WaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    EXPECT_EQ(password(), c.kept);
    CloseScreensByCancel();
  }
}

// One online session as an installer runs it: connect, open a screen (the PBX's data comes
// over), edit the system password by keyboard, Apply (the change goes to the PBX), disconnect.
TEST_F(Screens, AnOnlineSessionConnectsSendsAnEditAndDisconnects) {
  StartSim();
  sim_->SetLine("002S/5678/");
  Start("INSTALLER");
  Connect();
  const SEntry main{102, "1.System", "2.Main", "", ""};
  ASSERT_TRUE(OpenByMenu(main, true));
  // The screen shows what the PBX holds.
  EXPECT_GT(sim_->GetCounters().shows, 0);
  ASSERT_NE(PasswordField(), nullptr);
  EXPECT_EQ(PasswordField()->text().toStdString(), "5678");
  ClickPasswordField();
  Keys("ctrl+a");
  Type("4321");
  ASSERT_TRUE(WaitFor([&] { return PasswordField()->text() == "4321"; }, 5.0));
  const int edits = sim_->GetCounters().edits;
  Click(ScreenButton("Apply"));
  std::string line;
  EXPECT_TRUE(WaitFor([&] { return sim_->GetLine("002S", line) && line == "002S/4321/"; }, 30.0)) << line;
  EXPECT_GT(sim_->GetCounters().edits, edits);
  CloseScreensByCancel();
  ASSERT_TRUE(Choose({"Connect", "Disconnect"}, false));
  EXPECT_TRUE(WaitFor([&] { return App().GetMode() == 2 && sim_->GetCounters().disconnects == 1; }, 30.0))
      << "mode " << App().GetMode() << " " << Shot("disconnect");
}

// A window whose page is not installed: Help says so in a coded message, and starts nothing;
// the logon dialog's, before the main window is there, and a screen's.
TEST_F(Screens, HelpWithoutItsPageSaysSo) {
  for (int id : {3001, 102}) fs::remove(dir_ + "/data/Help/BRITISH/" + InstalledPage(id));
  modals_->SetPressHelp(true);
  Start("INSTALLER");
  modals_->SetPressHelp(false);
  ASSERT_GE(modals_->Seen().size(), 2u);
  EXPECT_EQ(modals_->Seen()[0].kind, "CDlgMessageDialog");
  EXPECT_EQ(modals_->Seen()[0].text.rfind(T(13990), 0), 0u) << modals_->Seen()[0].text;
  EXPECT_EQ(modals_->Seen()[1].kind, "CDlgLogon");
  ASSERT_TRUE(Choose({"File", "New"}, false));
  ASSERT_TRUE(WaitFor([&] { return App().GetMode() == 3; }));
  ASSERT_TRUE(OpenByMenu({102, "1.System", "2.Main", "", ""}, false));
  const std::size_t before = modals_->Seen().size();
  Click(ScreenButton("Help"));
  ASSERT_TRUE(WaitFor([&] { return modals_->Seen().size() > before; }, 10.0)) << Shot("no-page");
  EXPECT_EQ(modals_->Seen()[before].kind, "CDlgMessageDialog");
  EXPECT_EQ(modals_->Seen()[before].text.rfind(T(13990), 0), 0u) << modals_->Seen()[before].text;
  EXPECT_TRUE(HelpPages().empty());
}

}  // namespace
}  // namespace user
