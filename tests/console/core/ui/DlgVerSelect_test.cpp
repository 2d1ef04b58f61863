// The version selection dialog: the versions it offers and preselects, the version it returns
// or Cancel, its help, its texts and font, and an older file opened through the data manager
// with the dialog answering.
#include "console/core/ui/DlgVerSelect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsRegistry.h"
#include "console/core/ClsSystemData.h"
#include "console/core/FakeAppServices.h"
#include "console/core/FakeDataStoreHost.h"
#include "console/core/FakeDataTransfer.h"
#include "console/core/StoreTestEnv.h"
#include "console/core/ui/UiTestSupport.h"

namespace {

// What a user sees of the dialog while it is up.
struct SShown {
  std::string caption;
  std::vector<std::string> entries;
  int selected = -1;
  bool registered = false;
};

class DlgVerSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    app.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
  }

  // The running dialog, found as the window manager knows it (key 1).
  CDlgVerSelect* Running() {
    auto it = app.keyedDialogs.find(CDlgVerSelect::kWindowKey);
    if (it == app.keyedDialogs.end()) return nullptr;
    auto* dialog = dynamic_cast<CDlgVerSelect*>(CWnd::FromHandle(it->second));
    return dialog != nullptr && dialog->IsModal() ? dialog : nullptr;
  }

  // Calls `inside` once the dialog runs its modal loop, then `run` (which shows the dialog) returns.
  // A dialog that never registers is ended with -99 so that the test fails instead of hanging.
  void WhenShown(const std::function<void(CDlgVerSelect&)>& inside, int attempts = 2000) {
    QTimer::singleShot(0, &m_guard, [this, inside, attempts] {
      if (CDlgVerSelect* dialog = Running()) {
        inside(*dialog);
      } else if (attempts > 0) {
        WhenShown(inside, attempts - 1);
      } else {
        ADD_FAILURE() << "the version selection dialog never registered under key 1";
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = dynamic_cast<CDlgVerSelect*>(CWnd::FromWidget(w))) d->EndDialog(-99);
      }
    });
  }

  static SShown Look(CDlgVerSelect& dialog) {
    SShown s;
    s.caption = dialog.GetWindowTextString();
    if (auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CDlgVerSelect::kVersions))) {
      for (int i = 0; i < combo->GetCount(); ++i) {
        std::string entry;
        combo->GetLBText(i, entry);
        s.entries.push_back(entry);
      }
      s.selected = combo->GetCurSel();
    }
    return s;
  }

  static void Choose(CDlgVerSelect& dialog, int index) {
    auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CDlgVerSelect::kVersions));
    ASSERT_NE(combo, nullptr);
    combo->SetCurSel(index);
  }

  // A click as the user makes it, posted so that it arrives through the dialog's own loop.
  static void PostClick(CDlgVerSelect& dialog, int id) {
    CWnd* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(button->m_hWnd));
  }

  FakeAppServices app;
  QObject m_guard;  // timers of a test end with it
};

TEST_F(DlgVerSelectTest, OffersThePathAndReturnsTheHighestOnOk) {
  struct Case {
    std::vector<int> path;
    std::vector<std::string> entries;
  } cases[] = {{{1, 2, 3}, {"Version 1.000", "Version 2.000", "Version 3.000"}},
               {{2, 3}, {"Version 2.000", "Version 3.000"}},
               {{3}, {"Version 3.000"}}};
  for (const Case& c : cases) {
    SShown shown;
    app.helpId = 0;
    WhenShown([&](CDlgVerSelect& dialog) {
      shown = Look(dialog);
      shown.registered = true;
      if (c.path.size() == 3) ui_test::Grab(dialog).save((ui_test::OutputDir() / "DlgVerSelect.png").c_str());
      PostClick(dialog, IDOK);
    });
    EXPECT_EQ(CDlgVerSelect::Select(c.path), c.path.back());
    EXPECT_TRUE(shown.registered);
    EXPECT_EQ(shown.caption, "Data Version Selection");
    EXPECT_EQ(shown.entries, c.entries);
    EXPECT_EQ(shown.selected, static_cast<int>(c.path.size()) - 1);  // the highest preselected
    EXPECT_EQ(app.helpId, CDlgVerSelect::kHelpId);
    EXPECT_EQ(app.keyedDialogs.count(CDlgVerSelect::kWindowKey), 0u) << "still registered after it ended";
  }
  EXPECT_EQ(CDlgVerSelect::Select({}), 0);  // nothing to choose: not shown
}

