// The language, screen customisation and program list dialogs offscreen, on the framework's test
// bench (a main frame with the test screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/DlgLanguage.h"
#include "console/shell/DlgProgramList.h"
#include "console/shell/DlgScreenCustomize.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using fwtest::CViewTestScreen;
using fwtest::kTestScreenId;

// Modal dialogs block inside DoModal, so a test first queues its steps with WhenShown, which polls
// the application's keyedDialogs until the dialog has registered and runs, and then enters the
// loop. A step that ends a dialog normally goes through Click, which posts, so the callback
// finishes before the dialog closes. The derived fixtures hand the dialogs hooks or a
// customisation object of the test's own, and the tests compare the recorded calls, the ini files
// and the state of the controls. The program list is not modal: its fixture creates it hidden, and
// the tests send it messages directly.
class ExtrasDialogs : public fwtest::ScreenFixture {
 protected:
  // The dialog registered under `key` while its modal loop runs.
  template <typename D>
  D* Running(int key) {
    // keyedDialogs maps a key to a window handle; a missing key simply means the dialog has not
    // registered yet, and the caller tries again.
    auto it = app_.keyedDialogs.find(key);
    if (it == app_.keyedDialogs.end()) return nullptr;
    // The cast gives null when the window under this key is of another dialog class, so a wrong
    // dialog is treated like an absent one.
    auto* d = dynamic_cast<D*>(CWnd::FromHandle(it->second));
    // Being registered is not enough: until the modal loop runs, the dialog counts as absent and
    // WhenShown keeps polling.
    return d != nullptr && d->IsModal() ? d : nullptr;
  }
  // Calls `inside` once the dialog runs; a dialog that never shows is ended with -99.
  template <typename D>
  void WhenShown(int key, std::function<void(D&)> inside, int attempts = 2000) {
    // Each look costs one turn of the event loop, not a fixed time. With the default 2000 the
    // dialog is looked for 2001 times, at the counts 2000 down to 0, before the test gives up.
    QTimer::singleShot(0, &guard_, [this, key, inside, attempts] {
      if (D* d = Running<D>(key)) {
        inside(*d);
      } else if (attempts > 0) {
        // The next look is queued instead of looped here, because the dialog can only come up when
        // control returns to the event loop.
        WhenShown<D>(key, inside, attempts - 1);
      } else {
        ADD_FAILURE() << "the dialog never registered";
        // The dialog is searched by widget, since its key was never found. Without this the test
        // would hang in DoModal; -99 is neither IDOK nor IDCANCEL, so the check of the result
        // fails as well.
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = dynamic_cast<D*>(CWnd::FromWidget(w))) d->EndDialog(-99);
      }
    });
  }
  static void Click(CWnd& dialog, int id) {
    CWnd* button = dialog.GetDlgItem(id);
    // A failed ASSERT leaves just this helper, not the calling test: the failure is recorded, no
    // click is posted and the caller goes on.
    ASSERT_NE(button, nullptr) << id;
    // Posted, not sent: the command is handled after the callback has returned, so the dialog does
    // not end while the callback still uses it.
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(button->m_hWnd));
  }
  static std::vector<std::string> Entries(CComboBox* combo) {
    std::vector<std::string> entries;
    // A null combo, from a failed cast, gives an empty list, which then shows up as a plain
    // mismatch in the comparison.
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
      std::string e;
      combo->GetLBText(i, e);
      entries.push_back(e);
    }
    return entries;
  }
  // Context object of the polling timers: it dies with the fixture, and Qt then drops a pending
  // shot whose lambda still holds the fixture's pointer.
  QObject guard_;
};

