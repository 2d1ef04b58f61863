// Dialogs from resource scripts on the offscreen platform: geometry in dialog units, button
// notifications, PreTranslateMessage and the dialog keyboard, the modal loop with timers and
// messages from a worker thread, combo boxes without selection and 8-bit texts.
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/codepage/CodePage.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/platform/ui/UiTestMain.h"

namespace {

// Creates dialogs from resource templates, feeds them synthetic keys, clicks and messages, and
// checks geometry, routing, results and texts through both the dialog layer and the Qt widgets
// beneath it. Templates 9001 and 9002 come from one script parsed into the shared application
// resources, and each test makes its own dialogs from them. Small dialog subclasses log what
// reaches them or end their own modal loop. Work that must happen after initialisation is posted
// from OnInitDialog and done in WindowProc. Modeless dialogs are destroyed by the test that made
// them.
const char* const kTestScript = R"(
9001 DIALOG 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Test"
FONT 9, "Arial"
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 10, 80, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 70, 80, 50, 14
    PUSHBUTTON      "Press", 1001, 130, 80, 50, 14
    EDITTEXT        1002, 10, 10, 100, 12
    COMBOBOX        1003, 10, 30, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL
END

9002 DIALOG 0, 0, 100, 40
STYLE WS_CHILD | DS_CONTROL
FONT 9, "Arial"
BEGIN
    EDITTEXT        1101, 5, 5, 80, 12
    EDITTEXT        1102, 5, 20, 80, 12
END
)";

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    // Looking up 9001 is enough, since 9002 is added by the same parse.
    if (!AppResources().FindDialog(9001)) {
      ASSERT_TRUE(AppResources().ParseText(kTestScript, "test.rc", "."));
    }
  }
};

// Records what reaches it and lets a test swallow Enter in PreTranslateMessage.
class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(9001) {}
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HWND hwnd;
  };
  std::vector<Seen> preTranslated;
  std::vector<Seen> commands;
  bool eatEnter = false;
  int okCount = 0;

  BOOL PreTranslateMessage(MSG* msg) override {
    // Logged before the decision below, so a swallowed Enter is in the list as well. Returning
    // TRUE ends the message's way: neither the dialog keyboard nor the control gets it.
    if (msg->message == WM_KEYDOWN) preTranslated.push_back({msg->message, msg->wParam, msg->lParam, msg->hwnd});
    if (eatEnter && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // wParam holds the control's id in the low word and the notification code in the high word;
    // lParam holds the control's handle. The entry is made before the base class acts on the
    // command, so it precedes the OnOK count.
    commands.push_back({WM_COMMAND, wParam, lParam, 0});
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override { ++okCount; }  // stays open
};

// An edit that notes the key messages it is given.
class KeyEdit : public CEdit {
 public:
  std::vector<WPARAM> keys;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The key is noted and still passed on, so the edit goes on to produce its text.
    if (message == WM_KEYDOWN) keys.push_back(wParam);
    return CEdit::WindowProc(message, wParam, lParam);
  }
};

