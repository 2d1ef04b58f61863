// The life of a settings screen on the framework, offscreen, with the test screen (declarations
// only) against the fake host: open by id, load, edit, Apply, OK, Cancel with each answer, the
// close box, a second open, QUERYCHANGED and COMMIT answers, load failures, a language change,
// stored column widths, notices to the side bar and tab strip, item changes by value.
#include "tests/console/shell/FrameworkTestSupport.h"

#include <cstring>

#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "platform/ui/Controls.h"

using namespace fwtest;

namespace {

// Runs settings screens through the window and screen managers, with FakeScreenHost as the data
// manager and sent messages as the user. A test opens a screen through the fixture, edits controls
// or sends a message, and then judges the result by the controls, the item buffer and what the
// host recorded: stored bytes, call counts, notices and errors. Part of the work is posted or
// waits for the close timer, so tests call Pump or WaitFor before they look. ScreenLife mostly
// follows a single screen, while ScreenManagerLife binds two more ids to the same view class to
// have several open at once. Results such as readResult have to be set before the step that is to
// meet them.
class ScreenLife : public ScreenFixture {
 protected:
  CGridCtrlEx* Grid(CViewTestScreen* v, int id) { return v ? v->GetGrid(id) : nullptr; }
  // Waits for both signs of the end, the window manager's entry and the frame, because OK and
  // Cancel close through a timer and not within the message.
  bool Closed() { return WaitFor([&] { return host_->windows.FindScreen(kTestScreenId) == 0 && OpenFrames() == 0; }); }
  LRESULT Query(CViewTestScreen* v) { return v->SendMessage(WM_SCREEN_QUERYCHANGED); }
  // Rows count from 0 here but from 1 in the grid, so row 1 is grid row 2. The length is bounded
  // to 8 because a code of full width has no terminator.
  std::string StoredCode(DWORD item, int row) {
    const BYTE* p = host_->store[item].data() + 16 * row;
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 8));
  }
};

TEST_F(ScreenLife, OpensByIdShowsItsItemsAndASecondOpenOnlyActivates) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(OpenFrames(), 1);
  // Compares the whole list, so an extra notice would fail as well.
  EXPECT_EQ(host_->notices, (std::vector<std::string>{"open 108"}));
  EXPECT_EQ(host_->menuRebuilds, 1) << "the first screen rebuilds the menu bar";
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());

  CFrameWnd* frame = v->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->GetWindowTextString().find(app_.GetTextTable().GetText(10529)), std::string::npos);
  EXPECT_TRUE(frame->IsZoomed()) << "the first screen without a stored placement comes up maximised";
  auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(1101));
  ASSERT_NE(combo, nullptr);
  std::string chosen;
  combo->GetLBText(combo->GetCurSel(), chosen);
  EXPECT_EQ(chosen, app_.GetTextTable().GetText(10045)) << "choice 1 by its name";
  EXPECT_EQ(v->GetDlgItem(1103)->GetWindowTextString(), "Main");
  EXPECT_EQ(dynamic_cast<CButton*>(v->GetDlgItem(1105))->GetCheck(), 0);
  EXPECT_EQ(dynamic_cast<CButton*>(v->GetDlgItem(1106))->GetCheck(), 1) << "value 1: the second radio button";
  CGridCtrlEx* b = Grid(v, 100);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetItemText(1, 1), "100");
  EXPECT_EQ(b->GetItemText(8, 0), "8") << "row labels";
  EXPECT_EQ(b->GetItemText(0, 2), app_.GetTextTable().GetText(10237)) << "headers from the text table";
  // Grid row 1 shows the host's row 0 with flag 0, and grid row 2 shows row 1 with flag 1.
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(b->GetCell(1, 2))->IsChecked());
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(b->GetCell(2, 2))->IsChecked());
  // Text and value differ for a masked cell: the text is what the user sees, the value is what a
  // collect must store.
  EXPECT_EQ(b->GetItemText(1, 3), "****") << "a PIN is shown masked";
  EXPECT_EQ(b->GetCellValue(1, 3), "1234");
  // The query collects the controls before it compares. Were the stars collected as text, "****"
  // would replace "1234" and an untouched screen would count as changed.
  EXPECT_EQ(Query(v), 1) << "nothing changed yet: the PIN and the filler survive a collect";

  // 5001 is the entry of kTargets that leads to row 3, column 1 of grid 101. The frame, menu and
  // read counts below stay at 1 because the existing view is reused.
  host_->screens.OpenScreen(kTestScreenId, 5001);
  Pump();
  EXPECT_EQ(OpenFrames(), 1);
  EXPECT_EQ(host_->menuRebuilds, 1);
  EXPECT_EQ(host_->reads, 1) << "the open screen is only activated";
  EXPECT_EQ(Grid(v, 101)->GetFocusCell(), CCellID(3, 1)) << "and focuses the control it was asked for";

  host_->refused.insert(109);
  EXPECT_EQ(host_->screens.OpenScreen(109, 0), 0) << "a screen not offered at the level is not opened";
}

