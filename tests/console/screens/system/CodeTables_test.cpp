// The code table screens (carrier excepted codes, account codes, automatic pause insertion
// codes) and the VR-P5520 dial strings, offscreen against the fake host: what a load shows,
// which bytes Apply writes, the account code check and the dial-string check with their coded
// messages and focus, activation and row copies across the grids.
#include <cstring>

#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/system/ViewSysCodeTables.h"
#include "console/screens/system/ViewSysP5520.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

struct CodeScreen {
  const char* name;
  const SCodeTableShape* shape;
  // A function rather than a stored pointer, so a captureless lambda can sit in the static table
  // and the class is looked up only when SetUp calls it.
  const CRuntimeClass* (*viewClass)();
  int lastLabel;  // label of the last grid's last row
};

const CodeScreen kCodeScreens[] = {
    {"carrier", &sys_screens::kCarrierShape, [] { return RUNTIME_CLASS(CViewSysCarrier); }, 20},
    {"account", &sys_screens::kAccountShape, [] { return RUNTIME_CLASS(CViewSysAccountCodes); }, 50},
    {"automatic", &sys_screens::kAutomaticShape, [] { return RUNTIME_CLASS(CViewSysAutomatic); }, 40},
};

class CodeTables : public ScreenFixture {
 protected:
  // The base class goes first because host_ comes from it. The bindings must be in place before a
  // test opens a screen, since OpenView passes nothing but the screen number.
  void SetUp() override {
    ScreenFixture::SetUp();
    for (const CodeScreen& s : kCodeScreens) CChildFrame::BindScreenViewClass(s.shape->screenId, s.viewClass());
    CChildFrame::BindScreenViewClass(110, RUNTIME_CLASS(CViewSysP5520));
    // 216 bytes are the nine dial strings of 24 bytes each, all empty. Put writes into this block
    // and relies on the zeros behind its text.
    host_->store[CViewSysP5520::kItem] = std::vector<BYTE>(216, 0);
  }
  // Returns null when the window found is not a CViewFormBase, so callers assert on the result
  // before using it. Pump runs between opening and lookup to let queued messages through.
  CViewFormBase* OpenView(int screenId) {
    host_->screens.OpenScreen(screenId, 0);
    Pump();
    return dynamic_cast<CViewFormBase*>(CWnd::FromHandle(host_->windows.FindScreen(screenId)));
  }
  // A store with a full-length code in slot 0, a short one in the last slot and filler 0xA5
  // behind every code.
  std::vector<BYTE>& Seed(const SCodeTableShape& s) {
    // The result refers to the host's own store, not to a copy. A test that wants the bytes as
    // they were before a save must copy them, as ApplyWritesExactlyTheEditedSlotAndKeepsTheFiller
    // does.
    std::vector<BYTE>& block = host_->store[s.item];
    block.assign(static_cast<std::size_t>(s.codes * s.slotSize), 0);
    for (int n = 0; n < s.codes; ++n) {
      // Runs from the end of the code to the end of the slot, so a shape whose codes fill their
      // slots gets no filler at all.
      for (int b = s.codeLength; b < s.slotSize; ++b) block[static_cast<std::size_t>(n * s.slotSize + b)] = 0xA5;
    }
    // Cut to exactly the code length, so slot 0 holds no terminator: a length of 4 gives "1234"
    // with the next byte already outside the code. A reader that looks for a zero would run on.
    const std::string full = std::string("123456789012").substr(0, static_cast<std::size_t>(s.codeLength));
    std::memcpy(block.data(), full.data(), full.size());
    std::memcpy(block.data() + (s.codes - 1) * s.slotSize, "4711", 4);
    return block;
  }
  // Reads at most width bytes, because a code or dial string that fills its slot has no
  // terminator. A shorter one ends at its first zero.
  std::string Slot(DWORD item, int offset, int width) {
    const char* p = reinterpret_cast<const char*>(host_->store[item].data() + offset);
    return std::string(p, strnlen(p, static_cast<std::size_t>(width)));
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
};

TEST_F(CodeTables, LoadShowsEverySlotInItsGridWithNumbersAcrossTheGrids) {
  for (const CodeScreen& s : kCodeScreens) {
    SCOPED_TRACE(s.name);
    const SCodeTableShape& shape = *s.shape;
    Seed(shape);
    CViewFormBase* v = OpenView(shape.screenId);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    // Ten codes go in a grid, rounded up: 50 codes give 59 / 10 = 5 grids, with ids 100 to 104.
    const int grids = (shape.codes + 9) / 10;
    ASSERT_EQ(static_cast<int>(v->Grids().size()), grids);
    CGridCtrlEx* first = v->GetGrid(100);
    CGridCtrlEx* last = v->GetGrid(100 + grids - 1);
    EXPECT_EQ(first->GetItemText(0, 0), "01");
    EXPECT_EQ(first->GetItemText(9, 0), "10");
    EXPECT_EQ(last->GetItemText(9, 0), std::to_string(s.lastLabel));
    // The seeded code has no terminator, so the right length here also shows that neither the
    // filler nor the next slot was read into the text.
    EXPECT_EQ(first->GetItemText(0, 1).size(), static_cast<std::size_t>(shape.codeLength)) << "a full code, shown whole";
    EXPECT_EQ(last->GetItemText(9, 1), "4711");
    EXPECT_EQ(first->GetCell(3, 1)->GetMaxLength(), shape.codeLength);
    EXPECT_EQ(last->GetCell(3, 1)->GetInputFilter(), shape.filter);
    EXPECT_EQ(first->GetColumnWidth(0), shape.labelWidth);
    EXPECT_EQ(last->GetColumnWidth(1), shape.codeWidth);
    RECT a, b;
    first->GetWindowRect(&a);
    last->GetWindowRect(&b);
    EXPECT_EQ(b.left - a.left, (grids - 1) * shape.step) << "grids side by side";
    EXPECT_EQ(first->GetFocusCell(), CCellID(0, 1)) << "code 01 has the focus";
    // The query answers 1 for an unchanged screen and -1 when the check refuses an entry.
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    // Filler is not the user's: a change there alone is no change.
    v->ItemBuffer().Data()[shape.codeLength] ^= 0x0F;
    // Where the slot is longer than its code, the flip turns 0xA5 into 0xAA. The buffer then
    // really differs from what was read, and the answer must still be 1.
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    host_->screens.CloseAllScreens(TRUE);
    Pump(60);
  }
}

TEST_F(CodeTables, ApplyWritesExactlyTheEditedSlotAndKeepsTheFiller) {
  for (const CodeScreen& s : kCodeScreens) {
    SCOPED_TRACE(s.name);
    const SCodeTableShape& shape = *s.shape;
    // A copy, because Seed returns a reference into the store and the later Apply would change it
    // along with the expected bytes.
    const std::vector<BYTE> before = Seed(shape);
    // All three shapes run in one fixture, so the write count, the write result and the error list
    // must be reset for each pass.
    host_->writes = 0;
    host_->writeResult = 1;
    host_->commErrors.clear();
    CViewFormBase* v = OpenView(shape.screenId);
    ASSERT_NE(v, nullptr);
    v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
    EXPECT_EQ(host_->writes, 0) << "unchanged: nothing written";

    // Code 12 (grid 101, row 1) gets a new code; code 01 is emptied.
    v->GetGrid(101)->SetItemText(1, 1, "9876");
    v->GetGrid(100)->SetItemText(0, 1, "");
    host_->writeResult = -1;
    v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
    ASSERT_EQ(host_->commErrors.size(), 1u);
    // The shift binds tighter than the or, so the module code forms the high byte: module 0x12
    // with site 0x03 would give 0x1203.
    EXPECT_EQ(host_->commErrors[0].second, shape.moduleCode << 8 | shape.siteSave);
    EXPECT_EQ(v->GetGrid(101)->GetItemText(1, 1), "9876") << "a failed save keeps the edit";

    host_->writeResult = 1;
    v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
    // Two, because the host counts the failed attempt as well as the one that succeeded.
    EXPECT_EQ(host_->writes, 2);
    std::vector<BYTE> expected = before;
    // Emptying a code zeroes its codeLength bytes and no more; the filler behind it has to come
    // back as it was read.
    std::fill_n(expected.begin(), shape.codeLength, 0);
    // Grid 101, row 1 is slot (101 - 100) * 10 + 1 = 11, which the screen labels 12. The slot was
    // all zeros before its filler, so four bytes complete the expected code.
    const std::size_t slot12 = static_cast<std::size_t>(11 * shape.slotSize);
    std::memcpy(expected.data() + slot12, "9876", 4);
    EXPECT_EQ(host_->store[shape.item], expected);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "saved: unchanged again";

    v->SendMessage(WM_COMMAND, IDC_SCREEN_OK);
    EXPECT_EQ(host_->writes, 2) << "OK on a saved screen writes nothing";
    // The frame may close only after SendMessage has returned, and the next shape must start with
    // no screen open.
    EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(CodeTables, ActivationFocusesCode01AndACopiedRowMayGoToEveryGrid) {
  Seed(sys_screens::kAccountShape);
  CViewFormBase* v = OpenView(105);
  ASSERT_NE(v, nullptr);
  for (WPARAM id : {WPARAM(103), WPARAM(1007), WPARAM(0), static_cast<WPARAM>(-1)}) {
    // Moves the focus away before each activation; otherwise a pass could succeed on the focus
    // left by the one before.
    v->GetGrid(103)->SelectCellAndFocus(5, 1);
    v->SendMessage(WM_SCREEN_ACTIVATE, id);
    EXPECT_EQ(v->GetGrid(100)->GetFocusCell(), CCellID(0, 1)) << id;
  }
  CGridCtrlEx* from = v->GetGrid(102);
  from->SetSelectedRange(2, 1, 2, 1);
  from->SetFocusCell(2, 1);
  ASSERT_TRUE(from->CopyRow());
  // Copying in grid 102 puts state 2 on the other grids too, which is how they know that a row is
  // on offer.
  for (int g : {100, 101, 103, 104}) EXPECT_EQ(v->GetGrid(g)->m_nCopyState, 2) << g;
  v->GetGrid(104)->ClearCopyMark();
  // Clearing the mark in one grid takes it back everywhere, including grid 102, where the row was
  // copied.
  for (int g : {100, 101, 102, 103}) EXPECT_EQ(v->GetGrid(g)->m_nCopyState, 1) << g;
}

TEST_F(CodeTables, AnAccountCodeOfOneToThreeDigitsIsRefusedWithItsCellFocused) {
  Seed(sys_screens::kAccountShape);
  CViewFormBase* v = OpenView(105);
  ASSERT_NE(v, nullptr);
  // Grid 102 starts at slot 20, so row 4 is slot 24, labelled 25. The wrong code in grid 104 is
  // there to show that the first one in slot order gets the focus.
  v->GetGrid(102)->SetItemText(4, 1, "123");  // code 25
  v->GetGrid(104)->SetItemText(0, 1, "12");   // code 41, later in slot order
  v->GetGrid(101)->SetItemText(0, 1, "");     // empty and 4 digits are valid
  v->GetGrid(101)->SetItemText(1, 1, "0000");

  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), -1);
  EXPECT_TRUE(app_.anonymousDialogs.empty()) << "the query shows no message";
  EXPECT_EQ(v->GetGrid(102)->GetFocusCell(), CCellID(4, 1));

  // The query has already focused the bad cell. Moving away first makes the later check prove that
  // the commit sets the focus itself.
  v->GetGrid(100)->SelectCellAndFocus(0, 1);
  LRESULT answer = 0;
  // The message box holds up SendMessage until it is answered, so AnswerBox presses 1007 meanwhile
  // and returns the box's text, while the result comes out through the capture.
  const std::string text = AnswerBox(1007, [&] { answer = v->SendMessage(WM_SCREEN_COMMIT, 1); });
  EXPECT_EQ(answer, 1) << "a refused OK refuses the commit";
  // rfind with position 0 tests for a prefix: the message must begin with the table text, and the
  // error code may stand anywhere in it.
  EXPECT_EQ(text.rfind(Text(10246), 0), 0u) << text;
  EXPECT_NE(text.find("01209301"), std::string::npos) << text;
  EXPECT_EQ(v->GetGrid(102)->GetFocusCell(), CCellID(4, 1));
  EXPECT_EQ(host_->writes, 0);
  // Gives a close that was wrongly posted the time to take effect before the frames are counted.
  Pump(60);
  EXPECT_EQ(OpenFrames(), 1) << "the screen stays open";

  v->GetGrid(102)->SetItemText(4, 1, "1234");
  v->GetGrid(104)->SetItemText(0, 1, "");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  EXPECT_EQ(host_->writes, 1);
  // Code 25 is slot 24 at four bytes a slot, so it starts at byte 96.
  EXPECT_EQ(Slot(0x10000136, 24 * 4, 4), "1234");
}

// --- VR-P5520 -----------------------------------------------------------------------------------
class P5520 : public CodeTables {
 protected:
  // Copies no terminator and checks no length, so text may have at most 24 characters and the
  // entry must still be zero behind it. Call it before OpenView, which loads the store.
  void Put(int entry, const std::string& text) {
    std::memcpy(host_->store[CViewSysP5520::kItem].data() + 24 * entry, text.data(), text.size());
  }
  std::string Entry(int entry) { return Slot(CViewSysP5520::kItem, 24 * entry, 24); }
};

TEST_F(P5520, LoadShowsHeadersLabelsAndTheNineStrings) {
  Put(0, "123456789012345678901234");  // 24 characters, no terminator
  Put(8, "*9#");
  CViewFormBase* v = OpenView(110);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  CGridCtrlEx* g = v->GetGrid(100);
  ASSERT_NE(g, nullptr);
  // Row 0 holds the headers, so entry n of the item shows in row n + 1: entry 0 in row 1 and entry
  // 8 in row 9.
  EXPECT_EQ(g->GetItemText(0, 2), Text(10536));
  EXPECT_EQ(g->GetItemText(3, 0), "3");
  EXPECT_EQ(g->GetItemText(3, 1), app_.GetTextTable().FormatText(10537, 3));
  EXPECT_EQ(g->GetItemText(9, 1), Text(10538));
  EXPECT_EQ(g->GetItemText(1, 2), "123456789012345678901234");
  EXPECT_EQ(g->GetItemText(9, 2), "*9#");
  EXPECT_EQ(g->GetCell(5, 2)->GetInputFilter(), 0x3ADu);
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 2));
  v->SendMessage(WM_SCREEN_ACTIVATE, 9);
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 2));
}