// --- the language dialog
class LanguageDialog : public ExtrasDialogs {
 protected:
  void SetUp() override {
    ExtrasDialogs::SetUp();
    screenInfo_ = Dir() + "/ScreenInfo.ini";
    // The temporary stream closes at the end of the statement, so the file is complete on disk.
    // The tests look at whether it still exists to tell if the stored layouts were dropped.
    std::ofstream(screenInfo_) << "[ID_VIEW_SYS_CARRIER]\n";
    hooks_.installedLanguages = [this] { return installed_; };
    hooks_.currentLanguage = [this] { return language_; };
    // Records the call before it can fail, so a refused language appears in calls_ too. A result
    // of 0 means failure and leaves language_ and the texts alone; 1 means the language is in
    // force.
    hooks_.setLanguage = [this](int language) {
      calls_.push_back("set " + std::to_string(language));
      if (language == failing_) return 0;
      language_ = language;
      // The "Spanish" texts of the test.
      app_.GetTextTable().SetText(10237, language == 4 ? "Aplicar" : "Apply");
      app_.GetTextTable().SetText(12217, language == 4 ? "Idioma" : "Language");
      return 1;
    };
    // Unlike the neighbouring hooks, which just record, this one also runs the real broadcast, so
    // an open screen really takes the new texts.
    hooks_.broadcastReloadTexts = [this] {
      calls_.push_back("screens");
      host_->screens.BroadcastReloadTexts();
    };
    hooks_.reloadProgramList = [this] { calls_.push_back("program list"); };
    hooks_.reloadScreenHelp = [this] { calls_.push_back("help"); };
    hooks_.screenInfoPath = [this] { return screenInfo_; };
    hooks_.showHelp = [this](int id) { calls_.push_back("help page " + std::to_string(id)); };
  }
  void Choose(CDlgChagneLanguage& d, const std::string& name) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages));
    ASSERT_NE(combo, nullptr);
    // The search takes the first exact match. In the full list "English" stands twice and its
    // second entry cannot be reached by name, so the tests choose names that occur once.
    combo->SetCurSel(combo->FindStringExact(-1, name.c_str()));
  }
  // One bit per installed language: 1 | 2 | 4 | 32 is 39 and gives four entries. Choosing Spanish
  // sets 4 and choosing Russian sets 32.
  int installed_ = 1 | 2 | 4 | 32;
  int language_ = 2;
  // The language whose load fails; 0 matches no language bit, so by default each load succeeds.
  int failing_ = 0;
  std::vector<std::string> calls_;
  std::string screenInfo_;
  SLanguageHooks hooks_;
};

TEST_F(LanguageDialog, SwitchingRelabelsTheOpenScreensAndDropsTheStoredLayouts) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  std::vector<std::string> entries;
  std::string selected;
  // Queued before DoModal, which does not return until the dialog ends. The locals captured by
  // reference stay alive because DoModal runs in this same function.
  WhenShown<CDlgChagneLanguage>(1, [&](CDlgChagneLanguage& d) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages));
    entries = Entries(combo);
    combo->GetLBText(combo->GetCurSel(), selected);
    Choose(d, "Spanish");
    Click(d, IDOK);
  });
  CDlgChagneLanguage dialog(hooks_);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The entries follow the bits upwards: 1 and 2 both read "English", 4 is Spanish and 32 Russian.
  EXPECT_EQ(entries, (std::vector<std::string>{"English", "English", "Spanish", "Russian"}));
  EXPECT_EQ(selected, "English");
  EXPECT_EQ(app_.helpId, CDlgChagneLanguage::kHelpId);
  // The order matters: the language is set first, since the reloads that follow read the text
  // table it has just changed.
  EXPECT_EQ(calls_, (std::vector<std::string>{"set 4", "screens", "program list", "help"}));
  EXPECT_FALSE(std::filesystem::exists(screenInfo_));
  Pump();
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_APPLY)->GetWindowTextString(), "Aplicar");
  // The key must be free again, or the WhenShown below could find the finished dialog instead of
  // the new one.
  EXPECT_EQ(app_.keyedDialogs.count(1), 0u);

  // Opened again, it speaks the new language and preselects it.
  std::string caption;
  WhenShown<CDlgChagneLanguage>(1, [&](CDlgChagneLanguage& d) {
    caption = d.GetWindowTextString();
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages));
    combo->GetLBText(combo->GetCurSel(), selected);
    Click(d, IDCANCEL);
  });
  CDlgChagneLanguage again(hooks_);
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, "Idioma");
  EXPECT_EQ(selected, "Spanish");
}

TEST_F(LanguageDialog, TheLanguageInForceOrCancelChangesNothing) {
  // With the single bit 4 installed, the list has one entry at index 0, and it is already the
  // current language. OK therefore leaves with IDOK but without a single hook call, just like
  // Cancel.
  installed_ = 4;
  language_ = 4;
  std::vector<std::string> entries;
  for (int button : {IDOK, IDCANCEL}) {
    WhenShown<CDlgChagneLanguage>(1, [&](CDlgChagneLanguage& d) {
      entries = Entries(dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages)));
      EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages))->GetCurSel(), 0);
      Click(d, button);
    });
    CDlgChagneLanguage dialog(hooks_);
    EXPECT_EQ(dialog.DoModal(), button);
    EXPECT_EQ(entries, (std::vector<std::string>{"Spanish"}));
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(std::filesystem::exists(screenInfo_));
}

