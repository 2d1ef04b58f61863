// Input waiting for a window (PeekInputMessage), a button that repeats its command while held
// and then clicks once, and the drop target's hooks with the data object they are given.
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"

namespace {

const char* const kInputScript = R"(
9500 DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
FONT 9, "Arial"
BEGIN
    PUSHBUTTON      "Repeat", 4001, 10, 10, 50, 14
    PUSHBUTTON      "Other", 4002, 70, 10, 50, 14
    EDITTEXT        4003, 10, 40, 100, 12
END
)";

class CommandDialog : public CDialog {
 public:
  CommandDialog() : CDialog(9500) {}
  int commands = 0;
  std::vector<UINT> pretranslated;  // the mouse button messages PreTranslateMessage saw
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message > WM_MOUSEMOVE && msg->message <= WM_MBUTTONDBLCLK) pretranslated.push_back(msg->message);
    return CDialog::PreTranslateMessage(msg);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(static_cast<DWORD>(wParam)) == 4001) ++commands;
    return CDialog::OnCommand(wParam, lParam);
  }
};

// Writes down the mouse messages that reach it.
class RecordingButton : public CButton {
 public:
  std::vector<UINT> seen;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
      seen.push_back(message);
    return CButton::WindowProc(message, wParam, lParam);
  }
  // Passes a double click on as a button-down, as the console's icon button does.
  bool doubleAsDown = false;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (doubleAsDown && message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
  }
};

// Writes down the mouse button messages that reach it.
class MouseRecorder : public CEdit {
 public:
  std::vector<UINT> seen;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message > WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) seen.push_back(message);
    return CEdit::WindowProc(message, wParam, lParam);
  }
};

// Repeats its command while held, the way the console's icon button does: the default handling
// first, then commands until the release is waiting, an even number of them, then one click.
class RepeatButton : public CButton {
 public:
  int releaseAfter = 0;  // the user lets go after this many commands (0: before the press)
  int repeated = 0;
  bool releaseWasWaiting = false;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_LBUTTONDOWN) return CButton::WindowProc(message, wParam, lParam);
    LRESULT r = CButton::WindowProc(message, wParam, lParam);
    SetCapture();
    MSG m;
    releaseWasWaiting = PeekInputMessage(&m, m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != FALSE;
    if (!releaseWasWaiting) {
      for (;;) {
        Command();
        if (repeated == releaseAfter) PostRelease(GetWidget());
        if (PeekInputMessage(&m, m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) break;
      }
      if (repeated % 2) Command();
    }
    ReleaseCapture();
    SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    return r;
  }
  void Command() {
    ++repeated;
    GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(m_hWnd));
  }
  static void PostRelease(QWidget* w) {
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
};

class InputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    if (!AppResources().FindDialog(9500)) {
      ASSERT_TRUE(AppResources().ParseText(kInputScript, "input.rc", "."));
    }
  }
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(9500, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
  }
  void TearDown() override { dlg.DestroyWindow(); }
  QWidget* W(int id) { return dlg.GetDlgItem(id)->GetWidget(); }
  CommandDialog dlg;
};

