// Masked edit control in a dialog: keystrokes refused, pasted and set texts filtered, the caret
// placed, Backspace and Ctrl combinations passed, the mask taken before the length limit.
#include "console/core/ui/EditCtrlEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "console/core/FakeAppServices.h"
#include "console/core/ui/UiTestSupport.h"
#include "platform/codepage/CodePage.h"

namespace {

constexpr UINT kDialog = 9201;
constexpr int kEdit = 1001;

class EditCtrlExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    static bool added = [] {
      ui_test::AddScript(
          "9201 DIALOG 0, 0, 200, 60\n"
          "STYLE WS_POPUP | WS_VISIBLE\n"
          "FONT 9, \"Arial\"\n"
          "BEGIN\n"
          "  EDITTEXT 1001, 5, 5, 150, 12, ES_AUTOHSCROLL\n"
          "END\n");
      return true;
    }();
    (void)added;
    ASSERT_TRUE(dialog.Create(kDialog));
    ASSERT_TRUE(edit.SubclassDlgItem(kEdit, &dialog));
    edit.SetFocus();
    ui_test::Pump();
  }
  void TearDown() override {
    edit.UnsubclassWindow();
    dialog.DestroyWindow();
  }

  void Type(const std::string& keys, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (char c : keys) {
      const int key = c == '\b' ? Qt::Key_Backspace : (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : c;
      const QString text = (mods & Qt::ControlModifier) ? QString(QChar(c - 'a' + 1)) : QString(QChar(c));
      QKeyEvent press(QEvent::KeyPress, key, mods, text);
      QKeyEvent release(QEvent::KeyRelease, key, mods, text);
      QApplication::sendEvent(edit.GetWidget(), &press);
      QApplication::sendEvent(edit.GetWidget(), &release);
    }
    ui_test::Pump();
  }
  int Caret() {
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, end);  // nothing selected
    return end;
  }

  FakeAppServices app;
  CDialog dialog;
  CEditCtrlEx edit;
};

}  // namespace

TEST_F(EditCtrlExTest, DigitsOnly) {
  EXPECT_EQ(edit.SetMask(CEditMask::kDigits), CEditMask::kDigits);
  Type("1a2");
  EXPECT_EQ(edit.GetWindowTextString(), "12");  // the letter was swallowed at the keystroke
  Type("\b");
  EXPECT_EQ(edit.GetWindowTextString(), "1");   // Backspace passes
  edit.SetWindowText("12ab3");                  // text that arrives another way is filtered
  ui_test::Pump();
  EXPECT_EQ(edit.GetWindowTextString(), "123");
  EXPECT_EQ(Caret(), 2);  // where the first letter stood
}

TEST_F(EditCtrlExTest, HexIsUpperCasedAndMinusNotFirst) {
  edit.SetMask(0x003);
  Type("abc");
  EXPECT_EQ(edit.GetWindowTextString(), "ABC");
  edit.SetWindowText("");
  edit.SetMask(0x3AD);
  Type("-");
  EXPECT_EQ(edit.GetWindowTextString(), "");
  Type("1-");
  EXPECT_EQ(edit.GetWindowTextString(), "1-");
}

TEST_F(EditCtrlExTest, CtrlPassesAndPastedTextIsFiltered) {
  edit.SetMask(CEditMask::kDigits);
  QApplication::clipboard()->setText("4x5y6");
  Type("v", Qt::ControlModifier);
  EXPECT_EQ(edit.GetWindowTextString(), "456");
}

TEST_F(EditCtrlExTest, MaskBeforeLengthLimit) {
  edit.SetWindowText("abc123");  // no mask yet: nothing is filtered
  ui_test::Pump();
  EXPECT_EQ(edit.GetWindowTextString(), "abc123");
  edit.SetMask(CEditMask::kDigits);  // the text already there waits for its next change
  EXPECT_EQ(edit.GetWindowTextString(), "abc123");
  edit.LimitText(4);
  edit.SetWindowText("");
  Type("12345678");
  EXPECT_EQ(edit.GetWindowTextString(), "1234");
}

TEST_F(EditCtrlExTest, PbxTextFollowsTheModel) {
  app.model = 21;  // Greek
  SetProcessCodePage(1253);
  edit.SetMask(CEditMask::kPbxText);
  edit.SetWindowText("\xE1\xF2\xE2");  // alpha, final sigma, beta
  ui_test::Pump();
  EXPECT_EQ(edit.GetWindowTextString(), "\xE1\xE2");  // the small letters stay as typed
  SetProcessCodePage(1252);
}