TEST_F(ScreenLife, ABindingToAControlOrColumnTheScreenLacksFailsTheCheck) {
  // Has to come before Open, since the view is made from the class bound to the id at that time.
  CChildFrame::BindScreenViewClass(kTestScreenId, RUNTIME_CLASS(CViewBrokenScreen));
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  const std::vector<std::string> problems = v->CheckBindings();
  // Stops the test here on a wrong count, because the next lines index the list. The problems come
  // in the order of kBrokenFields.
  ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("1999"), std::string::npos);
  EXPECT_NE(problems[1].find("column 5"), std::string::npos);
  EXPECT_NE(problems[2].find("outside its item"), std::string::npos);
}

// The query answers 1 for unchanged, 0 for changed and -1 for invalid. Putting the original values
// back must give 1 again, so the answer rests on a comparison and not on a flag set by editing.
TEST_F(ScreenLife, QueryChangedAnswersUnchangedChangedAndInvalid) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Query(v), 1);
  Grid(v, 100)->SetItemText(4, 1, "555");
  EXPECT_EQ(Query(v), 0);
  // The changed code in row 4 is still there, so this also shows that invalid input takes
  // precedence over a change.
  v->GetDlgItem(1103)->SetWindowText("bad");
  EXPECT_EQ(Query(v), -1);
  EXPECT_TRUE(v->reported.empty()) << "the query shows no message";
  v->GetDlgItem(1103)->SetWindowText("Main");
  // "103" is what the host stored for grid row 4, 100 plus the row index 3.
  Grid(v, 100)->SetItemText(4, 1, "103");
  EXPECT_EQ(Query(v), 1);
  // With neither button set there is no value to collect, and the stored 1 stays in the buffer.
  dynamic_cast<CButton*>(v->GetDlgItem(1106))->SetCheck(0);
  EXPECT_EQ(Query(v), 1) << "no radio button set keeps the value";
  // 1105 is the first button of the group and stands for 0, which differs from the loaded 1.
  dynamic_cast<CButton*>(v->GetDlgItem(1105))->SetCheck(1);
  EXPECT_EQ(Query(v), 0);
  EXPECT_EQ(v->ItemBuffer().GetNum(kItemA, 4), 0u);
  // A masked edit keeps only what its mask allows.
  CWnd* number = v->GetDlgItem(1107);
  EXPECT_NE(dynamic_cast<CEditCtrlEx*>(number), nullptr);
  EXPECT_EQ(number->GetWindowTextString(), "42");
  number->SetWindowText("7x");
  EXPECT_EQ(number->GetWindowTextString(), "7");
  // Text set in a control reaches the item buffer with a collect; without this step the buffer
  // would still hold 42.
  v->CollectControls();
  EXPECT_EQ(v->ItemBuffer().GetNum(kItemA, 24), 7u);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 3), 0) << "an unknown commit kind does nothing";
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(ScreenLife, ApplySavesAndStaysOkClosesAfterTheTimer) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(host_->writes, 0) << "Apply on an unchanged screen writes nothing";
  // Grid row 2 is row 1 of the item, hence the index 1 in StoredCode below.
  Grid(v, 101)->SetItemText(2, 1, "4711");
  v->GetDlgItem(1103)->SetWindowText("Branch");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(StoredCode(kItemC, 1), "4711");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[kItemA].data() + 8)), "Branch");
  // Byte 28 belongs to no field, so it can come back as 0xEE only if the save writes the loaded
  // bytes around the edited ones.
  EXPECT_EQ(host_->store[kItemC][16 + 12], 0xEE) << "filler behind a code is written back as read";
  EXPECT_EQ(Query(v), 1) << "saved: unchanged again";
  EXPECT_EQ(OpenFrames(), 1);

  // OK disables the view at once and leaves the frame to the timer. The frame count is therefore
  // still 1 right after the message, and Closed has to wait.
  v->SendMessage(WM_COMMAND, IDC_SCREEN_OK);
  EXPECT_EQ(host_->writes, 1) << "OK on a saved screen writes nothing";
  EXPECT_EQ(OpenFrames(), 1) << "the close waits for the timer";
  EXPECT_FALSE(v->IsWindowEnabled());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(host_->notices.back(), "close 108");
  EXPECT_GE(host_->tabRescrolls, 1);
  // One rebuild came from the first screen opening, the other from the last one closing.
  EXPECT_EQ(host_->menuRebuilds, 2) << "the last screen closed rebuilds the menu bar";
}