TEST_F(InputTest, PeekSeesInputWaitingForItsWindowAndLeavesOrTakesIt) {
  RecordingButton button;
  ASSERT_TRUE(button.SubclassDlgItem(4001, &dlg));
  QWidget* w = button.GetWidget();
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseMove, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)),
                                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
  RepeatButton::PostRelease(w);
  RepeatButton::PostRelease(W(4002));

  MSG m;
  EXPECT_FALSE(PeekInputMessage(&m, dlg.GetDlgItem(4002)->m_hWnd, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE));
  for (int i = 0; i < 2; ++i) {  // left where it was, it is found again
    ASSERT_TRUE(PeekInputMessage(&m, button.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) << i;
    EXPECT_EQ(m.hwnd, button.m_hWnd);
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m.lParam)), 5);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lParam)), 5);
  }
  // Any input of any window: the first one waiting.
  ASSERT_TRUE(PeekInputMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_MOUSEMOVE);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_TRUE(button.seen.empty()) << "nothing reached the button while it was looked at";

  ASSERT_TRUE(PeekInputMessage(&m, button.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
  EXPECT_FALSE(PeekInputMessage(&m, button.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
  QApplication::processEvents();
  // The move was left and arrives; the release taken away never does.
  EXPECT_EQ(button.seen, std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_FALSE(PeekInputMessage(&m, 0, 0, 0, PM_NOREMOVE));
  button.UnsubclassWindow();
}

TEST_F(InputTest, AHeldButtonRepeatsAnEvenNumberOfCommandsThenClicksOnce) {
  struct Case {
    int releaseAfter;
    int repeated;
  };
  for (Case c : {Case{0, 0}, Case{3, 4}, Case{2, 2}}) {
    RepeatButton button;
    ASSERT_TRUE(button.SubclassDlgItem(4001, &dlg));
    button.releaseAfter = c.releaseAfter;
    dlg.commands = 0;
    // A release already waiting when the button goes down: no command is repeated.
    if (c.releaseAfter == 0) RepeatButton::PostRelease(button.GetWidget());
    QTest::mousePress(button.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button.releaseWasWaiting, c.releaseAfter == 0) << c.releaseAfter;
    EXPECT_EQ(button.repeated, c.repeated) << c.releaseAfter;
    EXPECT_EQ(dlg.commands, c.repeated + 1) << "the commands, then the one click: " << c.releaseAfter;
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(button.SendMessage(BM_GETSTATE) & BST_PUSHED) << c.releaseAfter;
    // The user's own release, when it comes, clicks no second time.
    QApplication::processEvents();
    QTest::mouseRelease(button.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(dlg.commands, c.repeated + 1) << c.releaseAfter;
    button.UnsubclassWindow();
  }
  // Sent button messages press and release a push button like the user's: a click, once.
  dlg.commands = 0;
  CWnd* other = dlg.GetDlgItem(4001);
  other->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(dlg.commands, 0) << "a button that is not down does not click";
  other->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(other->SendMessage(BM_GETSTATE) & BST_PUSHED);
  other->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(dlg.commands, 0) << "released outside: no click";
  other->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  other->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(dlg.commands, 1);
}

// Writes down the hooks' calls and answers with what the test sets.
class RecordingTarget : public CDropTarget {
 public:
  struct Call {
    std::string hook;
    std::string data;  // the bytes of the console's format, empty when absent
    DWORD keyState;
    DWORD effect;
    POINT point;
  };
  std::vector<Call> calls;
  UINT format = 0;
  DWORD enterAnswer = DROPEFFECT_COPY;
  DWORD overAnswer = DROPEFFECT_MOVE;
  BOOL dropAnswer = TRUE;
  std::string Bytes(const CDataObject& data) const {
    std::string bytes;
    data.GetData(format, bytes);
    return bytes;
  }
  DWORD OnDragEnter(CWnd*, const CDataObject& data, DWORD keyState, POINT point) override {
    calls.push_back({"enter", Bytes(data), keyState, 0, point});
    return enterAnswer;
  }
  DWORD OnDragOver(CWnd*, const CDataObject& data, DWORD keyState, POINT point) override {
    calls.push_back({"over", Bytes(data), keyState, 0, point});
    return overAnswer;
  }
  void OnDragLeave(CWnd*) override { calls.push_back({"leave", "", 0, 0, POINT{}}); }
  BOOL OnDrop(CWnd*, const CDataObject& data, DWORD effect, POINT point) override {
    calls.push_back({"drop", Bytes(data), 0, effect, point});
    return dropAnswer;
  }
};

TEST_F(InputTest, WindowsGetMovesWithoutAButtonAndDoubleClicksByTheirClassStyle) {
  RecordingButton button;
  ASSERT_TRUE(button.SubclassDlgItem(4001, &dlg));
  // A move with no button held, through the window system: every window hears of it.
  for (QWidget* w : {button.GetWidget(), dlg.GetWidget()}) EXPECT_TRUE(w->hasMouseTracking());
  QTest::mouseMove(button.GetWidget(), QPoint(6, 6));
  QApplication::processEvents();
  EXPECT_NE(std::find(button.seen.begin(), button.seen.end(), UINT{WM_MOUSEMOVE}), button.seen.end());

  // The second press of a double click: a push button has no CS_DBLCLKS and gets one more
  // button-down; with it the window gets the double click. Either way the button clicks twice.
  struct Case {
    UINT classStyle;
    bool doubleAsDown;
    UINT second;
  };
  for (const Case& c : {Case{button.GetClassStyle(), false, WM_LBUTTONDOWN}, Case{CS_DBLCLKS, false, WM_LBUTTONDBLCLK},
                        Case{CS_DBLCLKS, true, WM_LBUTTONDBLCLK}}) {
    button.SetClassStyle(c.classStyle);
    button.doubleAsDown = c.doubleAsDown;
    button.seen.clear();
    dlg.commands = 0;
    QWidget* w = button.GetWidget();
    auto send = [w](QEvent::Type type, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(button.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP})) << c.classStyle;
    EXPECT_EQ(dlg.commands, 2) << c.classStyle;
  }
  EXPECT_EQ(CButton().GetClassStyle() & CS_DBLCLKS, UINT{CS_DBLCLKS});  // not yet a push button
  button.UnsubclassWindow();
}

TEST_F(InputTest, EachButtonHasItsOwnMessagesInPreTranslateMessageAndInTheWindow) {
  MouseRecorder edit;
  ASSERT_TRUE(edit.SubclassDlgItem(4003, &dlg));
  struct Case {
    Qt::MouseButton button;
    QEvent::Type type;
    UINT message;
  };
  const Case cases[] = {
      {Qt::LeftButton, QEvent::MouseButtonPress, WM_LBUTTONDOWN},
      {Qt::LeftButton, QEvent::MouseButtonRelease, WM_LBUTTONUP},
      {Qt::LeftButton, QEvent::MouseButtonDblClick, WM_LBUTTONDBLCLK},
      {Qt::RightButton, QEvent::MouseButtonPress, WM_RBUTTONDOWN},
      {Qt::RightButton, QEvent::MouseButtonRelease, WM_RBUTTONUP},
      {Qt::RightButton, QEvent::MouseButtonDblClick, WM_RBUTTONDBLCLK},
      {Qt::MiddleButton, QEvent::MouseButtonPress, WM_MBUTTONDOWN},
      {Qt::MiddleButton, QEvent::MouseButtonRelease, WM_MBUTTONUP},
      {Qt::MiddleButton, QEvent::MouseButtonDblClick, WM_MBUTTONDBLCLK},
  };
  QWidget* w = edit.GetWidget();
  for (const Case& c : cases) {
    dlg.pretranslated.clear();
    edit.seen.clear();
    Qt::MouseButtons held = c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(c.button);
    QMouseEvent e(c.type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), c.button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    EXPECT_EQ(dlg.pretranslated, std::vector<UINT>{c.message}) << std::hex << c.message;
    EXPECT_EQ(edit.seen, std::vector<UINT>{c.message}) << std::hex << c.message;
  }
  edit.UnsubclassWindow();
}

TEST_F(InputTest, WaitCursorComesBackWhileItsCountIsAboveZero) {
  auto shown = [] {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
  };
  BeginWaitCursor();
  EXPECT_EQ(shown(), Qt::WaitCursor);
  SetCursor(LoadStandardCursor(IDC_HAND));  // another cursor takes its place; the count stays
  EXPECT_EQ(shown(), Qt::PointingHandCursor);
  dlg.RestoreWaitCursor();
  EXPECT_EQ(shown(), Qt::WaitCursor);
  SetCursor(LoadStandardCursor(IDC_ARROW));
  EXPECT_EQ(shown(), Qt::ArrowCursor);
  dlg.BeginWaitCursor();  // nested: it shows again
  EXPECT_EQ(shown(), Qt::WaitCursor);
  EndWaitCursor();
  EXPECT_EQ(shown(), Qt::WaitCursor);
  SetCursor(LoadStandardCursor(IDC_HAND));
  dlg.EndWaitCursor();  // the last end: the normal cursor, whatever was set meanwhile
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // nothing left on Qt's stack
  RestoreWaitCursor();  // the count is 0: nothing to bring back
  EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(InputTest, DropTargetHooksGetTheDataAndDecideTheEffect) {
  CDataObject object;
  const UINT format = RegisterClipboardFormat("VRLM Grid Rows");
  const std::string rows("r1\0r2\xff", 6);
  object.SetData(format, "old");
  object.SetData(format, rows);
  object.SetData(CF_TEXT, std::string("text\0", 5));
  ASSERT_EQ(object.m_data.size(), 2u) << "one entry per format";
  std::string bytes;
  EXPECT_FALSE(object.GetData(RegisterClipboardFormat("VRLM Other"), bytes));
  ASSERT_TRUE(object.GetData(format, bytes));
  EXPECT_EQ(bytes, rows);

  // The data a drag carries is what the layer writes for the data object's formats.
  ASSERT_TRUE(OpenClipboard(&dlg));
  EmptyClipboard();
  for (const auto& d : object.m_data) SetClipboardData(d.first, d.second);
  CloseClipboard();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);

  RecordingTarget target;
  target.format = format;
  CWnd* edit = dlg.GetDlgItem(4003);
  ASSERT_TRUE(target.Register(edit));
  EXPECT_FALSE(target.Register(edit)) << "one window per target";
  QWidget* w = edit->GetWidget();
  EXPECT_TRUE(w->acceptDrops());

  QDragEnterEvent enter(QPoint(7, 3), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent move(QPoint(9, 4), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::MoveAction);
  // Qt proposes a copy; the drop carries the move the target chose.
  QDropEvent drop(QPointF(9, 4), Qt::CopyAction | Qt::MoveAction, mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::MoveAction);

  ASSERT_EQ(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[0].hook, "enter");
  EXPECT_EQ(target.calls[0].data, rows);
  EXPECT_EQ(target.calls[0].keyState, static_cast<DWORD>(MK_LBUTTON | MK_CONTROL));
  EXPECT_EQ(target.calls[0].point.x, 7);
  EXPECT_EQ(target.calls[1].hook, "over");
  EXPECT_EQ(target.calls[1].point.y, 4);
  EXPECT_EQ(target.calls[2].hook, "drop");
  EXPECT_EQ(target.calls[2].data, rows);
  EXPECT_EQ(target.calls[2].effect, DROPEFFECT_MOVE);

  // Refused: an enter (the moves still come, the target may want another point), a drop
  // there, a move the target does not want, a drop it does not take, a drag that leaves.
  target.calls.clear();
  target.enterAnswer = DROPEFFECT_NONE;
  target.overAnswer = DROPEFFECT_NONE;
  target.dropAnswer = FALSE;
  auto sendEnter = [&] {
    QDragEnterEvent e(QPoint(1, 1), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(e.dropAction(), Qt::IgnoreAction);
  };
  sendEnter();
  QDropEvent early(QPointF(1, 1), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &early);
  EXPECT_FALSE(early.isAccepted()) << "no effect chosen: no drop";
  sendEnter();
  QDragMoveEvent refused(QPoint(1, 1), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &refused);
  EXPECT_FALSE(refused.isAccepted());
  target.overAnswer = DROPEFFECT_COPY;
  QDragMoveEvent wanted(QPoint(2, 2), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &wanted);
  EXPECT_TRUE(wanted.isAccepted());
  QDropEvent notTaken(QPointF(2, 2), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &notTaken);
  EXPECT_FALSE(notTaken.isAccepted());
  sendEnter();
  QDragLeaveEvent leave;
  QApplication::sendEvent(w, &leave);
  std::vector<std::string> hooks;
  for (const auto& c : target.calls) hooks.push_back(c.hook);
  EXPECT_EQ(hooks, (std::vector<std::string>{"enter", "enter", "over", "over", "drop", "enter", "leave"}));
  EXPECT_EQ(target.calls[4].effect, DROPEFFECT_COPY);

  // A target may outlive its window.
  dlg.DestroyWindow();
  target.Revoke();
  EXPECT_EQ(target.m_wnd, nullptr);
}

}  // namespace