TEST_F(DialogTest, ControlsStandWhereTheScriptPutsThemInDialogUnitsOfTheTemplateFont) {
  // Template 141 is not in kTestScript, so it has to be in the application resources already.
  const DialogTemplate* tpl = AppResources().FindDialog(141);
  ASSERT_NE(tpl, nullptr);
  // The original's rule, worked out here on its own: Arial 9 points at 96 dpi is 12 pixels of
  // Liberation Sans; base x = (the whole-pixel widths of A..Z a..z added + 26) / 52, base y =
  // the font's height.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  QFontMetrics fm(font);
  int letters = 0;
  // Adding 32 turns an ASCII capital into its small letter, so one loop covers all 52 letters.
  for (char c = 'A'; c <= 'Z'; ++c) letters += fm.horizontalAdvance(QChar(c)) + fm.horizontalAdvance(QChar(c + 32));
  // Adding 26, half of 52, rounds to the nearest whole pixel: a sum of 345 gives 371 / 52 = 7,
  // while 337 gives 363 / 52 = 6.
  int baseX = (letters + 26) / 52;
  int baseY = fm.ascent() + fm.descent();
  SIZE layer = GetDialogBaseUnits("Arial", 9);
  EXPECT_EQ(layer.cx, baseX);
  EXPECT_EQ(layer.cy, baseY);
  // The two calculations could agree on the metrics of a wrong font; these bounds catch that.
  EXPECT_GE(baseX, 6);
  EXPECT_LE(baseX, 8);
  EXPECT_GE(baseY, 13);
  EXPECT_LE(baseY, 16);

  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "Host", "host", WS_POPUP, RECT{0, 0, 600, 400}, nullptr, 0));
  CDialog page;
  ASSERT_TRUE(page.Create(141, &host));
  page.ShowWindow(SW_SHOW);
  host.ShowWindow(SW_SHOW);
  QApplication::processEvents();

  // A horizontal unit is a quarter of base x, a vertical one an eighth of base y. With base x 7,
  // 264 units are 462 pixels, and 5 units are 8.75, rounded to 9 where integer division would give
  // 8.
  auto px = [](int du, int base, int div) { return static_cast<int>(std::lround(du * static_cast<double>(base) / div)); };
  RECT pageRect;
  page.GetWindowRect(&pageRect);
  EXPECT_EQ(pageRect.right - pageRect.left, px(264, baseX, 4));
  EXPECT_EQ(pageRect.bottom - pageRect.top, px(143, baseY, 8));
  // Positions are taken relative to the page, so its place on the screen does not matter. Width
  // and height are rounded on their own, not as the difference of two rounded edges: with base x
  // 7, x = 2 and cx = 2 give left 4 and width 4, while the edges 4 and 7 would give 3.
  for (const DialogControl& c : tpl->controls) {
    SCOPED_TRACE(c.id);
    CWnd* item = page.GetDlgItem(c.id);
    ASSERT_NE(item, nullptr);
    RECT r;
    item->GetWindowRect(&r);
    EXPECT_EQ(r.left - pageRect.left, px(c.x, baseX, 4));
    EXPECT_EQ(r.top - pageRect.top, px(c.y, baseY, 8));
    EXPECT_EQ(r.right - r.left, px(c.cx, baseX, 4));
    EXPECT_EQ(r.bottom - r.top, px(c.cy, baseY, 8));
    // QFontInfo tells which font is really in use, so a silent substitution would show up here.
    EXPECT_EQ(QFontInfo(item->GetWidget()->font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(item->GetWidget()->font()).pixelSize(), 12);
  }
  page.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(DialogTest, TabWalksIntoAControlParentInItsPlace) {
  CDialog dlg(9001);
  ASSERT_TRUE(dlg.Create(9001, nullptr));
  CDialog page(9002);
  ASSERT_TRUE(page.Create(9002, &dlg));
  // The extended style makes the Tab walk go into the page and visit its edits instead of treating
  // the page as one stop.
  page.ModifyStyle(0, WS_TABSTOP);
  page.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  // Made last, the page is put right after the edit 1002.
  page.SetWindowPos(dlg.GetDlgItem(1002), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  dlg.ShowWindow(SW_SHOW);
  page.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  std::vector<CWnd*> expected = {dlg.GetDlgItem(IDOK), dlg.GetDlgItem(IDCANCEL), dlg.GetDlgItem(1001),
                                 dlg.GetDlgItem(1002), page.GetDlgItem(1101), page.GetDlgItem(1102),
                                 dlg.GetDlgItem(1003)};
  // The dialog keyboard's walk, both ways round.
  std::vector<CWnd*> walked;
  CWnd* at = expected.front();
  // The step is taken after each entry, so once all seven are noted, at must be back on the first
  // control; the check below thus covers the wrap.
  for (size_t i = 0; i < expected.size(); ++i, at = dlg.GetNextDlgTabItem(at)) walked.push_back(at);
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(at, expected.front());
  // TRUE walks backwards: from the page's first edit the walk leaves the page and lands on the
  // control before it in the parent.
  EXPECT_EQ(dlg.GetNextDlgTabItem(page.GetDlgItem(1101), TRUE), dlg.GetDlgItem(1002));
  // Qt's focus chain, which the Tab key follows, runs the same way.
  std::vector<QWidget*> chain;
  // The focus chain is a ring that also holds widgets outside the expected list, such as the
  // windows themselves, and those are skipped. The break after one full round keeps the loop from
  // running forever when an expected widget is missing; the size check then fails.
  for (QWidget* w = expected.front()->GetWidget(); chain.size() < expected.size(); w = w->nextInFocusChain()) {
    for (CWnd* c : expected) {
      if (c->GetWidget() == w) chain.push_back(w);
    }
    if (w->nextInFocusChain() == expected.front()->GetWidget()) break;
  }
  ASSERT_EQ(chain.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(chain[i], expected[i]->GetWidget()) << i;
  page.DestroyWindow();
  dlg.DestroyWindow();
}

TEST_F(DialogTest, ClickingAButtonSendsItsIdAndBnClickedToTheOwner) {
  RecordingDialog dlg;
  ASSERT_TRUE(dlg.Create(9001, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CWnd* button = dlg.GetDlgItem(1001);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
  ASSERT_EQ(dlg.commands.size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(dlg.commands[0].wParam)), 1001);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(dlg.commands[0].wParam)), BN_CLICKED);
  // lParam carries the handle of the button that sent the command.
  EXPECT_EQ(static_cast<HWND>(dlg.commands[0].lParam), button->m_hWnd);
  // A disabled button sends nothing.
  button->EnableWindow(FALSE);
  QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(dlg.commands.size(), 1u);
  dlg.DestroyWindow();
}

TEST_F(DialogTest, PreTranslateMessageSeesEnterBeforeTheControlAndTheDialogKeyboard) {
  RecordingDialog dlg;
  ASSERT_TRUE(dlg.Create(9001, nullptr));
  dlg.ShowWindow(SW_SHOW);
  KeyEdit edit;
  // From here on the messages of control 1002 pass through KeyEdit, so keys shows what gets as far
  // as the edit.
  ASSERT_TRUE(edit.SubclassDlgItem(1002, &dlg));
  edit.SetFocus();

  dlg.eatEnter = true;
  QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
  ASSERT_FALSE(dlg.preTranslated.empty());
  EXPECT_EQ(dlg.preTranslated[0].wParam, VK_RETURN);
  // The dialog sees the message while it is still addressed to the edit, which has the focus.
  EXPECT_EQ(dlg.preTranslated[0].hwnd, edit.m_hWnd);
  EXPECT_TRUE(edit.keys.empty()) << "a swallowed key never reaches the control";
  EXPECT_EQ(dlg.okCount, 0);

  // Not swallowed: the dialog keyboard turns Enter into the default button's command.
  dlg.eatEnter = false;
  // Emptied so that the single command expected below can only come from this Enter.
  dlg.commands.clear();
  QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
  EXPECT_EQ(dlg.okCount, 1);
  ASSERT_EQ(dlg.commands.size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(dlg.commands[0].wParam)), IDOK);
  // Other keys reach the edit, first as WM_KEYDOWN, then as text.
  QTest::keyClick(edit.GetWidget(), Qt::Key_A);
  // One entry, although Enter was pressed twice before: the first was swallowed and the second
  // became a command. The key message carries the capital 'A', while the text typed without Shift
  // is "a".
  ASSERT_EQ(edit.keys.size(), 1u);
  EXPECT_EQ(edit.keys[0], static_cast<WPARAM>('A'));
  EXPECT_EQ(edit.GetWindowTextString(), "a");
  dlg.DestroyWindow();
}

// Runs a nested modal loop until it has seen timer ticks, a post and a send from a worker.
class LoopDialog : public CDialog {
 public:
  LoopDialog() : CDialog(9001) {}
  // The dialog's own thread changes ticks, posted and sendDone as messages are dispatched. The
  // worker writes only answer, which the test reads after joining it.
  int ticks = 0;
  bool posted = false;
  bool sendDone = false;
  LRESULT answer = 0;
  std::thread worker;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(1, 5);
    SetTimer(2, 20000);  // a guard so that a fault ends the loop instead of hanging the test
    // The worker gets a copy of the handle, so it does not have to read the member, which is 0
    // again once the window is gone.
    HWND h = m_hWnd;
    worker = std::thread([this, h] {
      ::PostMessage(h, WM_USER + 1, 7, 0);
      // Blocks the worker until the dialog's thread has answered. The post after it is therefore
      // made only when answer is set, so sendDone stands for a completed send.
      answer = ::SendMessage(h, WM_USER + 2, 0, 0);
      ::PostMessage(h, WM_USER + 3, 0, 0);
    });
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIMER:
        if (wParam == 1) ++ticks;
        // -2 is not the IDOK the test expects, so a run ended by the guard timer fails.
        if (wParam == 2) EndDialog(-2);
        Check();
        return 0;
      case WM_USER + 1:
        // Checks that the 7 given to the post arrives with it.
        posted = wParam == 7;
        Check();
        return 0;
      case WM_USER + 2:
        return 42;
      case WM_USER + 3:
        sendDone = true;
        Check();
        return 0;
      default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
  }
  // Called after each event because their order is not fixed: whichever completes the set of three
  // ticks, the post and the send ends the loop.
  void Check() {
    if (ticks >= 3 && posted && sendDone) EndDialog(IDOK);
  }
};