// Each answer starts from a newly opened screen with one edited cell. The table gives the button,
// the result of the write, and what must follow: whether the screen closes and how many writes
// were made.
TEST_F(ScreenLife, CancelAsksOnlyWhenChangedAndFollowsEachAnswer) {
  struct Case {
    const char* name;
    int button;      // 1007 Yes, 1006 No, 1008 Cancel
    int writeResult;
    bool closes;
    int writes;
  } cases[] = {
      {"yes saves and closes", 1007, 1, true, 1},
      {"yes with a failing save stays", 1007, 0, false, 1},
      {"no closes without saving", 1006, 1, true, 0},
      {"cancel stays", 1008, 1, false, 0},
  };
  // Raised before each use, giving 601 to 604. The first case saves 601 in row 5; typing 601 again
  // in the next case would leave the screen unchanged, and no question would come.
  int value = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string edited = std::to_string(++value);
    host_->writes = 0;
    host_->writeResult = c.writeResult;
    CViewTestScreen* v = Open();
    ASSERT_NE(v, nullptr);
    Grid(v, 100)->SetItemText(5, 1, edited);
    // The message box runs inside the sent message, so the answer has to be arranged around the
    // call. The text handed back is the question that was shown.
    const std::string text = AnswerBox(c.button, [&] { v->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL); });
    EXPECT_EQ(text, app_.GetTextTable().GetText(10244));
    EXPECT_EQ(host_->writes, c.writes);
    if (c.closes) {
      EXPECT_TRUE(Closed());
    } else {
      // Leaves the close timer time to fire, so that a screen closing by mistake would be noticed.
      Pump(60);
      ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(kTestScreenId)), v);
      EXPECT_EQ(Grid(v, 100)->GetItemText(5, 1), edited) << "the user's value stays";
      // TRUE closes the screen in spite of its unsaved edit, so the next case starts from a new
      // view. With FALSE, a save that fails would stop the close.
      host_->screens.CloseAllScreens(TRUE);
      ASSERT_TRUE(Closed());
    }
  }
  // Unchanged: closes at once, without a question.
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL);
  // An empty list of anonymous dialogs shows that no question was asked.
  EXPECT_TRUE(app_.anonymousDialogs.empty());
  EXPECT_TRUE(Closed());
}

// WM_CLOSE goes to the frame, not to the view, and must still lead to the same question as the
// Cancel button.
TEST_F(ScreenLife, TheCloseBoxRunsCancel) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  Grid(v, 100)->SetItemText(5, 1, "777");
  CFrameWnd* frame = v->GetParentFrame();
  AnswerBox(1008, [&] { frame->SendMessage(WM_CLOSE); });
  Pump(60);
  EXPECT_EQ(OpenFrames(), 1) << "Cancel in the question keeps the frame";
  // No discards the edit, yet the frame is still there when the message returns and goes later
  // with the timer.
  AnswerBox(1006, [&] { frame->SendMessage(WM_CLOSE); });
  EXPECT_EQ(OpenFrames(), 1) << "the frame goes only through the close timer";
  EXPECT_TRUE(Closed());
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(ScreenLife, AFailedSaveRefusesTheCommitAndKeepsTheScreenOpen) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  Grid(v, 101)->SetItemText(6, 1, "99");
  host_->writeResult = 0;
  // A commit answers 0 when nothing stands against going on; another value means refused. The
  // managers' calls below use the opposite sense, where 0 means they were stopped.
  EXPECT_NE(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  EXPECT_EQ(host_->screens.CommitAllScreens(), 0);
  EXPECT_EQ(host_->screens.CloseAllScreens(FALSE), 0);
  Pump(60);
  // The same view must still be registered, with the typed value in it, so that the user can try
  // again.
  ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(kTestScreenId)), v);
  EXPECT_EQ(Grid(v, 101)->GetItemText(6, 1), "99");

  host_->writeResult = -1;
  EXPECT_NE(v->SendMessage(WM_SCREEN_COMMIT, 1), 0) << "a communication failure is no success either";
  // One error after all these attempts shows that the result 0 posts no communication error and -1
  // posts one.
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0], std::make_pair(0xAF, 0x9503)) << "the save site";

  host_->writeResult = 1;
  // The host accepts writes again, and the edit that survived the failures is now saved by the
  // close: grid row 6 is row 5 of the item.
  EXPECT_EQ(host_->screens.CloseAllScreens(FALSE), 1);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StoredCode(kItemC, 5), "99");
}

// A read result of 0 is a plain refusal and reports nothing; -1 is a communication failure and is
// reported once. Neither may leave a frame or a registered view behind.
TEST_F(ScreenLife, ALoadFailureLeavesNoFrameAndACommFailureReportsOnce) {
  struct Case {
    int result;
    std::size_t errors;
  } cases[] = {{0, 0}, {-1, 1}};
  for (const Case& c : cases) {
    host_->readResult = c.result;
    // The host lives on through both cases, so its logs are emptied before each one.
    host_->commErrors.clear();
    host_->notices.clear();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; })) << c.result;
    EXPECT_EQ(host_->windows.FindScreen(kTestScreenId), 0u);
    // No "open 108" was sent, so listeners do not learn of a screen that failed to load.
    EXPECT_TRUE(host_->notices.empty());
    ASSERT_EQ(host_->commErrors.size(), c.errors);
    if (c.errors) {
      EXPECT_EQ(host_->commErrors[0], std::make_pair(0xAF, 0x9502)) << "the load site";
    }
  }
  host_->readResult = 1;
  EXPECT_NE(Open(), nullptr) << "the next open works";
}

