// Controls send their originals' notifications and keep their originals' states: check boxes
// and radio groups, edits (characters dropped by WM_CHAR, length limits, EN_CHANGE), reflected
// notifications, owner-drawn buttons, list boxes, tabs, tree check boxes, 12-hour time pickers.
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"

namespace {

// Builds one dialog with several kinds of control from an in-memory resource script, drives it
// with simulated mouse and key input, and compares what the controls show with what they reported.
// The fixture gives each test a fresh dialog, which logs commands and notifications into one list
// that the tests count by code and id. The script is parsed into the shared application resources,
// so template 9200 stays there for the later tests. Where a test needs a control to act
// differently, it attaches its own control object to the existing one with SubclassDlgItem before
// sending input.
const char* const kControlsScript = R"(
9200 DIALOG 0, 0, 300, 200
STYLE WS_POPUP | WS_CAPTION
FONT 9, "Arial"
BEGIN
    AUTOCHECKBOX    "Auto", 2001, 5, 5, 60, 10
    CHECKBOX        "Manual", 2002, 70, 5, 60, 10
    AUTORADIOBUTTON "One", 2003, 5, 20, 40, 10, WS_GROUP
    AUTORADIOBUTTON "Two", 2004, 50, 20, 40, 10
    AUTORADIOBUTTON "Three", 2005, 95, 20, 40, 10
    EDITTEXT        2006, 5, 35, 100, 12, ES_AUTOHSCROLL | WS_GROUP
    LISTBOX         2007, 5, 50, 80, 60, LBS_NOTIFY | LBS_EXTENDEDSEL
    CONTROL         "", 2008, "SysTabControl32", WS_TABSTOP, 100, 50, 150, 60
    CONTROL         "", 2009, "SysTreeView32", TVS_CHECKBOXES | TVS_HASLINES, 5, 115, 120, 60
    CONTROL         "", 2010, "SysDateTimePick32", DTS_UPDOWN, 140, 115, 60, 12
    PUSHBUTTON      "Draw", 2011, 140, 135, 50, 14, BS_OWNERDRAW
END
)";

struct Note {
  UINT code;
  UINT id;
  int state;  // what the control showed when the note came
};

