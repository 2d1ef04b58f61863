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
#include "console/shell/DlgLanguage.h"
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

}  // namespace