TEST_F(ScreenLife, ALanguageChangeRelabelsWithoutLosingEdits) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  Grid(v, 100)->SetItemText(3, 1, "321");
  v->GetDlgItem(1103)->SetWindowText("Edited");
  auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(1101));
  combo->SetCurSel(2);  // choice 2 (text 10051) in number order
  // Text 10237 labels both the Apply button and the check column's header, so one change can be
  // checked in two places.
  app_.GetTextTable().SetText(10237, "Anwenden");
  app_.GetTextTable().SetText(10051, "Kurzwahl");
  // The new texts arrive through posted messages, so the Pump that follows is needed before the
  // controls are read.
  host_->screens.BroadcastReloadTexts();
  Pump();
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_APPLY)->GetWindowTextString(), "Anwenden");
  EXPECT_EQ(Grid(v, 100)->GetItemText(0, 2), "Anwenden");
  std::string chosen;
  combo->GetLBText(combo->GetCurSel(), chosen);
  EXPECT_EQ(chosen, "Kurzwahl") << "the same choice under its new name";
  // The single read is the one made by Open. A second read would have replaced the edits with
  // stored values.
  EXPECT_EQ(host_->reads, 1) << "no reload";
  v->CollectControls();
  EXPECT_EQ(v->ItemBuffer().GetNum(kItemA, 0), 2u);
  EXPECT_EQ(v->ItemBuffer().GetText(kItemA, 8, 16), "Edited");
  // Row 3 of the grid starts at byte (3 - 1) * 16 = 32 of item B.
  EXPECT_EQ(v->ItemBuffer().GetText(kItemB, 32, 8), "321");
}

TEST_F(ScreenLife, StoredColumnWidthsCountOnlyForTheSameColumnCount) {
  // The widths have to be in place before Open, since they are applied when the grids are built.
  host_->windows.SaveGridColumnWidths({30, 99, 99}, 100, kTestScreenId);
  // The count fits the three columns of grid 101, so the values are judged one by one: 30 and 77
  // are used, and 0 leaves column 1 at its declared 90.
  host_->windows.SaveGridColumnWidths({30, 0, 77}, 101, kTestScreenId);
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Grid(v, 100)->GetColumnWidth(1), 90) << "three widths for four columns are ignored";
  EXPECT_EQ(Grid(v, 101)->GetColumnWidth(0), 30);
  EXPECT_EQ(Grid(v, 101)->GetColumnWidth(1), 90) << "a stored 0 keeps the default";
  EXPECT_EQ(Grid(v, 101)->GetColumnWidth(2), 77);
  Grid(v, 100)->SetColumnWidth(1, 120);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_OK);
  ASSERT_TRUE(Closed());
  std::vector<int> widths;
  host_->windows.LoadGridColumnWidths(widths, 100, kTestScreenId);
  // The changed 120 is stored along with the declared widths of the other columns, so the list has
  // all four entries and will count at the next open.
  EXPECT_EQ(widths, (std::vector<int>{30, 120, 50, 60})) << "the widths are stored when the screen goes";
  WINDOWPLACEMENT p;
  host_->windows.LoadWindowPlacement(p, kTestScreenId);
  EXPECT_NE(p.showCmd, 0u) << "and its placement";
}

TEST_F(ScreenLife, AStoredNormalPlacementGivesItsSizeAtTheCascadePlace) {
  WINDOWPLACEMENT stored;
  stored.showCmd = SW_SHOWNORMAL;
  // A size of 400 by 350 at a place away from the origin, so that size and place can be told
  // apart: the size must be kept and the place must not.
  stored.rcNormalPosition = RECT{300, 300, 700, 650};
  host_->windows.SaveWindowPlacement(stored, kTestScreenId);
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  WINDOWPLACEMENT p;
  v->GetParentFrame()->GetWindowPlacement(&p);
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(p.rcNormalPosition.left, 0) << "the place comes from the cascade";
  EXPECT_EQ(p.rcNormalPosition.right - p.rcNormalPosition.left, 400);
  EXPECT_EQ(p.rcNormalPosition.bottom - p.rcNormalPosition.top, 350);
}