TEST_F(LanguageDialog, AFailedLoadRestoresTheOldLanguageAndKeepsTheDialog) {
  failing_ = 32;
  std::string boxText;
  bool stillUp = false;
  WhenShown<CDlgChagneLanguage>(1, [&](CDlgChagneLanguage& d) {
    Choose(d, "Russian");
    // Sent, not posted: the message box opens inside this call, which is why AnswerBox wraps it.
    // When it returns, the failed load has been dealt with and the next line can check that the
    // same dialog is still running.
    boxText = AnswerBox(1007, [&] { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
    stillUp = Running<CDlgChagneLanguage>(1) == &d;
    // Help button and F1 open its page.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChagneLanguage::kHelp, BN_CLICKED), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the combo box, not to the dialog, so this also proves that F1 works while a
    // control inside the dialog receives the keys.
    QApplication::sendEvent(d.GetDlgItem(CDlgChagneLanguage::kLanguages)->GetWidget(), &press);
    Click(d, IDCANCEL);
  });
  CDlgChagneLanguage dialog(hooks_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(boxText, app_.GetTextTable().GetText(12227) + "\n\n(01212101H)");
  // 32 is tried and fails, then 2, the language in force before, is set again. No "screens",
  // "program list" or "help" entry follows, so a failed change reloads nothing; the two help pages
  // come from the button and from F1.
  EXPECT_EQ(calls_, (std::vector<std::string>{"set 32", "set 2", "help page 4002", "help page 4002"}));
  EXPECT_TRUE(std::filesystem::exists(screenInfo_));
}

// --- the screen customisation dialog
class CustomizeDialog : public ExtrasDialogs {
 protected:
  void SetUp() override {
    ExtrasDialogs::SetUp();
    path_ = Dir() + "/ScreenCustomize.ini";
    // Every node listed, all shown but 1102 and the ARS folder with its screens.
    std::ofstream out(path_);
    // Lines read kind, shown, number, with kind 0 for screens. Thirteen folders with eleven
    // screens each are written: 1100 gives "0,1,1100", then "0,1,1101", "0,0,1102" and so on to
    // 1111, while 1600 to 1611 all get 0.
    for (int folder = 1100; folder <= 2400; folder += 100) {
      if (folder == 2100) continue;
      const int shown = folder == 1600 ? 0 : 1;
      out << "0," << shown << "," << folder << "\n";
      for (int screen = folder + 1; screen <= folder + 11; ++screen) out << "0," << (screen == 1102 ? 0 : shown) << "," << screen << "\n";
    }
    // Kind 1 marks the nodes of the menu tree, all of them shown.
    for (int id : {4000, 4002, 4003, 4100, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4109}) out << "1,1," << id << "\n";
    // Closed by hand because the stream would otherwise live to the end of SetUp, and the lines
    // might still sit in its buffer when the file is read.
    out.close();
    customize_.SetFilePath(path_);
    // A 0 takes the node out of the tree altogether, which is different from an unchecked box.
    // Here kind 1 comes with screen numbers, whereas screens have kind 0 in the file.
    customize_.SetFeatureQuery([](int kind, DWORD id) { return kind == 1 && (id == 1304 || id == 1305) ? 0 : 1; });
  }
  // Runs the dialog, calls `inside` while it is up, and returns its result.
  int Run(const std::function<void(CDlgScreenCustomize&)>& inside) {
    WhenShown<CDlgScreenCustomize>(1, [&](CDlgScreenCustomize& d) { inside(d); });
    // The dialog works on customize_ itself, so a toggle is visible there while the dialog is
    // still open, and Cancel has to undo it.
    CDlgScreenCustomize dialog(customize_, [this](int id) { help_.push_back(id); });
    return static_cast<int>(dialog.DoModal());
  }
  static bool OkEnabled(CDlgScreenCustomize& d) { return d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }
  std::string path_;
  CClsScreenCustomize customize_;
  std::vector<int> help_;
};

constexpr int kScreens = CDlgScreenCustomize::kScreenTree;
constexpr int kMenus = CDlgScreenCustomize::kMenuTree;

TEST_F(CustomizeDialog, ChoicesRoundTripThroughTheFileAndDecideTheUserLevel) {
  app_.level = 1;
  const int result = Run([&](CDlgScreenCustomize& d) {
    // GetNodeCheck has three answers: 1 for a checked box, 0 for an unchecked one and -1 for a
    // node the tree does not offer.
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1101), 1);
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1102), 0);
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1600), 0);
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1601), 0);
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1304), -1) << "not offered by the feature table";
    EXPECT_EQ(d.GetNodeCheck(kMenus, 4104), 1);
    d.ToggleNode(kScreens, 1102);  // on
    d.ToggleNode(kScreens, 1105);  // off
    d.ToggleNode(kMenus, 4108);    // off
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(app_.helpId, CDlgScreenCustomize::kHelpId);
  // What the file now says is what the user level sees, while the installer still sees all.
  CClsScreenCustomize reread;
  // A second object that knows nothing but the file separates what was saved from what customize_
  // merely holds in memory.
  reread.SetFilePath(path_);
  ASSERT_EQ(reread.Reload(), 1);
  struct Case {
    int kind, id, user;
  };
  for (const Case& k : {Case{0, 1102, 1}, Case{0, 1105, 0}, Case{1, 4108, 0}, Case{0, 1601, 0}, Case{0, 1101, 1}}) {
    app_.level = 2;
    EXPECT_EQ(reread.IsShown(k.kind, k.id, 0), k.user) << k.id;
    EXPECT_EQ(customize_.IsShown(k.kind, k.id, 0), k.user) << k.id << " in force at once";
    app_.level = 1;
    // At level 1 even 1105, 4108 and 1601, which are switched off, count as shown; the choices
    // bind level 2.
    EXPECT_EQ(reread.IsShown(k.kind, k.id, 0), 1) << k.id;
  }

  // Cancel returns to the entries as the dialog found them.
  app_.level = 2;
  // The level was set to 2 for this part, since level 1 would report 1101 as shown whatever its
  // box says. The toggle takes effect at once, 1 to 0, and Cancel brings back the 1.
  EXPECT_EQ(Run([&](CDlgScreenCustomize& d) {
              d.ToggleNode(kScreens, 1101);
              EXPECT_EQ(customize_.IsShown(0, 1101, 0), 0);
              Click(d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(customize_.IsShown(0, 1101, 0), 1);
}

TEST_F(CustomizeDialog, FoldersFollowTheirItemsAndItemsTheirFolders) {
  // Steps on one dialog: the node switched, then the nodes whose boxes must read so.
  struct Step {
    int tree, node;
    std::vector<std::pair<int, int>> expect;  // node, check
  };
  // The steps build on each other, so their order cannot be changed: 1900 goes off in the second
  // step only because 1901 is still off from the first. In the menus 4103 lies inside 4100, so
  // 4105 going off empties 4103 but not 4100.
  const std::vector<Step> steps = {
      {kScreens, 1901, {{1901, 0}, {1902, 1}, {1900, 1}}},           // one of two: folder stays
      {kScreens, 1902, {{1902, 0}, {1900, 0}}},                      // the last: folder goes off
      {kScreens, 1901, {{1901, 1}, {1900, 1}, {1902, 0}}},           // an item brings its folder
      {kScreens, 1200, {{1200, 0}, {1201, 0}, {1206, 0}}},           // a folder takes its items
      {kScreens, 1200, {{1200, 1}, {1203, 1}}},
      {kMenus, 4104, {{4104, 0}, {4105, 1}, {4103, 1}, {4100, 1}}},
      {kMenus, 4105, {{4105, 0}, {4103, 0}, {4100, 1}}},             // 4100 keeps its other items
      {kMenus, 4105, {{4105, 1}, {4103, 1}, {4100, 1}}},
      {kMenus, 4103, {{4103, 0}, {4104, 0}, {4105, 0}, {4100, 1}}},
      {kMenus, 4000, {{4000, 0}, {4002, 0}, {4003, 0}}},
  };
  Run([&](CDlgScreenCustomize& d) {
    for (const Step& s : steps) {
      d.ToggleNode(s.tree, s.node);
      for (const auto& [node, check] : s.expect) {
        EXPECT_EQ(d.GetNodeCheck(s.tree, node), check) << "after " << s.node << ": " << node;
        // The customisation object must agree with the boxes after every step, not just after OK.
        // Screen nodes are asked for as kind 0 and menu nodes as kind 1.
        EXPECT_EQ(customize_.IsShown(s.tree == kScreens ? 0 : 1, node, 1), check) << node;
      }
    }
    // The user's click on a box: the box flips after the click, the dialog keeps its state.
    CTreeCtrl* tree = d.GetTree(kScreens);
    HTREEITEM item = tree->GetRootItem();
    tree->SelectItem(item);
    NMTVKEYDOWN key;
    key.hdr.idFrom = kScreens;
    key.hdr.code = TVN_KEYDOWN;
    key.hdr.hwndFrom = tree->m_hWnd;
    key.wVKey = VK_SPACE;
    // The notification arrives before the box changes, and the dialog switches 1100 from 1 to 0 in
    // answer. The SetCheck that follows then puts the box at the opposite value, so the unchecked
    // box read after Pump shows that the dialog has restored its own state.
    d.SendMessage(WM_NOTIFY, kScreens, reinterpret_cast<LPARAM>(&key));
    tree->SetCheck(item, TRUE);  // as the box flips itself
    Pump();
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1100), 0);
    EXPECT_FALSE(tree->GetCheck(item));
    // The second tab shows the menu tree in the screen tree's place.
    auto* tabs = dynamic_cast<CTabCtrl*>(d.GetDlgItem(CDlgScreenCustomize::kTab));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(d.GetTree(kScreens)->IsWindowVisible());
    EXPECT_FALSE(d.GetTree(kMenus)->IsWindowVisible());
    tabs->SetCurSel(1);
    // The test sends the selection change itself, as setting the current tab from code is not
    // relied on to notify the dialog.
    NMHDR hdr;
    hdr.hwndFrom = tabs->m_hWnd;
    hdr.idFrom = CDlgScreenCustomize::kTab;
    hdr.code = TCN_SELCHANGE;
    d.SendMessage(WM_NOTIFY, CDlgScreenCustomize::kTab, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_FALSE(d.GetTree(kScreens)->IsWindowVisible());
    EXPECT_TRUE(d.GetTree(kMenus)->IsWindowVisible());
    Click(d, IDCANCEL);
  });
}

TEST_F(CustomizeDialog, OkNeedsMoreThanDateAndTimeAndAWritableFile) {
  // With this type the tree leaves out 2000 and 4108 although the file lists both as shown.
  app_.pbxType = 2;
  Run([&](CDlgScreenCustomize& d) {
    EXPECT_EQ(d.GetNodeCheck(kScreens, 2000), -1) << "the voice message folder is not offered";
    EXPECT_EQ(d.GetNodeCheck(kMenus, 4108), -1);
    for (int folder = 1200; folder <= 2400; folder += 100) {
      // The test for 1 does two jobs: it skips folders that are not offered, which read -1, and
      // folders already off such as 1600, which a toggle would switch on.
      if (d.GetNodeCheck(kScreens, folder) == 1) d.ToggleNode(kScreens, folder);
    }
    EXPECT_TRUE(OkEnabled(d));  // System keeps ten screens
    // 1102 is off from the start, so System has 1101 and 1103 to 1111, ten screens. Switching off
    // these nine leaves 1101 alone, which is not enough for OK; one more screen, 1111, enables it
    // again.
    for (int screen = 1103; screen <= 1111; ++screen) d.ToggleNode(kScreens, screen);
    Pump();
    EXPECT_FALSE(OkEnabled(d)) << "System with only Date & Time";
    d.ToggleNode(kScreens, 1111);
    EXPECT_TRUE(OkEnabled(d));
    // Help button and F1.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgScreenCustomize::kHelp, BN_CLICKED), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.GetTree(kScreens)->GetWidget(), &press);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(help_, (std::vector<int>{4004, 4004}));

  // The file cannot be written: the user is told, the choices stay in force.
  std::filesystem::remove(path_);
  // A file cannot be opened for writing where a folder has the same name, so saving fails without
  // any change of access rights.
  std::filesystem::create_directory(path_);  // a folder where the file should be
  customize_.Reload();
  std::string text;
  const int result = Run([&](CDlgScreenCustomize& d) {
    d.ToggleNode(kScreens, 1101);
    text = AnswerBox(1007, [&] { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  });
  // Unlike the language dialog after a failed load, this one still closes with IDOK once the
  // message is answered.
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(text, app_.GetTextTable().GetText(10263) + "\n\n(01014301H)");
}

// --- the program list dialog
class ProgramListDialog : public ExtrasDialogs {
 protected:
  void SetUp() override {
    ExtrasDialogs::SetUp();
    // Number "Pnnn" (the row's place) and a title naming screen and control.
    const auto& rows = CClsProgramList::Candidates();
    // The texts are derived from the row, which lets a test compute them: the row at index 12 gets
    // the number "P12", and screen 1403 with control 110 gets "Item of screen 1403 control 110".
    for (std::size_t i = 0; i < rows.size(); ++i) {
      app_.GetTextTable().SetText(rows[i].numberTextId, "P" + std::to_string(i));
      app_.GetTextTable().SetText(rows[i].titleTextId, "Item of screen " + std::to_string(rows[i].screenId) + " control " +
                                                           std::to_string(rows[i].controlId));
    }
    // Switches 1105 off for the user level. Screens without an entry in this file stay listed.
    std::ofstream(Dir() + "/ScreenCustomize.ini") << "0,0,1105\n0,1,1108\n";
    customize_.SetFilePath(Dir() + "/ScreenCustomize.ini");
    customize_.Reload();
    list_.Build();
    // The request is recorded before the screen list decides, so a refused screen is found in
    // opened_ as well.
    hooks_.openScreen = [this](int screen, int control) {
      opened_.push_back({screen, control});
      return host_->screens.OpenScreen(screen, control);
    };
    hooks_.transferBusy = [this] { return busy_; };
    hooks_.showHelp = [this](int id) { help_.push_back(id); };
    dialog_ = std::make_unique<CDlgProgramList>(list_, &customize_, hooks_);
    ASSERT_TRUE(dialog_->CreateHidden(host_->main));
  }
  void TearDown() override {
    // The dialog was created on the main window of the base fixture's host, so it has to go before
    // the base is torn down.
    dialog_.reset();
    ExtrasDialogs::TearDown();
  }
  // Row 0 is the header, so a grid with one row has no items.
  int Rows(int grid) { return dialog_->GetGrid(grid)->GetRowCount() - 1; }
  // The upper row of (screen, control), 0 when not listed.
  int RowOf(int grid, int screen, int control) {
    const std::string title = "Item of screen " + std::to_string(screen) + " control " + std::to_string(control);
    // Starting below the header keeps 0 free to mean "not listed".
    for (int r = 1; r <= Rows(grid); ++r)
      if (dialog_->GetGrid(grid)->GetItemText(r, 1) == title) return r;
    return 0;
  }
  void Search(const std::string& keyword) {
    dialog_->GetDlgItem(CDlgProgramList::kKeyword)->SetWindowText(keyword);
    // Sent, so the hit grid is already filled when Search returns.
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProgramList::kSearch, BN_CLICKED), 0);
  }
  bool Enabled(int id) { return dialog_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CClsScreenCustomize customize_;
  CClsProgramList list_;
  SProgramListHooks hooks_;
  std::unique_ptr<CDlgProgramList> dialog_;
  std::vector<std::pair<int, int>> opened_;
  std::vector<int> help_;
  bool busy_ = false;
};

TEST_F(ProgramListDialog, ListsWhatTheInstallationOffers) {
  struct Case {
    int level, mode;
    bool has101, has105;
  };
  const int all = static_cast<int>(list_.GetRows().size());
  const int of101 = 1;  // 101/1025
  const int of105 = 1;  // 105/100
  // Level 2 loses 105/100 through the entry 1105, and modes 3 and 4 lose 101/1025. The last case,
  // level 2 in mode 4, loses both, so the grid must show all - 2 rows.
  for (const Case& k : {Case{1, 2, true, true}, Case{2, 2, true, false}, Case{1, 3, false, true}, Case{2, 4, false, false}}) {
    app_.level = k.level;
    app_.mode = k.mode;
    // Showing the dialog again rebuilds the list for the current level and mode and starts with no
    // hits and no selection, hence the disabled buttons.
    dialog_->Show(TRUE);
    EXPECT_EQ(RowOf(CDlgProgramList::kAllGrid, 101, 1025) != 0, k.has101) << k.level << "/" << k.mode;
    EXPECT_EQ(RowOf(CDlgProgramList::kAllGrid, 105, 100) != 0, k.has105) << k.level << "/" << k.mode;
    EXPECT_EQ(Rows(CDlgProgramList::kAllGrid), all - (k.has101 ? 0 : of101) - (k.has105 ? 0 : of105));
    EXPECT_EQ(Rows(CDlgProgramList::kHitGrid), 0);
    EXPECT_FALSE(Enabled(CDlgProgramList::kJump));
    EXPECT_FALSE(Enabled(CDlgProgramList::kSearch));
  }
  EXPECT_EQ(dialog_->GetGrid(CDlgProgramList::kAllGrid)->GetItemText(0, 0), app_.GetTextTable().GetText(11972));
  EXPECT_EQ(dialog_->GetWindowTextString(), app_.GetTextTable().GetText(11962));
  dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProgramList::kClose, BN_CLICKED), 0);
  // Close just hides the window; the object stays usable until TearDown.
  EXPECT_FALSE(dialog_->IsWindowVisible());
}

TEST_F(ProgramListDialog, SearchFindsAnyLetterCaseAndKeepsAnUpperSelection) {
  dialog_->Show(TRUE);
  dialog_->GetDlgItem(CDlgProgramList::kKeyword)->SetWindowText("x");
  EXPECT_TRUE(Enabled(CDlgProgramList::kSearch));
  Search("SCREEN 1403 CONTROL 11");  // titles of 1403/110 to 1403/119
  EXPECT_EQ(Rows(CDlgProgramList::kHitGrid), 10);
  EXPECT_EQ(dialog_->GetDlgItem(CDlgProgramList::kHitCount)->GetWindowTextString(),
            app_.GetTextTable().FormatText(11966, 10));
  EXPECT_TRUE(Enabled(CDlgProgramList::kJump)) << "the first hit is selected";
  EXPECT_EQ(dialog_->GetGrid(CDlgProgramList::kHitGrid)->GetItemBkColour(1, 0), CDlgProgramList::kSelectedColour);
  // The titles contain no "p", so this keyword can match in the number column alone. Counting the
  // prefix "P1" in the upper grid therefore gives the exact number of hits, and the lower bound of
  // 90 keeps the comparison from passing on a nearly empty list.
  Search("p1");  // the numbers P1, P10..P19, P100..P199 that this build lists
  int expected = 0;
  for (int r = 1; r <= Rows(CDlgProgramList::kAllGrid); ++r)
    expected += dialog_->GetGrid(CDlgProgramList::kAllGrid)->GetItemText(r, 0).rfind("P1", 0) == 0 ? 1 : 0;
  EXPECT_GT(expected, 90);
  EXPECT_EQ(Rows(CDlgProgramList::kHitGrid), expected);

  // No hits: Jump only while an upper row keeps the selection.
  Search("nothing like it");
  EXPECT_EQ(Rows(CDlgProgramList::kHitGrid), 0);
  EXPECT_FALSE(Enabled(CDlgProgramList::kJump));
  const int row = RowOf(CDlgProgramList::kAllGrid, 504, 1087);
  // The first empty search had no selection to fall back on. Now an upper row is selected, and the
  // same search must leave it selected, so Jump stays enabled.
  dialog_->SelectRow(CDlgProgramList::kAllGrid, row);
  Search("nothing like it");
  EXPECT_TRUE(Enabled(CDlgProgramList::kJump));
  EXPECT_EQ(dialog_->GetGrid(CDlgProgramList::kAllGrid)->GetItemBkColour(row, 1), CDlgProgramList::kSelectedColour);
  EXPECT_EQ(dialog_->GetDlgItem(CDlgProgramList::kHitCount)->GetWindowTextString(),
            app_.GetTextTable().FormatText(11966, 0));
}

TEST_F(ProgramListDialog, JumpOpensTheScreenThroughTheMenusCheck) {
  dialog_->Show(TRUE);
  const int row = RowOf(CDlgProgramList::kAllGrid, kTestScreenId, 100);
  ASSERT_NE(row, 0);

  // Refused by the level and customisation check: nothing opens.
  host_->refused.insert(kTestScreenId);
  dialog_->SelectRow(CDlgProgramList::kAllGrid, row);
  dialog_->OnJump();
  Pump();
  EXPECT_EQ(host_->windows.FindScreen(kTestScreenId), HWND(0));
  host_->refused.clear();

  // Not while a registered dialog is open or data is being transferred.
  app_.keyedDialogs[1] = 0;
  dialog_->OnJump();
  app_.keyedDialogs.clear();
  busy_ = true;
  dialog_->OnJump();
  busy_ = false;
  // The one entry is the refused attempt above. Both later jumps stopped before reaching the hook;
  // the null handle shows that an entry in keyedDialogs is enough to block.
  EXPECT_EQ(opened_.size(), 1u);

  // A double click on the row opens the screen with the control focused.
  NM_GRIDVIEW view{};
  view.hdr.idFrom = CDlgProgramList::kAllGrid;
  view.hdr.code = NM_DBLCLK;
  view.hdr.hwndFrom = dialog_->GetGrid(CDlgProgramList::kAllGrid)->m_hWnd;
  view.iRow = row;
  view.iColumn = 1;
  dialog_->SendMessage(WM_NOTIFY, CDlgProgramList::kAllGrid, reinterpret_cast<LPARAM>(&view));
  Pump();
  EXPECT_EQ(opened_.back(), (std::pair<int, int>{kTestScreenId, 100}));
  EXPECT_NE(host_->windows.FindScreen(kTestScreenId), HWND(0));
  EXPECT_EQ(dialog_->GetGrid(CDlgProgramList::kAllGrid)->GetItemBkColour(row, 0), CDlgProgramList::kSelectedColour);

  // Two items with the same number and title: the first one's screen.
  const auto& rows = CClsProgramList::Candidates();
  const auto twin = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.screenId == 105 && r.controlId == 100; });
  const auto first = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.screenId == 504 && r.controlId == 1087; });
  app_.GetTextTable().SetText(twin->numberTextId, app_.GetTextTable().GetText(first->numberTextId));
  app_.GetTextTable().SetText(twin->titleTextId, app_.GetTextTable().GetText(first->titleTextId));
  // At level 2 the twin, on screen 105, would be filtered out and the search would find one hit
  // instead of two.
  app_.level = 1;
  dialog_->Show(TRUE);
  Search("screen 504 control 1087");
  ASSERT_EQ(Rows(CDlgProgramList::kHitGrid), 2);
  // The second hit is selected, yet 504/1087 opens: the texts identify an item, not its place in
  // the grid.
  dialog_->SelectRow(CDlgProgramList::kHitGrid, 2);
  dialog_->OnJump();
  EXPECT_EQ(opened_.back(), (std::pair<int, int>{504, 1087}));

  // Help has its own page; activation makes it the current one.
  dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProgramList::kHelp, BN_CLICKED), 0);
  // Cleared first, so the 4001 read below can only come from the activation.
  app_.helpId = 0;
  dialog_->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(help_, (std::vector<int>{4001}));
  EXPECT_EQ(app_.helpId, 4001);
}