TEST_F(DialogTest, ModalLoopKeepsTimersPostsAndSendsFromAWorkerRunning) {
  for (bool invisible : {false, true}) {
    SCOPED_TRACE(invisible ? "never shown" : "shown");
    LoopDialog dlg;
    // Set before DoModal, since the whole modal run has to work without the window ever being
    // shown.
    dlg.SetInvisible(invisible);
    INT_PTR result = dlg.DoModal();
    // Joined before answer is read and before dlg goes out of scope, as destroying a joinable
    // std::thread terminates the program. The thread is not joinable if OnInitDialog never ran.
    if (dlg.worker.joinable()) dlg.worker.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_GE(dlg.ticks, 3);
    EXPECT_TRUE(dlg.posted);
    EXPECT_EQ(dlg.answer, 42);
    EXPECT_EQ(dlg.m_hWnd, 0u) << "the window is gone after DoModal";
  }
}

TEST_F(DialogTest, EndDialogResultsAndEscape) {
  // Esc ends a modal dialog with IDCANCEL; a custom result comes back as given.
  struct EscDialog : CDialog {
    EscDialog() : CDialog(9001) {}
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      // Posted so that Escape is pressed from a dispatched message and not while the dialog is
      // still initialising.
      PostMessage(WM_USER + 5);
      return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_USER + 5) {
        CWnd* edit = GetDlgItem(1002);
        edit->SetFocus();
        // The key goes to the focused edit, not to the dialog, so the dialog keyboard has to pick
        // it up from there.
        QTest::keyClick(edit->GetWidget(), Qt::Key_Escape);
        return 0;
      }
      return CDialog::WindowProc(message, wParam, lParam);
    }
  } esc;
  EXPECT_EQ(esc.DoModal(), IDCANCEL);

  struct CustomDialog : CDialog {
    CustomDialog() : CDialog(9001) {}
    BOOL OnInitDialog() override {
      // Ends the dialog while it is still initialising; DoModal must return this result all the
      // same.
      EndDialog(300);
      return TRUE;
    }
  } custom;
  EXPECT_EQ(custom.DoModal(), 300);

  // No template has this number, and -1 tells that no dialog was run.
  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, ADialogTakesTheSizeAndPlaceItIsGivenAndShowsThere) {
  // Looked at while it initialises (centred, or moved and grown there as the coded message box
  // does), then once shown.
  struct PlacedDialog : CDialog {
    PlacedDialog() : CDialog(9001) {}
    bool grow = false;
    // In order of filling: the place after the base class has initialised, the place after the
    // optional move, and the window and client rectangles once the posted message arrives.
    RECT template_{}, given{}, shown{}, client{};
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      GetWindowRect(&template_);
      if (grow) {
        // The last two arguments are width and height, not edges: the dialog moves 7 right and 5
        // down and becomes 40 wider and 30 taller.
        MoveWindow(template_.left + 7, template_.top + 5, template_.right - template_.left + 40,
                   template_.bottom - template_.top + 30);
      }
      GetWindowRect(&given);
      PostMessage(WM_USER + 6);
      return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_USER + 6) {
        GetWindowRect(&shown);
        GetClientRect(&client);
        EndDialog(IDOK);
        return 0;
      }
      return CDialog::WindowProc(message, wParam, lParam);
    }
  };
  for (bool grow : {false, true}) {
    SCOPED_TRACE(grow ? "grown" : "centred");
    PlacedDialog dlg;
    dlg.grow = grow;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const RECT& t = dlg.template_;
    // All zero for the centred case, so the same checks serve both runs.
    const int dx = grow ? 7 : 0, dy = grow ? 5 : 0, dw = grow ? 40 : 0, dh = grow ? 30 : 0;
    EXPECT_EQ(dlg.given.left, t.left + dx);
    EXPECT_EQ(dlg.given.top, t.top + dy);
    EXPECT_EQ(dlg.given.right - dlg.given.left, t.right - t.left + dw);
    EXPECT_EQ(dlg.given.bottom - dlg.given.top, t.bottom - t.top + dh);
    EXPECT_EQ(dlg.shown.left, dlg.given.left);
    EXPECT_EQ(dlg.shown.top, dlg.given.top);
    EXPECT_EQ(dlg.shown.right, dlg.given.right);
    EXPECT_EQ(dlg.shown.bottom, dlg.given.bottom);
    // The client area is as large as the window rectangle: unlike on Windows, the rectangle does
    // not count the caption and frame.
    EXPECT_EQ(dlg.client.right, t.right - t.left + dw);
    EXPECT_EQ(dlg.client.bottom, t.bottom - t.top + dh);
  }

  // SetWindowPos shrinks a shown modeless dialog; the user still cannot resize it.
  CDialog modeless(9001);
  ASSERT_TRUE(modeless.Create(9001, nullptr));
  modeless.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  RECT before, after, client;
  modeless.GetWindowRect(&before);
  // SWP_NOMOVE makes the two zeros meaningless and SWP_NOZORDER does the same for the null window,
  // so only the size changes.
  ASSERT_TRUE(modeless.SetWindowPos(nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER));
  QApplication::processEvents();
  modeless.GetWindowRect(&after);
  modeless.GetClientRect(&client);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, 150);
  EXPECT_EQ(after.bottom - after.top, 90);
  EXPECT_EQ(client.right, 150);
  EXPECT_EQ(client.bottom, 90);
  // Equal minimum and maximum sizes are how a Qt widget is fixed. They have to follow each
  // SetWindowPos, as the old limits would keep the widget from shrinking.
  EXPECT_EQ(modeless.GetWidget()->minimumSize(), modeless.GetWidget()->maximumSize());
  modeless.DestroyWindow();
}