// Frame places step 22 pixels to the right and start again after the last row that fits.
TEST_F(ScreenLife, FramePlacesAndSizes) {
  // Client 500 high: rows 7, eight places, then 0 again; 700 and more: ten rows, eleven places.
  for (int height : {500, 700, 2000}) {
    // The cascade position is shared by all frames, so it is set back before each height.
    CChildFrame::ResetCascade();
    // 500 / 70 gives 7 rows and 8 places; 700 / 70 gives 10 and 11 places; 2000 / 70 gives 28,
    // which is capped at 10, so again 11 places.
    const int places = std::min(height / 70, 10) + 1;
    for (int i = 0; i < places; ++i) EXPECT_EQ(CChildFrame::NextCascadePosition(height).x, 22 * i) << height;
    EXPECT_EQ(CChildFrame::NextCascadePosition(height).y, 0) << height;
  }
  // Left and top are input and stay as they are; right and bottom are worked out from them. The
  // expected 482 by 312 is 15 more each way than the declared design size of 467 by 297, with the
  // caption height added below.
  RECT r{10, 20, 0, 0};
  const int caption = CChildFrame::GetDefaultFrameSize(kTestScreenId, r);
  EXPECT_EQ(caption, app_.GetTextTable().GetCaptionHeight());
  EXPECT_EQ(r.right, 10 + 482);
  EXPECT_EQ(r.bottom, 20 + 312 + caption);
  r = RECT{0, 0, 0, 0};
  CChildFrame::GetDefaultFrameSize(111, r);
  EXPECT_EQ(r.bottom, 597 + caption) << "data version 2 variant";
  // An id without a view closes its frame at once.
  host_->screens.OpenScreen(1101, 0);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(ScreenLife, ItemChangesTravelAsCopiesAndReloadTheScreensThatShowThem) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  v->GetDlgItem(1103)->SetWindowText("Shared");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  Pump();
  // Another writer changed item B behind the screen's back, and says so.
  std::memcpy(host_->store[kItemB].data() + 16 * 7, "808", 4);
  SItemChange change;
  change.itemId = kItemB;
  change.value = 42;
  change.bytes = {1, 2, 3};
  host_->screens.BroadcastItemChanged(change);
  change.bytes.clear();  // the sender's record may change or go: the notice holds its own copy
  Pump();
  EXPECT_EQ(Grid(v, 100)->GetItemText(8, 1), "808");
  std::vector<int> list;
  // The reload replaces the values that edits are compared with as well, so a screen that has just
  // taken over another writer's data does not count as changed.
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0);
  // Changes are numbered in the order of their broadcast: 1 came from the Apply above, 2 is the
  // one sent here.
  const auto kept = host_->screens.TakeItemChange(2);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->value, 42);
  EXPECT_EQ(kept->bytes, (std::vector<BYTE>{1, 2, 3}));
  const auto own = host_->screens.TakeItemChange(1);
  ASSERT_TRUE(own.has_value()) << "the save broadcast its shared item";
  EXPECT_EQ(own->itemId, kItemA);
  EXPECT_EQ(own->senderScreenId, kTestScreenId);
  // The notice carries the whole block of item A, so the text field starts at byte 8 as it does in
  // the store.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(own->bytes.data() + 8)), "Shared");
}

TEST_F(ScreenLife, TabLeavesAGridAlongTheTabOrderAndTheNoteLineFollowsTheFocus) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* b = Grid(v, 100);
  b->SetFocus();
  b->SetFocusCell(1, 1);
  Pump();
  ASSERT_EQ(CWnd::GetFocus(), b);
  // Tab moves on to the control after 100 in kTabOrder, which is 101, and not to the next cell of
  // the grid.
  b->SendMessage(WM_KEYDOWN, VK_TAB);
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), Grid(v, 101)) << (CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : -1);
  // Built by hand in place of the grid's own notification, so that the view's answer to a new
  // selection is tested by itself.
  NM_GRIDVIEW n;
  n.hdr.hwndFrom = b->m_hWnd;
  n.hdr.idFrom = 100;
  n.hdr.code = GVN_SELCHANGED;
  n.iRow = 2;
  n.iColumn = 1;
  v->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[108-100] Codes");
  // A button has no note line, so its focus has to clear the text left by the grid.
  v->SendMessage(WM_BUTTON_SETFOCUS, static_cast<WPARAM>(v->GetDlgItem(IDC_SCREEN_OK)->m_hWnd));
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_HELP);
  EXPECT_EQ(host_->helpShown, (std::vector<int>{kTestScreenId}));
  // Edits and lists show their program's note line when they get the focus: their own id, or
  // the key the screen declares for them.
  host_->noteKeysAsked.clear();
  v->GetDlgItem(1101)->SetFocus();
  Pump();
  v->GetDlgItem(1107)->SetFocus();
  Pump();
  // 1101 is asked for under its own id, while 1107 is asked for under 100 because kNoteKeys maps
  // it. Comparing the whole list also shows that one focus change asks once.
  EXPECT_EQ(host_->noteKeysAsked, (std::vector<int>{1101, 100}));
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[108-100] Codes");
  v->GetDlgItem(1103)->SetFocus();
  Pump();
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "") << "no program: an empty note line";
}

}  // namespace

