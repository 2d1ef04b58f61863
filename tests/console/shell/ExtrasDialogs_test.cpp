// The language, screen customisation and program list dialogs offscreen, on the framework's test
// bench (a main frame with the test screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/DlgLanguage.h"
#include "console/shell/DlgScreenCustomize.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using fwtest::CViewTestScreen;
using fwtest::kTestScreenId;

class ExtrasDialogs : public fwtest::ScreenFixture {
 protected:
  // The dialog registered under `key` while its modal loop runs.
  template <typename D>
  D* Running(int key) {
    auto it = app_.keyedDialogs.find(key);
    if (it == app_.keyedDialogs.end()) return nullptr;
    auto* d = dynamic_cast<D*>(CWnd::FromHandle(it->second));
    return d != nullptr && d->IsModal() ? d : nullptr;
  }
  // Calls `inside` once the dialog runs; a dialog that never shows is ended with -99.
  template <typename D>
  void WhenShown(int key, std::function<void(D&)> inside, int attempts = 2000) {
    QTimer::singleShot(0, &guard_, [this, key, inside, attempts] {
      if (D* d = Running<D>(key)) {
        inside(*d);
      } else if (attempts > 0) {
        WhenShown<D>(key, inside, attempts - 1);
      } else {
        ADD_FAILURE() << "the dialog never registered";
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = dynamic_cast<D*>(CWnd::FromWidget(w))) d->EndDialog(-99);
      }
    });
  }
  static void Click(CWnd& dialog, int id) {
    CWnd* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << id;
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(button->m_hWnd));
  }
  static std::vector<std::string> Entries(CComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
      std::string e;
      combo->GetLBText(i, e);
      entries.push_back(e);
    }
    return entries;
  }
  QObject guard_;
};

// --- the language dialog
class LanguageDialog : public ExtrasDialogs {
 protected:
  void SetUp() override {
    ExtrasDialogs::SetUp();
    screenInfo_ = Dir() + "/ScreenInfo.ini";
    std::ofstream(screenInfo_) << "[ID_VIEW_SYS_CARRIER]\n";
    hooks_.installedLanguages = [this] { return installed_; };
    hooks_.currentLanguage = [this] { return language_; };
    hooks_.setLanguage = [this](int language) {
      calls_.push_back("set " + std::to_string(language));
      if (language == failing_) return 0;
      language_ = language;
      // The "Spanish" texts of the test.
      app_.GetTextTable().SetText(10237, language == 4 ? "Aplicar" : "Apply");
      app_.GetTextTable().SetText(12217, language == 4 ? "Idioma" : "Language");
      return 1;
    };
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
    combo->SetCurSel(combo->FindStringExact(-1, name.c_str()));
  }
  int installed_ = 1 | 2 | 4 | 32;
  int language_ = 2;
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
  WhenShown<CDlgChagneLanguage>(1, [&](CDlgChagneLanguage& d) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgChagneLanguage::kLanguages));
    entries = Entries(combo);
    combo->GetLBText(combo->GetCurSel(), selected);
    Choose(d, "Spanish");
    Click(d, IDOK);
  });
  CDlgChagneLanguage dialog(hooks_);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(entries, (std::vector<std::string>{"English", "English", "Spanish", "Russian"}));
  EXPECT_EQ(selected, "English");
  EXPECT_EQ(app_.helpId, CDlgChagneLanguage::kHelpId);
  EXPECT_EQ(calls_, (std::vector<std::string>{"set 4", "screens", "program list", "help"}));
  EXPECT_FALSE(std::filesystem::exists(screenInfo_));
  Pump();
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_APPLY)->GetWindowTextString(), "Aplicar");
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
    boxText = AnswerBox(1007, [&] { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
    stillUp = Running<CDlgChagneLanguage>(1) == &d;
    // Help button and F1 open its page.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChagneLanguage::kHelp, BN_CLICKED), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.GetDlgItem(CDlgChagneLanguage::kLanguages)->GetWidget(), &press);
    Click(d, IDCANCEL);
  });
  CDlgChagneLanguage dialog(hooks_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(boxText, app_.GetTextTable().GetText(12227) + "\n\n(01212101H)");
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
    for (int folder = 1100; folder <= 2400; folder += 100) {
      if (folder == 2100) continue;
      const int shown = folder == 1600 ? 0 : 1;
      out << "0," << shown << "," << folder << "\n";
      for (int screen = folder + 1; screen <= folder + 11; ++screen) out << "0," << (screen == 1102 ? 0 : shown) << "," << screen << "\n";
    }
    for (int id : {4000, 4002, 4003, 4100, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4109}) out << "1,1," << id << "\n";
    out.close();
    customize_.SetFilePath(path_);
    customize_.SetFeatureQuery([](int kind, DWORD id) { return kind == 1 && (id == 1304 || id == 1305) ? 0 : 1; });
  }
  // Runs the dialog, calls `inside` while it is up, and returns its result.
  int Run(const std::function<void(CDlgScreenCustomize&)>& inside) {
    WhenShown<CDlgScreenCustomize>(1, [&](CDlgScreenCustomize& d) { inside(d); });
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
    EXPECT_EQ(reread.IsShown(k.kind, k.id, 0), 1) << k.id;
  }

  // Cancel returns to the entries as the dialog found them.
  app_.level = 2;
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
    d.SendMessage(WM_NOTIFY, kScreens, reinterpret_cast<LPARAM>(&key));
    tree->SetCheck(item, TRUE);  // as the box flips itself
    Pump();
    EXPECT_EQ(d.GetNodeCheck(kScreens, 1100), 0);
    EXPECT_FALSE(tree->GetCheck(item));
    Click(d, IDCANCEL);
  });
}

TEST_F(CustomizeDialog, OkNeedsMoreThanDateAndTimeAndAWritableFile) {
  app_.pbxType = 2;
  Run([&](CDlgScreenCustomize& d) {
    EXPECT_EQ(d.GetNodeCheck(kScreens, 2000), -1) << "the voice message folder is not offered";
    EXPECT_EQ(d.GetNodeCheck(kMenus, 4108), -1);
    for (int folder = 1200; folder <= 2400; folder += 100) {
      if (d.GetNodeCheck(kScreens, folder) == 1) d.ToggleNode(kScreens, folder);
    }
    EXPECT_TRUE(OkEnabled(d));  // System keeps ten screens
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
  std::filesystem::create_directory(path_);  // a folder where the file should be
  customize_.Reload();
  std::string text;
  const int result = Run([&](CDlgScreenCustomize& d) {
    d.ToggleNode(kScreens, 1101);
    text = AnswerBox(1007, [&] { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(text, app_.GetTextTable().GetText(10263) + "\n\n(01014301H)");
}

}  // namespace
