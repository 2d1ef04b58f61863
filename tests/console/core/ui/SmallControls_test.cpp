// The focus-telling button and tab control, and the transparent picture control.
#include <gtest/gtest.h>

#include <QColor>

#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/core/ui/ButtonEX.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/TabCtrlEx.h"
#include "console/core/ui/TransparentStatic.h"

namespace {

// Attaches three small controls to one dialog and checks what the dialog hears from them and what
// they paint. SetUp leaves the focus on a fourth, ordinary button and empties the dialog's record,
// so a test sees only what it causes itself. The focus test compares the record before and after
// pumping the queue, which tells a sent message from a posted one. The picture test reads single
// pixels of the painted control.
constexpr UINT kDialog = 9203;

class RecordingDialog : public CDialog {
 public:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Other messages are left out, so the tests can compare exact counts. Recorded messages still
    // go on to the base class.
    if (message == WM_BUTTON_SETFOCUS || message == WM_TAB_SETFOCUS) seen.push_back({message, static_cast<HWND>(wParam)});
    return CDialog::DefWindowProc(message, wParam, lParam);
  }
  struct Seen {
    UINT message;
    HWND from;
  };
  std::vector<Seen> seen;
};

class SmallControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    static bool added = [] {
      ui_test::AddScript(
          "9203 DIALOG 0, 0, 200, 80\n"
          "STYLE WS_POPUP | WS_VISIBLE\n"
          "FONT 9, \"Arial\"\n"
          "BEGIN\n"
          "  PUSHBUTTON \"Button\", 1001, 5, 5, 50, 14\n"
          "  CONTROL \"\", 1002, \"SysTabControl32\", WS_TABSTOP, 60, 5, 100, 30\n"
          "  LTEXT \"Picture\", 1003, 5, 40, 40, 20\n"
          "  PUSHBUTTON \"Other\", 1004, 60, 40, 50, 14\n"
          "END\n");
      return true;
    }();
    (void)added;
    ASSERT_TRUE(dialog.Create(kDialog));
    ASSERT_TRUE(button.SubclassDlgItem(1001, &dialog));
    ASSERT_TRUE(tab.SubclassDlgItem(1002, &dialog));
    ASSERT_TRUE(picture.SubclassDlgItem(1003, &dialog));
    tab.InsertItem(0, "Page");
    // If the button under test already had the focus, its SetFocus would change nothing and send
    // no notice.
    dialog.GetDlgItem(1004)->SetFocus();
    ui_test::Pump();
    // Clearing comes after Pump because the tab's notice is posted; the other way round, a late
    // one would end up in the test's record.
    dialog.seen.clear();
  }
  void TearDown() override {
    button.UnsubclassWindow();
    tab.UnsubclassWindow();
    picture.UnsubclassWindow();
    dialog.DestroyWindow();
  }

  FakeAppServices app;
  RecordingDialog dialog;
  CButtonEX button;
  CTabCtrlEx tab;
  CTransparentStatic picture;
};

}  // namespace

TEST_F(SmallControlsTest, RuntimeClassNames) {
  EXPECT_STREQ(RUNTIME_CLASS(CButtonEX)->m_lpszClassName, "CButtonEX");
  EXPECT_STREQ(RUNTIME_CLASS(CTabCtrlEx)->m_lpszClassName, "CTabCtrlEx");
  // RUNTIME_CLASS needs no object, so the edit control is checked here although this dialog has
  // none.
  EXPECT_STREQ(RUNTIME_CLASS(CEditCtrlEx)->m_lpszClassName, "CEditCtrlEx");
}

TEST_F(SmallControlsTest, ButtonTellsAtOnceTabTellsThroughTheQueue) {
  button.SetFocus();
  // An assertion rather than an expectation, because the next lines read element 0.
  ASSERT_EQ(dialog.seen.size(), 1u);  // sent: handled before SetFocus returns
  EXPECT_EQ(dialog.seen[0].message, WM_BUTTON_SETFOCUS);
  EXPECT_EQ(dialog.seen[0].from, button.m_hWnd);

  dialog.seen.clear();
  tab.SetFocus();
  EXPECT_TRUE(dialog.seen.empty());  // posted: not yet
  ui_test::Pump();
  ASSERT_EQ(dialog.seen.size(), 1u);
  EXPECT_EQ(dialog.seen[0].message, WM_TAB_SETFOCUS);
  EXPECT_EQ(dialog.seen[0].from, tab.m_hWnd);
}

TEST_F(SmallControlsTest, TransparentPicture) {
  // Without a bitmap it paints as a plain static control.
  ui_test::Pump();
  EXPECT_FALSE(ui_test::Grab(picture).isNull());

  // A bitmap with a magenta half: that half shows the dialog's background.
  RECT client;
  picture.GetClientRect(&client);
  const int w = client.right, h = client.bottom;
  CBitmap bitmap;
  // The bitmap has the size of the client area, so its columns match those of the grabbed picture.
  // It gets no initial pixels; the loop below writes each one.
  ASSERT_TRUE(bitmap.CreateBitmap(w, h, 1, 32, nullptr));
  // This is the bitmap's own image, not a copy: later writes through it reach the picture the
  // control is using.
  QImage& img = bitmap.Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, y, x < img.width() / 2 ? QColor(255, 0, 255) : QColor(0, 0, 200));
  picture.SetBitmap(&bitmap);
  picture.Invalidate();
  ui_test::Pump();
  const QImage shot = ui_test::Grab(picture);
  shot.save(QString::fromStdString((ui_test::OutputDir() / "transparent_static.png").string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() / 2), QColor(0, 0, 200));
  // The exact background colour is left open; what matters is that the magenta does not show.
  EXPECT_NE(shot.pixelColor(1, shot.height() / 2), QColor(255, 0, 255));

  // The drawn picture is kept for the next paints and screens; a picture changed since is drawn
  // anew.
  for (int y = 0; y < img.height(); ++y)
    for (int x = img.width() / 2; x < img.width(); ++x) img.setPixelColor(x, y, QColor(0, 160, 0));
  // SetBitmap is not called again, so the control has to notice the changed pixels by itself.
  picture.Invalidate();
  ui_test::Pump();
  const QImage changed = ui_test::Grab(picture);
  EXPECT_EQ(changed.pixelColor(changed.width() - 2, changed.height() / 2), QColor(0, 160, 0));
  // The left half was not touched, so the background there must look the same as in the first
  // picture.
  EXPECT_EQ(changed.pixelColor(1, changed.height() / 2), shot.pixelColor(1, shot.height() / 2));
  // The bitmap is local and ends with this test, while the control lives on until TearDown, so it
  // must let go first.
  picture.SetBitmap(nullptr);
}