// Both overrides log first and then pass the event to CDialog with its result pointer, so the
// logging leaves the normal handling as it is.
class NotingDialog : public CDialog {
 public:
  NotingDialog() : CDialog(9200) {}
  std::vector<Note> notes;
  // Commands that reach the dialog's own handling (after reflection to the control).
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override {
    // Update requests ask for a state and report no event, so they stay out of the log. The 0 is a
    // filler; no control is read for a command.
    if (code != CN_UPDATE_COMMAND_UI) notes.push_back({code, id, 0});
    return CDialog::OnCmdMsg(id, code, extra, result);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // The root's check is read as the notification arrives, before the base class handles it, so a
    // test can tell which came first, the notification or the flip. -1 stands for notes from other
    // controls and for a tree without a root.
    int state = -1;
    if (hdr->idFrom == 2009) {
      auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(2009));
      state = tree && tree->GetRootItem() ? tree->GetCheck(tree->GetRootItem()) : -1;
    }
    notes.push_back({hdr->code, static_cast<UINT>(hdr->idFrom), state});
    return CDialog::OnNotify(wParam, lParam, result);
  }
  // Code and id must both match, so clicks on 2001 and 2002 count apart. The log grows until a
  // test clears it.
  int Count(UINT code, UINT id) const {
    int n = 0;
    for (const auto& note : notes) n += (note.code == code && note.id == id) ? 1 : 0;
    return n;
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    // A repeated run of the suite in one process finds the template already there and does not
    // parse it again.
    if (!AppResources().FindDialog(9200)) {
      ASSERT_TRUE(AppResources().ParseText(kControlsScript, "controls.rc", "."));
    }
  }
  void SetUp() override {
    // A failure here keeps the test body from running, but TearDown still runs.
    ASSERT_TRUE(dlg.Create(9200, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
  }
  // Runs after the test body, so control objects local to a test are gone by then. The last test
  // destroys the window itself, which makes this a second call.
  void TearDown() override { dlg.DestroyWindow(); }
  // The id must be in the template and the dialog must still have its window, since the item is
  // used unchecked.
  QWidget* W(int id) { return dlg.GetDlgItem(id)->GetWidget(); }
  NotingDialog dlg;
};

TEST_F(ControlsTest, CheckBoxesAndRadioGroupsKeepTheOriginalsStates) {
  QTest::mouseClick(W(2001), Qt::LeftButton);
  EXPECT_EQ(dlg.IsDlgButtonChecked(2001), BST_CHECKED);
  // 2002 is a CHECKBOX without the AUTO prefix: the click is reported like that of 2001, but the
  // state stays as it was.
  QTest::mouseClick(W(2002), Qt::LeftButton);
  EXPECT_EQ(dlg.IsDlgButtonChecked(2002), BST_UNCHECKED) << "a plain check box waits for its owner";
  EXPECT_EQ(dlg.Count(BN_CLICKED, 2001), 1);
  EXPECT_EQ(dlg.Count(BN_CLICKED, 2002), 1);

  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 0) << "a group may start with none checked";
  QTest::mouseClick(W(2004), Qt::LeftButton);
  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 2004);
  QTest::mouseClick(W(2005), Qt::LeftButton);
  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 2005);
  EXPECT_EQ(dlg.IsDlgButtonChecked(2004), BST_UNCHECKED);
  // Checks 2003 and clears the rest of the range. CheckDlgButton below changes 2003 alone, which
  // brings the group back to none checked.
  dlg.CheckRadioButton(2003, 2005, 2003);
  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 2003);
  dlg.CheckDlgButton(2003, BST_UNCHECKED);
  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 0);

  // Data exchange of the group: the index of the checked one, -1 for none.
  CDataExchange save(&dlg, TRUE);
  // 5 is no index of this group of three, so a -1 afterwards shows that DDX_Radio wrote the
  // variable.
  int radio = 5;
  DDX_Radio(&save, 2003, radio);
  EXPECT_EQ(radio, -1);
  CDataExchange load(&dlg, FALSE);
  // The index counts from the group's first button: 2003 is 0, so 1 checks 2004.
  radio = 1;
  DDX_Radio(&load, 2003, radio);
  EXPECT_EQ(dlg.GetCheckedRadioButton(2003, 2005), 2004);
}

// Drops every typed character that is not a digit, the way the console's masked edit does.
class DigitsEdit : public CEdit {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CHAR) {
      // Noted before the filter, so chars also holds what is dropped: typing "a1b2" leaves "12" in
      // the edit. Returning 0 without calling CEdit is what drops a character; backspace also
      // comes as WM_CHAR and has to pass.
      chars.push_back(static_cast<char>(wParam));
      if (wParam != VK_BACK && (wParam < '0' || wParam > '9')) return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
  }
  std::string chars;
};

TEST_F(ControlsTest, EditsTakeCharactersThroughWmCharAndTellTheirChanges) {
  DigitsEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(2006, &dlg));
  edit.SetFocus();
  QTest::keyClicks(edit.GetWidget(), "a1b2");
  EXPECT_EQ(edit.GetWindowTextString(), "12");
  EXPECT_EQ(edit.chars, "a1b2");
  QTest::keyClick(edit.GetWidget(), Qt::Key_Backspace);
  EXPECT_EQ(edit.GetWindowTextString(), "1");
  QTest::keyClick(edit.GetWidget(), Qt::Key_Tab);
  EXPECT_EQ(edit.chars, std::string("a1b2\b")) << "Tab moves the focus; no WM_CHAR";

  // The two digits and the backspace make at least three changes. The count is kept as a baseline
  // for SetWindowText.
  int changes = dlg.Count(EN_CHANGE, 2006);
  EXPECT_GE(changes, 3);
  edit.SetWindowText("99");
  EXPECT_EQ(dlg.Count(EN_CHANGE, 2006), changes + 1) << "SetWindowText tells the change too";
  EXPECT_GE(dlg.Count(EN_UPDATE, 2006), dlg.Count(EN_CHANGE, 2006));

  // The limit is on the whole text, so the edit is emptied first; of the five digits typed, three
  // fit.
  edit.SetWindowText("");
  edit.LimitText(3);
  edit.SetFocus();
  QTest::keyClicks(edit.GetWidget(), "12345");
  EXPECT_EQ(edit.GetWindowTextString(), "123");
  // The end is exclusive: 1 to 2 selects just the second character.
  edit.SetSel(1, 2);
  int start = 0;
  int end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  edit.SetSel(-1, 3);  // no selection, the caret at 3
  edit.GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
}