TEST_F(P5520, ApplyCleansTheStringsAndRefusesABadOneWithItsCode) {
  struct Case {
    const char* name;
    const char* entry3;  // typed into row 3
    UINT text;
    const char* code;
  } cases[] = {
      {"starts with a hyphen", "-12", 10250, "01209B01"},
      {"bracket left open", "1[2", 10249, "01209B02"},
      {"both: the first counts", "-1[2", 10250, "01209B01"},
  };
  CViewFormBase* v = OpenView(110);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = v->GetGrid(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A second opening bracket closes the first, so "12[34[" becomes "12[34]", and small letters
    // become capitals. Every pass types these again because the pass before left them cleaned.
    g->SetItemText(1, 2, "12[34[");
    g->SetItemText(2, 2, "p9f");
    g->SetItemText(3, 2, c.entry3);
    // Puts the focus on another row, so that finding it on row 3 afterwards is the work of the
    // refusal.
    g->SelectCellAndFocus(9, 2);
    LRESULT answer = 0;
    const std::string text = AnswerBox(1007, [&] { answer = v->SendMessage(WM_SCREEN_COMMIT, 2); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text.rfind(Text(c.text), 0), 0u) << text;
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    EXPECT_EQ(g->GetFocusCell(), CCellID(3, 2));
    EXPECT_EQ(g->GetItemText(1, 2), "12[34]") << "entries before the bad one are cleaned";
    EXPECT_EQ(g->GetItemText(2, 2), "P9F");
    EXPECT_EQ(host_->writes, 0);
  }
  // An s opens a bracket and the next one closes it: "5s6s" becomes "5[6]". Rows 1 and 2 are
  // already clean and must pass a second cleaning unchanged.
  g->SetItemText(3, 2, "5s6s");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Entry(0), "12[34]");
  EXPECT_EQ(Entry(1), "P9F");
  EXPECT_EQ(Entry(2), "5[6]");
  EXPECT_EQ(g->GetItemText(3, 2), "5[6]");
}