namespace {

// A window that records what the screen manager sends it, in one shared log.
class CRecordingWnd : public CWnd {
 public:
  CRecordingWnd(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Logs the message and still passes it on, so the window behaves as it would without the log.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && wParam == IDCANCEL) log_.push_back(name_ + " cancel");
    if (message == WM_COMM_ERROR) log_.push_back(name_ + " comm error");
    if (message == WM_VSCROLL || message == WM_HSCROLL) log_.push_back(name_ + (message == WM_VSCROLL ? " v" : " h") + std::to_string(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Writes down scroll messages by name. The last branch of each chain takes whatever code is left,
// so codes other than the four named there would be logged as a page down or page right.
class CRecordingView : public CScrollView {
 public:
  explicit CRecordingView(std::vector<std::string>& log) : log_(log) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) log_.push_back(wParam == SB_LINEUP ? "line up" : wParam == SB_PAGEUP ? "page up" : wParam == SB_LINEDOWN ? "line down" : "page down");
    if (message == WM_HSCROLL) log_.push_back(wParam == SB_LINELEFT ? "line left" : wParam == SB_PAGELEFT ? "page left" : wParam == SB_LINERIGHT ? "line right" : "page right");
    return CScrollView::WindowProc(message, wParam, lParam);
  }
  // A view normally deletes itself here. The empty body leaves the object to the test, which calls
  // delete after DestroyWindow.
  void PostNcDestroy() override {}

 private:
  std::vector<std::string>& log_;
};

class ScreenManagerLife : public ScreenFixture {
 protected:
  // Lets three ids share CViewTestScreen, which takes over the id being opened. The bindings
  // belong to the class CChildFrame and outlive the fixture, so TearDown has to remove them or
  // later tests would find them.
  void SetUp() override {
    ScreenFixture::SetUp();
    for (int id : {105, 109}) CChildFrame::BindScreenViewClass(id, RUNTIME_CLASS(CViewTestScreen));
  }
  void TearDown() override {
    for (int id : {105, 109}) CChildFrame::BindScreenViewClass(id, nullptr);
    ScreenFixture::TearDown();
  }
};

TEST_F(ScreenManagerLife, AScreenWithInvalidInputIsCommittedFirstAndStopsTheClose) {
  CViewTestScreen* a = Open(105);
  CViewTestScreen* b = Open(108);
  CViewTestScreen* c = Open(109);
  ASSERT_TRUE(a && b && c);
  std::vector<int> ids;
  std::vector<HWND> views;
  ASSERT_EQ(host_->windows.GetOpenScreens(ids, views), 3);
  EXPECT_EQ(ids, (std::vector<int>{109, 108, 105})) << "one bucket, newest first";
  c->GetGrid(100)->SetItemText(1, 1, "1");
  b->GetDlgItem(1103)->SetWindowText("bad");
  std::vector<int> list;
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 1);
  // The answers stand in the order of the ids: 109 was edited and gives 0, 108 holds "bad" and
  // gives -1, and the untouched 105 gives 2, not the 1 that the query message answers.
  EXPECT_EQ(list, (std::vector<int>{0, -1, 2}));
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 105), 0) << "only the screen asked for";

  // 109 comes first in the list and has a change to save, but 108 is committed ahead of it.
  // Otherwise 109 would already be written by the time the close is refused.
  EXPECT_EQ(host_->screens.CloseAllScreens(FALSE), 0);
  EXPECT_EQ(host_->writes, 0) << "the invalid screen refused before any other was committed";
  EXPECT_EQ(b->reported, (std::vector<int>{1}));
  EXPECT_EQ(host_->main->MDIGetActive(), b->GetParentFrame()) << "the refusing screen is the active one";
  EXPECT_EQ(OpenFrames(), 3);

  // "good" is valid but differs from the loaded "Main", so this screen now has a change to write
  // as well.
  b->GetDlgItem(1103)->SetWindowText("good");
  EXPECT_EQ(host_->screens.CommitAllScreens(), 1);
  EXPECT_EQ(host_->writes, 2) << "the two changed screens are written; Apply on the unchanged one writes nothing";
  EXPECT_EQ(host_->screens.AnyScreenChanged(0), 0);
  const int writes = host_->writes;
  EXPECT_EQ(host_->screens.CloseAllScreens(FALSE), 1);
  EXPECT_EQ(host_->writes, writes) << "nothing changed: no commit";
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  EXPECT_EQ(host_->windows.GetOpenScreens(ids, views), 0);
}