// A button that hears its own click and lets the parent hear it too, and one that keeps it.
class SharingButton : public CButton {
 public:
  int clicks = 0;
  // FALSE means the notification is not used up, so it goes on to the parent after the button has
  // counted it.
  BOOL OnClicked() {
    ++clicks;
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SharingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &SharingButton::OnClicked)
END_MESSAGE_MAP()

class KeepingButton : public CButton {
 public:
  int clicks = 0;
  int draws = 0;
  void OnClicked() { ++clicks; }
  // Filling the whole item rectangle with one colour lets the test judge the drawing by a single
  // pixel.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++draws;
    dis->pDC->FillSolidRect(&dis->rcItem, RGB(0, 128, 0));
  }
  DECLARE_MESSAGE_MAP()
};
// The plain reflect macro takes a void handler and treats the notification as handled, so the
// parent does not get it.
BEGIN_MESSAGE_MAP(KeepingButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &KeepingButton::OnClicked)
END_MESSAGE_MAP()

TEST_F(ControlsTest, ReflectedNotificationsAndOwnerDrawnButtons) {
  SharingButton sharing;
  ASSERT_TRUE(sharing.SubclassDlgItem(2001, &dlg));
  QTest::mouseClick(sharing.GetWidget(), Qt::LeftButton);
  EXPECT_EQ(sharing.clicks, 1);
  EXPECT_EQ(dlg.Count(BN_CLICKED, 2001), 1);

  KeepingButton keeping;
  ASSERT_TRUE(keeping.SubclassDlgItem(2011, &dlg));
  QTest::mouseClick(keeping.GetWidget(), Qt::LeftButton);
  EXPECT_EQ(keeping.clicks, 1);
  EXPECT_EQ(dlg.Count(BN_CLICKED, 2011), 0) << "a reflected notification the control keeps";
  // grab() renders the widget at once, so DrawItem runs without waiting for a paint event.
  QImage picture = keeping.GetWidget()->grab().toImage();
  EXPECT_GE(keeping.draws, 1);
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(0, 128, 0));
}