TEST_F(P5520, OkAndCancelYesReportTheirOwnCodes) {
  // Entry 4 shows in row 5. Loading accepts it as it is, and the valid edit in row 1 leaves it as
  // the only cause of the refusal.
  Put(4, "1[2");  // as read: refused at the next save
  CViewFormBase* v = OpenView(110);
  ASSERT_NE(v, nullptr);
  v->GetGrid(100)->SetItemText(1, 2, "77");
  std::string text = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, IDC_SCREEN_OK); });
  EXPECT_NE(text.find("01209B04"), std::string::npos) << text;
  EXPECT_EQ(v->GetGrid(100)->GetFocusCell(), CCellID(5, 2));
  // Cancel asks; Yes runs the check; its message then keeps the screen open.
  std::vector<std::string> texts;
  QObject context;
  // Two boxes appear one after the other inside a single SendMessage, so one AnswerBox is not
  // enough. The timer fires while they are open and answers whichever it finds.
  auto* timer = new QTimer(&context);
  QObject::connect(timer, &QTimer::timeout, [&] {
    for (auto& [serial, h] : app_.anonymousDialogs) {
      if (auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h))) {
        // A box already answered can still be listed at the next tick; the same text as last time
        // means it is only closing and must not be counted again.
        if (!texts.empty() && texts.back() == box->GetText()) return;
        texts.push_back(box->GetText());
        // 1007 is Yes in the question and also dismisses the message after it. It is posted, so
        // the box handles it after this callback has returned.
        box->PostMessage(WM_COMMAND, 1007, 0);
        return;
      }
    }
  });
  timer->start(10);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL);
  timer->stop();
  ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  EXPECT_EQ(texts[0], Text(10244));
  EXPECT_NE(texts[1].find("01209B06"), std::string::npos) << texts[1];
  Pump(60);
  EXPECT_EQ(OpenFrames(), 1);
  EXPECT_EQ(host_->writes, 0);
}

}  // namespace