TEST_F(ScreenManagerLife, OpeningAMinimisedScreenRestoresIt) {
  Open(105);
  CViewTestScreen* v = Open(108);
  ASSERT_NE(v, nullptr);
  CFrameWnd* frame = v->GetParentFrame();
  frame->ShowWindow(SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(frame->IsIconic());
  // The second open has to find the existing frame and restore it; the count of two frames shows
  // that no new one was made.
  host_->screens.OpenScreen(108, -1);
  Pump();
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_EQ(OpenFrames(), 2);
}

TEST_F(ScreenManagerLife, EndingDialogsSparesTheInstallersAndTellsTheTransfersOfTheFailure) {
  std::vector<std::string> log;
  // Registered out of key order, so that the descending order expected below cannot come from the
  // order of registration.
  struct Dialog {
    int key;
    const char* name;
  } dialogs[] = {{2, "about"}, {3, "transfer"}, {4104, "customize"}, {100, "data"}, {0, "box"}};
  std::vector<std::unique_ptr<CRecordingWnd>> windows;
  for (const Dialog& d : dialogs) {
    auto w = std::make_unique<CRecordingWnd>(log, d.name);
    ASSERT_TRUE(w->CreateEx(0, nullptr, d.name, WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
    host_->windows.RegisterDialog(d.key, w->m_hWnd);
    windows.push_back(std::move(w));
  }
  // With 1, the dialogs with keys 100 and 3 are told of the communication error, while keys 2 and
  // 0 get a plain cancel and 4104 gets nothing. With 0, as below, 4104 is cancelled too, and
  // first, having the highest key.
  host_->screens.CloseAllDialogs(1);
  EXPECT_EQ(log, (std::vector<std::string>{"data comm error", "transfer comm error", "about cancel", "box cancel"}))
      << "by descending key, anonymous last; 4104 spared";
  log.clear();
  host_->screens.CloseAllDialogs(0);
  EXPECT_EQ(log.front(), "customize cancel");
  for (auto& w : windows) w->DestroyWindow();
}

// The expected steps follow from a line of 10 and a page of 100 pixels. Below: the bottom edge 215
// is 15 past the visible 200, so two lines. Right: 480 is 180 past 300, so one page and then eight
// lines for the remaining 80. Above: from -30 to the visible top at 1 is 31, so four lines.
TEST_F(ScreenManagerLife, ScrollingBringsTheTargetIntoTheVisibleArea) {
  std::vector<std::string> log;
  auto* view = new CRecordingView(log);
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 321, 221}, host_->main, 0xE950));
  view->SetScrollSizes(MM_TEXT, SIZE{2000, 2000}, SIZE{100, 100}, SIZE{10, 10});
  RECT w;
  view->GetWindowRect(&w);
  // Visible: left + 1 .. right - 21, top + 1 .. bottom - 21 (300 x 200 here).
  struct Case {
    const char* name;
    RECT target;  // relative to the view's top-left
    std::vector<std::string> steps;
  } cases[] = {
      {"inside", {20, 20, 60, 40}, {}},
      {"a little below", {20, 195, 60, 215}, {"line down", "line down"}},
      // 180 pixels: a page while more than a page is left, then lines of 10.
      {"far right", {450, 20, 480, 40}, {"page right", "line right", "line right", "line right", "line right",
                                          "line right", "line right", "line right", "line right"}},
      {"taller than the area, top above it", {20, -30, 60, 400}, {"line up", "line up", "line up", "line up"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The targets are given relative to the view, while ScrollIntoView expects screen coordinates.
    const RECT t{w.left + c.target.left, w.top + c.target.top, w.left + c.target.right, w.top + c.target.bottom};
    host_->screens.ScrollIntoView(t, view);
    EXPECT_EQ(log, c.steps) << c.name;
  }
  view->DestroyWindow();
  // Needed because the recording view does not delete itself when its window goes.
  delete view;
}

}  // namespace

namespace {

// A picture of the test screen (build/snaps/framework/test-screen.png), to look at.
TEST_F(ScreenLife, PictureOfTheTestScreen) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  v->GetGrid(100)->SetSelectedRange(3, 1, 3, 1);
  v->GetGrid(100)->SetFocusCell(3, 1);
  // Marks the selected row as copied, so that the picture shows the copy marks too.
  v->GetGrid(100)->CopyRow();
  Pump();
  // Without the environment variable the picture goes below the current directory.
  std::filesystem::path dir = std::getenv("VRLM_BINARY_DIR") ? std::getenv("VRLM_BINARY_DIR") : ".";
  dir /= "snaps/framework";
  std::filesystem::create_directories(dir);
  const QImage image = host_->main->GetWidget()->grab().toImage();
  // Stops before saving when nothing could be drawn.
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.save(QString::fromStdString((dir / "test-screen.png").string())));
}

}  // namespace

namespace {

TEST_F(ScreenLife, LabelsOfAnotherScreenReloadWithoutTouchingTheScreensOwnChanges) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetDlgItem(1104)->GetWindowTextString(), "Ext 101");
  // An edit of the screen's own, made before the label changes, which the reload of the label item
  // must neither drop nor count twice.
  v->GetGrid(101)->SetItemText(4, 1, "44");
  std::memcpy(host_->store[kItemLabels].data(), "Ext 202", 7);
  host_->screens.BroadcastItemChanged(kItemLabels, 0);
  Pump();
  EXPECT_EQ(v->GetDlgItem(1104)->GetWindowTextString(), "Ext 202");
  EXPECT_EQ(v->GetGrid(101)->GetItemText(4, 1), "44") << "the user's edit stays";
  EXPECT_EQ(Query(v), 0);
  // The host leaves the codes of item C empty, so clearing the cell restores the loaded value. The
  // label has changed in the meantime, and the answer must still be unchanged.
  v->GetGrid(101)->SetItemText(4, 1, "");
  EXPECT_EQ(Query(v), 1) << "a relabel is no change of the screen's own";
  // Now the reload itself fails: the error is posted with site 0x04 of module 0x95, and the label
  // keeps the text of the last successful read.
  host_->readResult = -1;
  host_->screens.BroadcastItemChanged(kItemLabels, 0);
  Pump();
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9504) << "the reload site";
  EXPECT_EQ(v->GetDlgItem(1104)->GetWindowTextString(), "Ext 202") << "the labels stay as they were";
}

TEST_F(ScreenLife, ModelVariantsHideMoveAndCloseUpWhenTheScreenIsBuilt) {
  // Gives a control's place relative to the view, so that positions can be compared between
  // openings even when the frame stands elsewhere.
  auto place = [](CWnd* view, int id) {
    RECT r;
    view->GetDlgItem(id)->GetWindowRect(&r);
    view->ScreenToClient(&r);
    return r;
  };
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  const RECT edit = place(v, 1103);
  const RECT grid = place(v, 100);
  EXPECT_TRUE(v->GetDlgItem(1102)->IsWindowVisible());
  const RECT du = v->DialogToPixels(RECT{200, 34, 280, 46});
  EXPECT_EQ(edit.left, du.left) << "template controls sit at their dialog units";
  v->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL);
  ASSERT_TRUE(Closed());

  // The layout rules are applied while the screen is built, so the model must be set before Open
  // and the earlier screen must be closed. Model 5 matches the rules that have bit 5 set in their
  // mask.
  app_.model = 5;
  v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->GetDlgItem(1102)->IsWindowVisible());
  EXPECT_FALSE(v->GetDlgItem(1102)->IsWindowEnabled());
  // The rule's dx of -100 appears unscaled because the fake host works at 96 dpi.
  EXPECT_EQ(place(v, 1103).left, edit.left - 100);
  EXPECT_EQ(place(v, 100).top, grid.top);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL);
  ASSERT_TRUE(Closed());

  // Bit 6 selects the rule that closes up the row of 1101. The grid below moves up, while 1103 in
  // the same row keeps its top.
  app_.model = 6;
  v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->GetDlgItem(1101)->IsWindowVisible());
  EXPECT_LT(place(v, 100).top, grid.top) << "what lies below the closed-up row moves up";
  EXPECT_EQ(place(v, 1103).top, edit.top) << "what lies beside it stays";
}

