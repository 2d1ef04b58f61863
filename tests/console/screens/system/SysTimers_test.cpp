// The timers screen: sixteen items into their lists and number fields, an edit written back as
// exactly its item, the number fields corrected while typing, and the model variants.
#include "console/screens/system/ViewSysTimers.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

using namespace systest;

namespace {

// One timer's item with its control. `stored` is both the value seeded and the value expected
// back, and a `shownText` of 0 makes the load check compare the control's text with `stored` in
// decimal.
struct Row {
  DWORD item;
  int control;
  DWORD stored;
  UINT shownText;  // the list entry shown; 0 for the number fields
};
// Stored values and what each control shows for them.
constexpr Row kRows[] = {
    {0x10000071, 1082, 2, 10402}, {0x10000072, 1083, 1, 10405}, {0x1000008D, 1093, 3, 10409},
    {0x100000C8, 1096, 8, 10419}, {0x100000C9, 1094, 0, 10420}, {0x100000CA, 1095, 2, 10426},
    {0x100000CB, 1084, 4, 10432}, {0x100000CF, 1164, 1, 10434}, {0x100000CC, 1169, 10, 10448},
    {0x100000D4, 1100, 17, 0},    {0x100000CD, 1101, 32, 0},    {0x100000CE, 1183, 6, 10455},
    {0x100000D3, 1184, 1, 10459}, {0x100000D0, 1185, 3, 10463}, {0x100000D2, 1186, 0, 10464},
    {0x100000D5, 1188, 2, 10468},
};

class TimersScreen : public SystemScreenFixture {
 protected:
  // Every test starts from the stored values of kRows, each a number at offset 0 of a four-byte
  // item. A test that needs another value sets it after this and before opening the screen.
  void SetUp() override {
    SystemScreenFixture::SetUp();
    for (const Row& r : kRows) {
      Item(r.item, 4);
      SetNum(r.item, 0, r.stored);
    }
  }
  // The model has to be set before the view opens, since the rows shown and some list texts depend
  // on it.
  CViewSysTimers* OpenTimers(int model) {
    app_.model = model;
    return OpenView<CViewSysTimers>(106);
  }
};

TEST_F(TimersScreen, LoadShowsEveryItemAndApplyWritesOnlyTheEdit) {
  auto* v = OpenTimers(14);
  ASSERT_NE(v, nullptr);
  ExpectScrollReachesEveryControl(v);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.control);
    if (r.shownText)
      EXPECT_EQ(SelectedText(v, r.control), Text(r.shownText));
    else
      EXPECT_EQ(v->GetDlgItem(r.control)->GetWindowTextString(), std::to_string(r.stored));
  }
  EXPECT_EQ(v->GetDlgItem(1153)->GetWindowTextString(), Text(10377));
  // The answer 1 means there is nothing to save; an edited screen answers 0.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  // One list and one number field are edited, so both kinds of control are covered by a single
  // save: `writes` rises by one for the Apply, not by one for each edit.
  Combo(v, 1096)->SetCurSel(3);
  v->GetDlgItem(1101)->SetWindowText("7");
  Apply(v);
  ASSERT_EQ(host_->writes, 1);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.control);
    // Item 0x100000C8 goes from 8 to 3 and 0x100000CD from 32 to 7; the other rows must still hold
    // what SetUp stored.
    const DWORD expected = r.control == 1096 ? 3 : r.control == 1101 ? 7 : r.stored;
    EXPECT_EQ(Num(r.item, 0), expected);
  }
  Apply(v);
  EXPECT_EQ(host_->writes, 1) << "saved: a second Apply writes nothing";
}

TEST_F(TimersScreen, NumberFieldsAreCorrectedWhileTyping) {
  auto* v = OpenTimers(0);
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* typed;
    // The accepted range is 1 to 32: an empty text and 0 become 1, 33 and 99 become 32. The text
    // is read back without pumping messages, so the correction has to happen inside SetWindowText.
    const char* shown;
  } cases[] = {{"", "1"}, {"0", "1"}, {"33", "32"}, {"99", "32"}, {"5", "5"}, {"32", "32"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    v->GetDlgItem(1100)->SetWindowText(c.typed);
    EXPECT_EQ(v->GetDlgItem(1100)->GetWindowTextString(), c.shown);
  }
  EXPECT_EQ(CViewSysTimers::CorrectDurationText("-4"), "1");
  EXPECT_EQ(CViewSysTimers::CorrectDurationText("1x"), "1");
}