TEST_F(DlgVerSelectTest, ReturnsTheChosenVersionOrNothingOnCancel) {
  WhenShown([&](CDlgVerSelect& dialog) {
    Choose(dialog, 0);
    PostClick(dialog, IDOK);
  });
  EXPECT_EQ(CDlgVerSelect::Select({1, 2, 3}), 1);

  CDlgVerSelect dialog;
  dialog.SetVersions({2, 3});
  WhenShown([&](CDlgVerSelect& d) {
    Choose(d, 0);
    PostClick(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetSelectedVersion(), 0);

  WhenShown([&](CDlgVerSelect& d) {  // Esc is Cancel too
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.GetDlgItem(CDlgVerSelect::kVersions)->GetWidget(), &press);
  });
  EXPECT_EQ(CDlgVerSelect::Select({2, 3}), 0);
}

TEST_F(DlgVerSelectTest, HelpButtonAndF1OpenTheHelpAndKeepTheDialog) {
  std::vector<int> helpSeen;
  bool stillUp = false;
  WhenShown([&](CDlgVerSelect& dialog) {
    app.helpId = 0;
    dynamic_cast<CButton*>(dialog.GetDlgItem(CDlgVerSelect::kHelp))->Click();
    helpSeen.push_back(app.helpId);
    app.helpId = 0;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(dialog.GetDlgItem(CDlgVerSelect::kVersions)->GetWidget(), &press);
    QApplication::sendEvent(dialog.GetDlgItem(CDlgVerSelect::kVersions)->GetWidget(), &release);
    helpSeen.push_back(app.helpId);
    stillUp = Running() == &dialog;
    PostClick(dialog, IDOK);
  });
  EXPECT_EQ(CDlgVerSelect::Select({1, 2}), 2);
  EXPECT_EQ(helpSeen, (std::vector<int>{CDlgVerSelect::kHelpId, CDlgVerSelect::kHelpId}));
  EXPECT_TRUE(stillUp);
}

TEST(DlgVerSelectFont, ControlsTakeTheMessageFont) {
  ui_test::StartUi();
  StoreTestDir dir;  // a private registry
  CClsRegistry reg;
  ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
  reg.SetString("Font", "-15:0:0:0:700:0:0:0:0:3:2:1:34:Tahoma");  // the main font: not for this dialog
  reg.Close();
  // The system's message font differs from both the main font and the template's font.
  CClsTextTable::SystemMetrics metrics = CClsTextTable::DefaultSystemMetrics();
  std::strcpy(metrics.messageFont.lfFaceName, "Verdana");
  FakeAppServices app;
  app.table = std::make_unique<CClsTextTable>(metrics);
  ASSERT_TRUE(app.GetTextTable().HasMessageFont());
  const LOGFONT expected = app.GetTextTable().GetMessageFont();

  CDlgVerSelect dialog;
  dialog.SetVersions({1, 2});
  dialog.SetInvisible();
  std::vector<LOGFONT> fonts;
  QObject guard;
  QTimer::singleShot(0, &guard, [&] {
    for (int id : {CDlgVerSelect::kTextFirst, CDlgVerSelect::kTextSecond, CDlgVerSelect::kVersions, IDOK,
                   IDCANCEL, CDlgVerSelect::kHelp}) {
      CWnd* c = dialog.GetDlgItem(id);
      LOGFONT lf{};
      if (c != nullptr && c->GetFont() != nullptr) c->GetFont()->GetLogFont(&lf);
      fonts.push_back(lf);
    }
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(fonts.size(), 6u);
  for (const LOGFONT& lf : fonts) {
    EXPECT_STREQ(lf.lfFaceName, expected.lfFaceName);
    EXPECT_EQ(lf.lfHeight, expected.lfHeight);
    EXPECT_EQ(lf.lfWeight, expected.lfWeight);
  }
}

// The shell's data store host: the version selection hook runs the dialog.
class DialogDataStoreHost : public FakeDataStoreHost {
 public:
  int SelectVersion(const std::vector<int>& path) override { return CDlgVerSelect::Select(path); }
};

class DlgVerSelectStore : public DlgVerSelectTest {
 protected:
  DlgVerSelectStore() {
    app.mode = 3;
    host.defaultPath = dir.File("Default.vzd");
    FullDataFile(3, 100).WriteTo(host.defaultPath);
  }
  StoreTestDir dir;
  DialogDataStoreHost host;
  FakeDataTransfer transfer;
  CClsSystemData data{&host, &transfer};
};

TEST_F(DlgVerSelectStore, AnOlderFileOpensInTheVersionChosenInTheDialog) {
  const std::string path = dir.File("Old.vzd");
  FullDataFile(1, 7).WriteTo(path);

  std::vector<std::string> offered;
  WhenShown([&](CDlgVerSelect& dialog) {
    offered = Look(dialog).entries;
    Choose(dialog, 1);
    PostClick(dialog, IDOK);
  });
  ASSERT_EQ(data.LoadFile(path, 1), kDataDone);
  EXPECT_EQ(offered, (std::vector<std::string>{"Version 1.000", "Version 2.000", "Version 3.000"}));
  EXPECT_EQ(host.version.GetCurrent(), 2);
  EXPECT_EQ(DataFileText(data.GetFileHeader().dataVersion), "2.000");
  // Version 2 holds the larger table: the items version 1 lacks come from the default data.
  EXPECT_EQ(data.GetCurrentStore().GetCount(), 362);
  std::vector<BYTE> block(4);
  ASSERT_EQ(data.GetCurrentStore().GetItem(ProgramItemId(154), block.data(), 4), 1);
  EXPECT_EQ(block, ItemBytes(ProgramItemId(154), 4, 100));
  std::vector<BYTE> first(12);
  ASSERT_EQ(data.GetCurrentStore().GetItem(ProgramItemId(0), first.data(), 12), 1);
  EXPECT_EQ(first, ItemBytes(ProgramItemId(0), 12, 7));

  const int applied = host.versionApplied;
  WhenShown([&](CDlgVerSelect& dialog) { PostClick(dialog, IDCANCEL); });
  EXPECT_EQ(data.LoadFile(path, 1), kDataFailed);
  EXPECT_EQ(host.versionApplied, applied);  // Cancel applies no version
  EXPECT_TRUE(host.messages.empty());       // and shows no message
}

}  // namespace