TEST_F(ScreenLife, EnterOnAButtonRunsItAndADialogOfTheScreenIsRegisteredWhileItRuns) {
  CViewTestScreen* v = Open();
  ASSERT_NE(v, nullptr);
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  msg.hwnd = v->GetDlgItem(IDC_SCREEN_HELP)->m_hWnd;
  // TRUE means the key was used up: Enter runs the button that has the message and not the default
  // button.
  EXPECT_TRUE(v->PreTranslateMessage(&msg));
  EXPECT_EQ(host_->helpShown.size(), 1u);

  CDlgMessageDialog dialog(v);
  dialog.SetStyle(0, 0, 0);
  dialog.SetText("dialog of the screen");
  std::vector<int> keys;
  int helpId = 0;
  // RunModalDialog does not return until the dialog ends, so the state during the run has to be
  // read from a timer inside its loop. The same callback ends the dialog, without which the test
  // would hang.
  QTimer::singleShot(100, [&] {
    std::vector<HWND> dialogs;
    host_->windows.GetOpenDialogs(keys, dialogs);
    helpId = host_->windows.GetHelpId();
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(v->RunModalDialog(dialog, 4001), IDOK);
  // The dialog is registered under the id of its screen, while the help id is the 4001 passed to
  // the call. Both must be taken back afterwards, as the checks below show.
  EXPECT_EQ(keys, (std::vector<int>{kTestScreenId}));
  EXPECT_EQ(helpId, 4001);
  std::vector<HWND> dialogs;
  EXPECT_EQ(host_->windows.GetOpenDialogs(keys, dialogs), 0);
  EXPECT_EQ(host_->windows.GetHelpId(), kTestScreenId);

  msg.hwnd = v->GetDlgItem(IDC_SCREEN_OK)->m_hWnd;
  EXPECT_TRUE(v->PreTranslateMessage(&msg));
  EXPECT_TRUE(Closed()) << "Enter on OK closes the screen";
}

}  // namespace

namespace {

TEST_F(ScreenManagerLife, TheActiveScreenIsTheCurrentOneAndItsMarksGoWhenItIsLeft) {
  CViewTestScreen* a = Open(105);
  CViewTestScreen* b = Open(108);
  ASSERT_TRUE(a && b);
  int id = 0;
  HWND view = 0;
  // Opening 108 last made it the active screen, so 105 is brought to the front to show that the
  // current screen follows activation and not the order of opening.
  host_->main->MDIActivate(a->GetParentFrame());
  Pump();
  ASSERT_EQ(host_->windows.GetCurrentScreen(id, view), 1);
  EXPECT_EQ(id, 105);
  EXPECT_EQ(host_->windows.GetHelpId(), 105);
  CGridCtrlEx* grid = a->GetGrid(100);
  grid->SetSelectedRange(2, 1, 2, 1);
  grid->SetFocusCell(2, 1);
  // The copy has to succeed first, or the final check would pass without any marks to clear.
  ASSERT_TRUE(grid->CopyRow());
  host_->main->MDIActivate(b->GetParentFrame());
  Pump();
  host_->windows.GetCurrentScreen(id, view);
  EXPECT_EQ(id, 108);
  EXPECT_EQ(view, b->m_hWnd);
  EXPECT_EQ(grid->m_nCopyState, 1) << "leaving a screen clears its copy marks";
}

TEST_F(ScreenManagerLife, ThePointerSnapsToTheDefaultButtonOnlyWhenTheUserAskedForIt) {
  const RECT button{100, 200, 160, 220};
  // A start well away from the button, so that an unmoved pointer is easy to tell.
  SetCursorPos(5, 5);
  ::unsetenv("VRLM_SNAP_TO_DEFAULT_BUTTON");
  host_->screens.SnapCursorToButton(button);
  POINT at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 5);
  ::setenv("VRLM_SNAP_TO_DEFAULT_BUTTON", "1", 1);
  // The same manager now moves the pointer, so the setting is read at the call and not once at the
  // start. The target is the centre of the button: (100 + 160) / 2 = 130 and (200 + 220) / 2 =
  // 210.
  host_->screens.SnapCursorToButton(button);
  GetCursorPos(&at);
  ::unsetenv("VRLM_SNAP_TO_DEFAULT_BUTTON");
  EXPECT_EQ(at.x, 130);
  EXPECT_EQ(at.y, 210);
}

}  // namespace