TEST_F(TimersScreen, ModelVariantsHideAndCloseUpRowsButWriteEveryItem) {
  struct Case {
    int model;
    std::vector<int> hidden;
    std::vector<int> shown;
  } cases[] = {
      {0, {1155, 1093}, {1137, 1183, 1164, 1100, 1188}},
      {1, {1155, 1093, 1162, 1163, 1164, 1167, 1100, 1172, 1182, 1186, 1187, 1189, 1188}, {1101, 1183, 1185}},
      {14, {1167, 1100, 1172, 1137, 1183}, {1155, 1093, 1101, 1184, 1186}},
  };
  for (const Case& c : cases) {
    // The plain screen has the same number as the one under test, so it must be closed and its
    // frame gone before the next opens. Only its positions are kept.
    SCOPED_TRACE(c.model);
    // Where the rows are on a screen without moves.
    auto* plain = OpenTimers(0);
    ASSERT_NE(plain, nullptr);
    const RECT durationRow = Place(plain, 1100);
    const RECT dialRows[] = {Place(plain, 1183), Place(plain, 1184), Place(plain, 1185)};
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));

    auto* v = OpenTimers(c.model);
    ASSERT_NE(v, nullptr);
    for (int id : c.hidden) EXPECT_FALSE(Shown(v, id)) << id;
    for (int id : c.shown) EXPECT_TRUE(Shown(v, id)) << id;
    // Models 1 and 14 hide the row of 1100, and the row of 1101 moves up into its place. Model 0
    // shows both, so nothing moves.
    if (c.model != 0) {
      EXPECT_EQ(Place(v, 1101).top, durationRow.top) << "CO to CO duration closes up";
    }
    // With 1183 hidden, each later row moves up one place: 1184 to where 1183 was, 1185 to 1184's
    // and 1186 to 1185's.
    if (c.model == 14) {
      EXPECT_EQ(Place(v, 1184).top, dialRows[0].top);
      EXPECT_EQ(Place(v, 1185).top, dialRows[1].top);
      EXPECT_EQ(Place(v, 1186).top, dialRows[2].top);
    }
    // The count runs on from the case before, so it is cleared to make the single write below
    // belong to this OK.
    host_->writes = 0;
    // The item was loaded as 2, so choosing entry 0 is a real change; without one, OK would have
    // nothing to write.
    Combo(v, 1082)->SetCurSel(0);
    v->SendMessage(WM_COMMAND, 1007);
    EXPECT_EQ(host_->writes, 1);
    EXPECT_EQ(Num(0x100000D5, 0), 2u) << "a hidden list's item is written as loaded";
    EXPECT_EQ(Num(0x100000D4, 0), 17u);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
    // OK has stored 0. Unless 2 is put back, the next case would choose the entry already loaded
    // and write nothing.
    SetNum(0x10000071, 0, 2);
  }
}

TEST_F(TimersScreen, Model8NamesItsOwnSeventhDialingStartEntryAndAValueBeyondTheListIsKept) {
  // 40 has no entry in the list, so the list opens with no selection (-1). The edit of another
  // list makes Apply really save, which shows that 40 survives a write and not just an Apply that
  // is skipped.
  SetNum(0x100000C8, 0, 40);
  auto* v = OpenTimers(8);
  ASSERT_NE(v, nullptr);
  // The stored 6 selects the seventh entry, whose text is 10457 on this model instead of the 10455
  // in kRows.
  EXPECT_EQ(SelectedText(v, 1183), Text(10457));
  EXPECT_EQ(Combo(v, 1096)->GetCurSel(), -1);
  Combo(v, 1082)->SetCurSel(1);
  Apply(v);
  EXPECT_EQ(Num(0x100000C8, 0), 40u);
  EXPECT_EQ(Num(0x10000071, 0), 1u);
}

}  // namespace

namespace {

// The program list's keys focus their control and every control shows its key; anything else
// asks for the first list.
TEST_F(TimersScreen, KeysFocusTheirControlsAndTheControlsShowTheirKeys) {
  struct Key {
    int key, control;
  } keys[] = {{101, 1082}, {102, 1083}, {201, 1096}, {202, 1094}, {301, 1095}, {302, 1084},
              {401, 1164}, {501, 1169}, {502, 1100}, {503, 1101}, {601, 1183}, {602, 1184},
              {603, 1185}, {604, 1186}, {701, 1188}};
  for (const Key& k : keys) host_->noteTitles[{106, k.key}] = "T" + std::to_string(k.key);
  auto* v = OpenTimers(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1082)) << "opened without a control: the first list";
  auto note = [&] { return v->GetDlgItem(1013)->GetWindowTextString(); };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    // The focus is parked on the last list so that the activation has to move it; only key 701
    // names that list itself.
    v->GetDlgItem(1188)->SetFocus();
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(k.key));
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(k.control));
    EXPECT_EQ(note(), "[106-" + std::to_string(k.key) + "] T" + std::to_string(k.key));
    v->GetDlgItem(1013)->SetWindowText("");
    // SetFocus on a control that already has the focus gives no focus message, so the focus first
    // goes elsewhere: to 1082, or to 1083 when 1082 is the control under test.
    v->GetDlgItem(k.key == 101 ? 1083 : 1082)->SetFocus();
    v->GetDlgItem(k.control)->SetFocus();
    Pump();
    EXPECT_EQ(note(), "[106-" + std::to_string(k.key) + "] T" + std::to_string(k.key)) << "focused by the user";
  }
  // 1083 and 1100 are control ids, not keys, and 999 is neither; all three fall back to 1082,
  // whose key is 101.
  for (int other : {1083, 1100, 999}) {
    SCOPED_TRACE(other);
    v->GetDlgItem(1188)->SetFocus();
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(other));
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1082));
    EXPECT_EQ(note(), "[106-101] T101");
  }
  // The message carries the button's window handle and is handled before SendMessage returns, so
  // no pumping is needed.
  v->SendMessage(WM_BUTTON_SETFOCUS, static_cast<WPARAM>(v->GetDlgItem(1007)->m_hWnd));
  EXPECT_EQ(note(), "") << "a button's focus empties the note line";
}

}  // namespace