TEST_F(ProgramListDialog, ALanguageChangeReloadsTextsAndEmptiesTheSearch) {
  dialog_->Show(TRUE);
  Search("screen 1403");
  ASSERT_GT(Rows(CDlgProgramList::kHitGrid), 0);
  app_.GetTextTable().SetText(11962, "Lista de programas");
  app_.GetTextTable().SetText(CClsProgramList::Candidates()[0].titleTextId, "Fecha y hora");
  // Posted, so nothing has changed until Pump delivers the message.
  dialog_->PostMessage(WM_SCREEN_RELOADTEXTS);
  Pump();
  EXPECT_EQ(dialog_->GetWindowTextString(), "Lista de programas");
  EXPECT_EQ(dialog_->GetGrid(CDlgProgramList::kAllGrid)->GetItemText(1, 1), "Fecha y hora");
  // The old hits were found in the old texts, so they are dropped together with the keyword. An
  // empty keyword disables Search, and with no selection left Jump is disabled too.
  EXPECT_EQ(Rows(CDlgProgramList::kHitGrid), 0);
  EXPECT_TRUE(dialog_->GetDlgItem(CDlgProgramList::kKeyword)->GetWindowTextString().empty());
  EXPECT_FALSE(Enabled(CDlgProgramList::kSearch));
  EXPECT_FALSE(Enabled(CDlgProgramList::kJump));
}

}  // namespace