TEST_F(DialogTest, ComboBoxWithoutSelectionReportsMinusOne) {
  CDialog dlg(9001);
  ASSERT_TRUE(dlg.Create(9001, nullptr));
  auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1003));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  // A bare QComboBox makes the first item added to it current; the control must not show that.
  combo->AddString("Day");
  combo->AddString("Night");
  combo->AddString("Holiday");
  EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "adding items selects nothing";
  EXPECT_EQ(combo->SetCurSel(1), 1);
  EXPECT_EQ(combo->GetCurSel(), 1);
  std::string text;
  combo->GetLBText(1, text);
  EXPECT_EQ(text, "Night");
  // CB_ERR is the normal return value here: -1 clears the selection, and there is no index to
  // report.
  EXPECT_EQ(combo->SetCurSel(-1), CB_ERR);
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  EXPECT_EQ(combo->SendMessage(CB_GETCURSEL), CB_ERR);
  // With three items the valid indexes are 0 to 2.
  EXPECT_EQ(combo->SetCurSel(7), CB_ERR);
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  // Gives ResetContent a selection to clear.
  combo->SetCurSel(2);
  combo->ResetContent();
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  EXPECT_EQ(combo->GetCount(), 0);
  dlg.DestroyWindow();
}

TEST_F(DialogTest, TextsInCodePage1251ShowAsCyrillicAndReadBackAsTheSameBytes) {
  // The code page holds for the whole process, which is why the test ends by setting 1252.
  ASSERT_TRUE(SetProcessCodePage(1251));
  CDialog dlg(9001);
  ASSERT_TRUE(dlg.Create(9001, nullptr));
  // One byte for each character, 10 in all, where the same text in UTF-8 takes 19. Comparing with
  // these bytes shows that no UTF-8 leaks out.
  const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0";  // "Привет мир" in 1251
  const QString shown = QString::fromUtf8("Привет мир");
  CWnd* edit = dlg.GetDlgItem(1002);
  edit->SetWindowText(bytes.c_str());
  EXPECT_EQ(qobject_cast<QLineEdit*>(edit->GetWidget())->text(), shown);
  EXPECT_EQ(edit->GetWindowTextString(), bytes);
  dlg.SetDlgItemText(1001, bytes.c_str());
  EXPECT_EQ(qobject_cast<QPushButton*>(dlg.GetDlgItem(1001)->GetWidget())->text(), shown);
  std::string back;
  dlg.GetDlgItemText(1001, back);
  EXPECT_EQ(back, bytes);
  // Typed text comes back in the code page too.
  qobject_cast<QLineEdit*>(edit->GetWidget())->setText(QString::fromUtf8("Ж"));
  // The text was set on the Qt widget directly, past the dialog layer, so the conversion has to
  // happen on reading: U+0416 is the single byte C6 in 1251.
  EXPECT_EQ(edit->GetWindowTextString(), "\xC6");
  dlg.DestroyWindow();
  SetProcessCodePage(1252);
}

}  // namespace