TEST_F(ControlsTest, ListTabsTreeAndTimePicker) {
  auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(2007));
  ASSERT_NE(list, nullptr);
  for (const char* s : {"alpha", "beta", "gamma"}) list->AddString(s);
  EXPECT_EQ(list->GetSelCount(), 0);
  // The extended selection style lets both calls add up: GetSelItems fills in 0 and 2 and returns
  // 2.
  list->SetSel(0);
  list->SetSel(2);
  EXPECT_EQ(list->GetSelCount(), 2);
  int items[3] = {};
  ASSERT_EQ(list->GetSelItems(3, items), 2);
  EXPECT_EQ(items[1], 2);
  EXPECT_EQ(dlg.Count(LBN_SELCHANGE, 2007), 0) << "programmatic selection tells nothing";
  auto* lw = qobject_cast<QListWidget*>(list->GetWidget());
  // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
  // list widget.
  QTest::mouseClick(lw->viewport(), Qt::LeftButton, Qt::NoModifier, lw->visualItemRect(lw->item(1)).center());
  EXPECT_GE(dlg.Count(LBN_SELCHANGE, 2007), 1);

  auto* tabs = dynamic_cast<CTabCtrl*>(dlg.GetDlgItem(2008));
  ASSERT_NE(tabs, nullptr);
  tabs->InsertItem(0, "Screens");
  tabs->InsertItem(1, "Menus");
  EXPECT_EQ(tabs->GetCurSel(), 0);
  // Leaves tab 0 so that the click on it below is a real change, and shows that a change made by
  // code is not reported.
  tabs->SetCurSel(1);
  EXPECT_EQ(dlg.Count(TCN_SELCHANGE, 2008), 0);
  QTabBar* bar = tabs->GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(dlg.Count(TCN_SELCHANGING, 2008), 1);
  EXPECT_EQ(dlg.Count(TCN_SELCHANGE, 2008), 1);

  auto* tree = dynamic_cast<CTreeCtrl*>(dlg.GetDlgItem(2009));
  ASSERT_NE(tree, nullptr);
  HTREEITEM root = tree->InsertItem("System");
  HTREEITEM child = tree->InsertItem("Date", root);
  tree->Expand(root, TVE_EXPAND);
  EXPECT_EQ(tree->GetChildItem(root), child);
  EXPECT_EQ(tree->GetParentItem(child), root);
  EXPECT_FALSE(tree->GetCheck(root));
  auto* tw = qobject_cast<QTreeWidget*>(tree->GetWidget());
  QRect rootRect = tw->visualItemRect(tw->topLevelItem(0));
  // 8 pixels in from the item's left edge lies on the check box, not the label. The point is in
  // viewport coordinates, while HitTest takes those of the tree widget, hence the mapping below.
  QPoint box(rootRect.left() + 8, rootRect.center().y());
  UINT where = 0;
  QPoint inTree = tw->viewport()->mapTo(tw, box);
  EXPECT_EQ(tree->HitTest(POINT{inTree.x(), inTree.y()}, &where), root);
  EXPECT_EQ(where, TVHT_ONITEMSTATEICON);
  QTest::mouseClick(tw->viewport(), Qt::LeftButton, Qt::NoModifier, box);
  ASSERT_GE(dlg.Count(NM_CLICK, 2009), 1);
  for (const auto& n : dlg.notes) {
    if (n.code == NM_CLICK && n.id == 2009) {
      EXPECT_EQ(n.state, FALSE) << "NM_CLICK comes before the box flips";
      break;
    }
  }
  EXPECT_TRUE(tree->GetCheck(root));

  auto* time = dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(2010));
  ASSERT_NE(time, nullptr);
  // A bare hh in a Qt format is the 24-hour clock; here it must show 12 hours. 14:05 reads 02:05,
  // yet GetTime still gives 14.
  ASSERT_TRUE(time->SetFormat("hh:mm"));
  SYSTEMTIME st;
  st.wYear = 2024;
  st.wMonth = 3;
  st.wDay = 9;
  st.wHour = 14;
  st.wMinute = 5;
  ASSERT_TRUE(time->SetTime(&st));
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(time->GetWidget())->text(), QStringLiteral("02:05"));
  // st is given no weekday, so the 6 read back has to come from the date; Sunday counts as 0.
  SYSTEMTIME back;
  ASSERT_EQ(time->GetTime(&back), GDT_VALID);
  EXPECT_EQ(back.wHour, 14);
  EXPECT_EQ(back.wMinute, 5);
  EXPECT_EQ(back.wDayOfWeek, 6);  // a Saturday
  // Midnight is the edge case of the 12-hour clock: hour 0 shows as 12 and must read back as 0,
  // not 12.
  st.wHour = 0;
  st.wMinute = 30;
  time->SetTime(&st);
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(time->GetWidget())->text(), QStringLiteral("12:30"));
  time->GetTime(&back);
  EXPECT_EQ(back.wHour, 0);
}

}  // namespace

// A destroyed dialog's widgets are deleted later than its controls: a click that reaches one
// meanwhile (a queued event, a test's click) tells no one and touches no deleted control.
TEST_F(ControlsTest, AControlsWidgetLeftAfterItsDialogIsDestroyedTellsNothing) {
  // Fetched while the dialog still has its items. A QPointer turns null when its widget is
  // deleted, which the last check relies on.
  QPointer<QWidget> button = W(2011);
  QPointer<QWidget> check = W(2001);
  dlg.DestroyWindow();
  // Drops what was logged up to and during the destruction, so that only the late clicks could
  // fill the list.
  dlg.notes.clear();
  ASSERT_FALSE(button.isNull()) << "deleted later, not at once";
  for (QWidget* w : {button.data(), check.data()}) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
  }
  EXPECT_TRUE(dlg.notes.empty());
  QApplication::processEvents();
  // processEvents alone does not carry out deferred deletions outside an event loop, so they are
  // sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(button.isNull());
}
