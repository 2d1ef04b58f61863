// The password fields bind the masked edit to their template's edit (SubclassDlgItem): a dialog
// that did so, run modally and closed, must leave the next modal dialog working (its keys and
// its end), round after round, with no window left pointing at a freed object.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "console/core/EditMask.h"
#include "console/core/FakeAppServices.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/UiTestSupport.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kTemplate = 9811;
constexpr int kEdit = 1001;

void AddTemplate() {
  static bool added = [] {
    ui_test::AddScript(
        "9811 DIALOG 0, 0, 160, 50\n"
        "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
        "FONT 9, \"Arial\"\n"
        "BEGIN\n"
        "  EDITTEXT 1001, 5, 5, 100, 12, ES_AUTOHSCROLL\n"
        "  DEFPUSHBUTTON \"OK\", 1, 110, 30, 40, 14\n"
        "END\n");
    return true;
  }();
  (void)added;
}

void Type(CWnd& control, const std::string& keys) {
  for (char c : keys) {
    const int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : c;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(control.GetWidget(), &press);
    QApplication::sendEvent(control.GetWidget(), &release);
  }
  ui_test::Pump();
}

// The dialog of the password fields: the template's edit becomes a digits-only masked edit.
class CMaskedDialog : public CDialog {
 public:
  CMaskedDialog() : CDialog(kTemplate) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    bound = m_edit.SubclassDlgItem(kEdit, this) != FALSE;
    m_edit.SetMask(CEditMask::kDigits);
    return TRUE;
  }
  CEditCtrlEx m_edit;
  bool bound = false;
};

INT_PTR RunModal(CDialog& dialog, const std::function<void()>& inside) {
  QObject context;
  QTimer::singleShot(30, &context, [inside] {
    ui_test::Pump();
    inside();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-99); });
  guard.start(20000);
  return dialog.DoModal();
}

}  // namespace

TEST(SubclassedEdit, TheNextModalDialogRunsAfterADialogWithAMaskedEditClosed) {
  ui_test::StartUi();
  AddTemplate();
  FakeAppServices app;
  for (int round = 0; round < 2; ++round) {
    auto masked = std::make_unique<CMaskedDialog>();
    std::string typed;
    EXPECT_EQ(RunModal(*masked, [&] {
      Type(masked->m_edit, "1a2");
      typed = masked->m_edit.GetWindowTextString();
      masked->EndDialog(IDOK);
    }), IDOK);
    EXPECT_TRUE(masked->bound);
    EXPECT_EQ(typed, "12");
    masked.reset();  // the dialog object and its masked edit go, as after a dialog's scope

    CDialog next(kTemplate);
    std::string nextTyped;
    EXPECT_EQ(RunModal(next, [&] {
      CWnd* edit = next.GetDlgItem(kEdit);
      ASSERT_NE(edit, nullptr);
      edit->SetFocus();
      Type(*edit, "ab1");
      nextTyped = edit->GetWindowTextString();
      Type(*edit, "\r");  // Enter ends it through the default button
    }), IDOK);
    EXPECT_EQ(nextTyped, "ab1");
  }
}
