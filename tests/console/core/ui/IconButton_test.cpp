// Owner-drawn icon button: colours, check-box and link clicks, auto-repeat, focus notice, hover,
// and a picture of each look (written to <build>/snaps/core/icon_button_*.png).
#include "console/core/ui/IconButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/core/ui/UiTestSupport.h"
#include "platform/ui/CommonDialogs.h"

namespace {

// Attaches five owner-drawn buttons to a real dialog and drives them with Qt mouse events. SetUp
// gives the buttons different roles: plain with icons, check box, flat, link and auto-repeat. The
// tests send or post presses and releases to a button's widget, then read the result from the
// button's state or from the dialog, which collects clicks and focus notices. Opened links end in
// a shell hook that merely records them. Snap stores a picture of each state for the last test's
// contact sheet.
constexpr UINT kDialog = 9202;
// The numbers must match the dialog script and stay consecutive, as SetUp counts up from kPlain
// while attaching.
constexpr int kPlain = 1001, kCheck = 1002, kFlat = 1003, kLink = 1004, kRepeat = 1005;

// A dialog that counts the commands and focus notices of its buttons.
class CountingDialog : public CDialog {
 public:
  // The low word of wParam is the control's id and the high word the notification code. A click is
  // counted before the hook runs, so the hook can act in the middle of a repeat with the count
  // already up to date.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
    if (onCommand) onCommand();
    return CDialog::OnCommand(wParam, lParam);
  }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The button passes its own window handle in wParam, which lets a test tell who sent the
    // notice.
    if (message == WM_USER + 498) focusNotices.push_back(static_cast<HWND>(wParam));
    return CDialog::DefWindowProc(message, wParam, lParam);
  }
  // Both are empty so that Return or Escape cannot close the dialog during a test.
  void OnOK() override {}
  void OnCancel() override {}
  std::vector<int> commands;
  std::vector<HWND> focusNotices;
  std::function<void()> onCommand;
};

class IconButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    // SetUp runs for each test, but the static initialiser adds the script once per process.
    static bool added = [] {
      ui_test::AddScript(
          "9202 DIALOG 0, 0, 260, 40\n"
          "STYLE WS_POPUP | WS_VISIBLE\n"
          "FONT 9, \"Arial\"\n"
          "BEGIN\n"
          "  DEFPUSHBUTTON \"Plain\", 1001, 5, 5, 45, 24\n"
          "  PUSHBUTTON \"Check\", 1002, 55, 5, 45, 24, BS_PUSHLIKE | BS_CHECKBOX\n"
          "  PUSHBUTTON \"Flat\", 1003, 105, 5, 45, 24\n"
          "  PUSHBUTTON \"Link\", 1004, 155, 5, 45, 24\n"
          "  PUSHBUTTON \"More\", 1005, 205, 5, 45, 24\n"
          "END\n");
      return true;
    }();
    (void)added;
    ASSERT_TRUE(dialog.Create(kDialog));
    int id = kPlain;
    // The order of this list decides which id each button gets: plain takes 1001, repeat takes
    // 1005.
    for (CIconButton* b : {&plain, &check, &flat, &link, &repeat}) ASSERT_TRUE(b->SubclassDlgItem(id++, &dialog));
    plain.SetIcon(133, 146);
    flat.SetFlat(TRUE);
    flat.SetIcon(146, 0);
    link.SetLink("https://example.invalid/help");
    repeat.SetAutoRepeat(TRUE, 100);
    // Keeps the program and its last argument, and returns TRUE so that the button sees a
    // successful start.
    SetShellHookForTest([this](const std::string& program, const std::vector<std::string>& args) {
      opened.push_back(program + "|" + (args.empty() ? "" : args.back()));
      return TRUE;
    });
    ui_test::Pump();
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before the fixture does.
    SetShellHookForTest(nullptr);
    // The buttons are detached while their windows still exist; only then is the dialog destroyed.
    for (CIconButton* b : {&plain, &check, &flat, &link, &repeat}) b->UnsubclassWindow();
    dialog.DestroyWindow();
  }

  // Delivers the event at once, bypassing the queue. `held` is the button state after the event:
  // the left button for a press, none for a release. A move names no button as its cause.
  static void Mouse(CWnd& w, QEvent::Type type, Qt::MouseButtons held) {
    const QPointF at(10, 10);
    QMouseEvent e(type, at, w.GetWidget()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w.GetWidget(), &e);
  }
  // The user lets go: the release waits in the queue.
  static void PostRelease(CWnd& w) {
    const QPointF at(10, 10);
    // postEvent takes ownership of the event, hence the new. Being queued, the release can be
    // found by a button that is still handling its press.
    QCoreApplication::postEvent(w.GetWidget(), new QMouseEvent(QEvent::MouseButtonRelease, at, w.GetWidget()->mapToGlobal(at),
                                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
  static void Click(CWnd& w) {
    Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
    ui_test::Pump();
  }
  // Invalidate and Pump force a repaint in the current state first; otherwise the picture could
  // show the previous look.
  void Snap(CIconButton& b, const char* state) {
    b.Invalidate();
    ui_test::Pump();
    const QImage shot = ui_test::Grab(b);
    shot.save(QString::fromStdString((ui_test::OutputDir() / (std::string("icon_button_") + state + ".png")).string()));
    shots.push_back(shot);
  }

  FakeAppServices app;
  CountingDialog dialog;
  CIconButton plain, check, flat, link, repeat;
  std::vector<std::string> opened;
  std::vector<QImage> shots;
};

}  // namespace

TEST_F(IconButtonTest, AttachingTakesTheItemStyle) {
  EXPECT_TRUE(plain.IsDefaultButton());
  EXPECT_FALSE(plain.IsCheckBox());
  EXPECT_TRUE(check.IsCheckBox());
  // The low four bits hold the button type, and 0x0B is BS_OWNERDRAW. It replaces the template's
  // type, so the default and check-box flags tested above must have been kept by the control
  // itself.
  EXPECT_EQ(plain.GetStyle() & 0x0F, 0x0Bu);  // owner-drawn
  // Index 4 is refused with 3 and changes nothing, as the next line shows for colour 3. An
  // accepted index returns 0.
  EXPECT_EQ(plain.SetColor(4, RGB(1, 2, 3)), 3);
  EXPECT_EQ(plain.GetColor(3), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(plain.SetColor(3, RGB(1, 2, 3), 0), 0);
  EXPECT_EQ(plain.GetColor(3), RGB(1, 2, 3));
  EXPECT_EQ(plain.SetBtnCursor(0), 1);
  EXPECT_EQ(plain.SetBtnCursor(987654), 0);  // no such cursor
}

TEST_F(IconButtonTest, CheckBoxFlipsAndNeverOpensItsLink) {
  check.SetLink("https://example.invalid/never");
  // Three clicks go on, off, on, so odd rounds expect TRUE.
  for (int i = 1; i <= 3; ++i) {
    Click(check);
    EXPECT_EQ(check.GetChecked(), i % 2 == 1 ? TRUE : FALSE) << i;
  }
  EXPECT_TRUE(opened.empty());
  // This click proves that the hook does record links, which gives the empty list above its
  // meaning.
  Click(link);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("https://example.invalid/help"), std::string::npos);
  EXPECT_EQ(std::count(dialog.commands.begin(), dialog.commands.end(), kCheck), 3);  // the parent gets every click
  // A double click is two presses: two clicks.
  dialog.commands.clear();
  Mouse(plain, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(plain, QEvent::MouseButtonRelease, Qt::NoButton);
  // Qt reports the second press of a double click as its own event type, which the button must
  // treat like a press.
  Mouse(plain, QEvent::MouseButtonDblClick, Qt::LeftButton);
  Mouse(plain, QEvent::MouseButtonRelease, Qt::NoButton);
  ui_test::Pump();
  EXPECT_EQ(std::count(dialog.commands.begin(), dialog.commands.end(), kPlain), 2);
}

TEST_F(IconButtonTest, AutoRepeatSendsAnEvenNumberThenOneClick) {
  // Held until the third repeated command (the user lets go then): one more to make it even,
  // then the ordinary click.
  int seen = 0;
  dialog.onCommand = [&] {
    // The comparison with 3 posts the release just once, although the hook also runs for the later
    // commands. Commands 1 to 3 are repeats, 4 makes the number even and 5 is the click.
    if (++seen == 3) PostRelease(repeat);
  };
  Mouse(repeat, QEvent::MouseButtonPress, Qt::LeftButton);
  ui_test::Pump();
  EXPECT_EQ(std::count(dialog.commands.begin(), dialog.commands.end(), kRepeat), 4 + 1);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_FALSE(repeat.SendMessage(BM_GETSTATE, 0, 0) & BST_PUSHED);  // released
  // A button-up already waiting when the button goes down: no repeated command, only the click.
  dialog.onCommand = nullptr;
  dialog.commands.clear();
  // Posting the release ahead of the press is deliberate: it is already queued when the button
  // first looks.
  PostRelease(repeat);
  Mouse(repeat, QEvent::MouseButtonPress, Qt::LeftButton);
  ui_test::Pump();
  EXPECT_EQ(std::count(dialog.commands.begin(), dialog.commands.end(), kRepeat), 1);
}

TEST_F(IconButtonTest, FocusNoticeAndFlatHover) {
  flat.SetFocus();
  ui_test::Pump();
  ASSERT_FALSE(dialog.focusNotices.empty());
  // Only the last notice counts, since attaching and showing the dialog may have caused earlier
  // ones.
  EXPECT_EQ(dialog.focusNotices.back(), flat.m_hWnd);

  dialog.SetActiveWindow();
  ui_test::Pump();
  Mouse(flat, QEvent::MouseMove, Qt::NoButton);
  EXPECT_NE(CWnd::GetActiveWindow(), nullptr);
  EXPECT_TRUE(flat.IsHovered());
  // The pointer has not moved, so this message alone must end the hover.
  flat.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);  // the dialog is deactivated under the pointer
  EXPECT_FALSE(flat.IsHovered());
  Mouse(plain, QEvent::MouseMove, Qt::NoButton);
  EXPECT_FALSE(plain.IsHovered());  // only flat buttons light up
}

TEST_F(IconButtonTest, PicturesOfEachLook) {
  Snap(plain, "normal_default");
  plain.EnableWindow(FALSE);
  Snap(plain, "disabled");
  plain.EnableWindow(TRUE);
  check.SetChecked(TRUE);
  Snap(check, "checked");
  dialog.SetActiveWindow();
  ui_test::Pump();
  Mouse(flat, QEvent::MouseMove, Qt::NoButton);
  Snap(flat, "flat_hover");
  flat.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  Snap(flat, "flat_away");
  link.SetMarkColor(TRUE, RGB(255, 0, 0));
  Snap(link, "mark");
  repeat.SetFaceColor(TRUE, RGB(0, 128, 255));
  Snap(repeat, "swatch");
  // All looks side by side, three times enlarged, for a look by eye.
  QImage sheet(static_cast<int>(shots.size()) * 90 * 3, 50 * 3, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the gaps between the pictures need a fill.
  sheet.fill(Qt::white);
  {
    // The inner block ends the painter before the sheet is saved.
    QPainter p(&sheet);
    p.scale(3, 3);
    // Each look gets a cell 90 units wide; the third one (i = 2) starts at 184, which the scale
    // turns into pixel 552.
    for (std::size_t i = 0; i < shots.size(); ++i) p.drawImage(static_cast<int>(i) * 90 + 4, 4, shots[i]);
  }
  sheet.save(QString::fromStdString((ui_test::OutputDir() / "icon_button_states.png").string()));
  const QImage swatch = ui_test::Grab(repeat);
  ASSERT_FALSE(swatch.isNull());
  EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, 4), QColor(0, 128, 255));  // the face is the colour
}
