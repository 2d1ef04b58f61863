// The CO incoming and outgoing screen: the line shown of three with its extensions' labels and
// the delays per model, edits on two lines saved as exactly the nine items' words, the check that
// every time mode lets some extension call out (codes per flow, focus on the column), the delay
// that follows its ringing flag, and the copy of a line's 24 slots to the lines chosen.
#include "console/core/AppTexts.h"
#include "console/screens/coline/ViewCOIncoming.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using namespace coline;
using V = CViewCOIncoming;

class COIncoming : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    for (DWORD item : {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3, kItemRing1, kItemRing2, kItemRing3, kItemDelay1,
                       kItemDelay2, kItemDelay3})
      Item(item, 768);
    // Extension 1 of line 1 may call out in every mode (the screen's check passes).
    for (DWORD item : {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3}) SetW(item, Slot(0, 0), 1);
  }
  V* Open(int model = 0) { return OpenAs<V>(V::kScreenId, model); }
  static int Row(int slot) { return V::kFirstRow + slot; }
};

TEST_F(COIncoming, FillsTheFirstLineWithLabelsAndTheDelaysOfTheModel) {
  SetW(kItemRing1, Slot(0, 1), 1);
  SetW(kItemDelay1, Slot(0, 1), 2);
  SetW(kItemDelay2, Slot(0, 3), 7);  // no delay has this value
  SetW(kItemRing3, Slot(1, 0), 1);   // line 2: not shown
  struct Case {
    int model;
    UINT delay2;
  };
  for (const Case& c : {Case{0, 11100}, Case{12, 11102}}) {
    SCOPED_TRACE(c.model);
    V* v = Open(c.model);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    CGridCtrlEx* g = G(v, V::kGrid);
    EXPECT_EQ(SelectedText(v, V::kLineList), "1");
    EXPECT_EQ(Combo(v, V::kLineList)->GetCount(), kLines);
    EXPECT_EQ(g->GetItemText(Row(1), 0), "2");
    EXPECT_EQ(g->GetItemText(Row(1), 1), "Sales (102)");
    EXPECT_EQ(g->GetItemText(Row(2), 1), "103");
    EXPECT_TRUE(Checked(g, Row(1), V::kColRing1));
    EXPECT_EQ(g->GetItemText(Row(1), V::kColDelay1), Text(c.delay2));
    EXPECT_FALSE(ReadOnly(g, Row(1), V::kColDelay1));
    // A delay the list lacks shows the first one, read-only while its ring is off, and is kept.
    EXPECT_EQ(g->GetItemText(Row(3), V::kColDelay2), Text(11098));
    EXPECT_TRUE(ReadOnly(g, Row(3), V::kColDelay2));
    EXPECT_FALSE(Checked(g, Row(0), V::kColRing3));
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    CloseAll();
  }
}

TEST_F(COIncoming, EditsOfTwoLinesSaveTheNineItemsAndNothingElse) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // A name changed meanwhile by another screen: the screen must not write its old labels back.
  PutText(kItemExtNames, 20, "Later");
  std::map<DWORD, std::vector<BYTE>> expected = host_->store;
  auto expect = [&](DWORD item, int index, std::int32_t value) {
    std::memcpy(expected[item].data() + 4 * index, &value, 4);
  };
  CGridCtrlEx* g = G(v, V::kGrid);
  Check(g, Row(4), V::kColRing2, 1);
  Notify(v, V::kGrid, GVN_ENDLABELEDIT, Row(4), V::kColRing2);
  EXPECT_FALSE(ReadOnly(g, Row(4), V::kColDelay2)) << "the delay follows its ring";
  g->SetItemText(Row(4), V::kColDelay2, Text(11101));
  expect(kItemRing2, Slot(0, 4), 1);
  expect(kItemDelay2, Slot(0, 4), 3);
  Pick(v, V::kLineList, 2);
  EXPECT_FALSE(Checked(g, Row(4), V::kColRing2)) << "line 3 shows its own values";
  Check(g, Row(7), V::kColOutgoing3, 1);
  expect(kItemOutgoing3, Slot(2, 7), 1);
  Pick(v, V::kLineList, 0);
  EXPECT_TRUE(Checked(g, Row(4), V::kColRing2)) << "the edits of line 1 stay";
  Apply(v);
  Pump();
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(host_->store, expected);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // OK with nothing changed writes nothing and closes.
  Ok(v);
  EXPECT_TRUE(Closed(V::kScreenId));
  EXPECT_EQ(host_->writes, 1);
}

TEST_F(COIncoming, EachTimeModeNeedsAnExtensionThatCallsOut) {
  struct Case {
    const char* flow;
    int button;  // 1006 Apply, 1007 OK, 1008 Cancel then Yes
    const char* code;
  };
  const Case cases[] = {{"Apply", 1006, "01208302"}, {"OK", 1007, "01208303"}, {"Cancel-Yes", 1008, "01208304"}};
  // Mode 2 has no extension calling out on lines 1 to 3 (line 4 does not count).
  SetW(kItemOutgoing2, Slot(0, 0), 0);
  SetW(kItemOutgoing2, Slot(3, 0), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    V* v = Open();
    ASSERT_NE(v, nullptr);
    Pick(v, V::kLineList, 1);
    Check(G(v, V::kGrid), Row(2), V::kColRing1, 1);  // a change elsewhere
    const std::vector<std::string> boxes =
        AnswerBoxes(c.button == 1008 ? std::vector<int>{1007, 1007} : std::vector<int>{1007}, [&] { v->SendMessage(WM_COMMAND, c.button); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().rfind(Text(11106), 0), 0u) << boxes.back();
    EXPECT_EQ(Code(boxes.back()), c.code);
    EXPECT_EQ(host_->writes, 0);
    EXPECT_NE(host_->windows.FindScreen(V::kScreenId), 0u);
    CGridCtrlEx* g = G(v, V::kGrid);
    const CCellID focus = g->GetFocusCell();
    EXPECT_EQ(focus.row, Row(0));
    EXPECT_EQ(focus.col, V::kColOutgoing2);
    CloseAll();
  }
  // The commit of all screens is refused too.
  V* v = Open();
  Check(G(v, V::kGrid), Row(2), V::kColRing1, 1);
  EXPECT_NE(AnswerBoxes({1007}, [&] { EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 1), 1); }).size(), 0u);
}

TEST_F(COIncoming, CopyOfLineOneTakesAllItsSlotsToTheLinesChosen) {
  for (int slot = 0; slot < 24; ++slot) {
    SetW(kItemRing3, Slot(0, slot), slot % 2);
    SetW(kItemDelay1, Slot(0, slot), slot % 4);
    SetW(kItemOutgoing2, Slot(0, slot), 1);
  }
  SetW(kItemDelay1, Slot(3, 5), 3);  // line 4 is no target
  const std::map<DWORD, std::vector<BYTE>> before = host_->store;
  V* v = Open();
  ASSERT_NE(v, nullptr);
  std::vector<std::string> entries;
  const std::vector<std::string> boxes = CopyThroughDialog(v, V::kScreenId, V::kCopy, {0, 1}, [&](CDlgCopyTo& d) {
    entries = ListTexts(&d, 1156);
    EXPECT_EQ(d.GetWindowTextString(), AppFormat(11104, 1));
    EXPECT_EQ(d.GetDlgItem(1155)->GetWindowTextString(), Text(11105));
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()) << "nothing chosen yet";
  });
  EXPECT_EQ(entries, (std::vector<std::string>{AppFormat(11268, 2), AppFormat(11268, 3)}));
  EXPECT_EQ(boxes, (std::vector<std::string>{Text(11271), Text(11110)}));
  EXPECT_EQ(SelectedText(v, V::kLineList), "1") << "the source line stays shown";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  EXPECT_EQ(host_->writes, 0) << "nothing is written before Apply";
  Apply(v);
  Pump();
  for (DWORD item : {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3, kItemRing1, kItemRing2, kItemRing3, kItemDelay1,
                     kItemDelay2, kItemDelay3}) {
    for (int slot = 0; slot < 24; ++slot) {
      for (int line : {1, 2}) EXPECT_EQ(W(item, Slot(line, slot)), W(item, Slot(0, slot))) << item << " " << line << " " << slot;
      EXPECT_EQ(W(item, Slot(3, slot)), static_cast<std::int32_t>(before.at(item)[4 * Slot(3, slot)])) << item;
    }
  }
}

TEST_F(COIncoming, ActivationFocusesTheColumnOfItsId) {
  const std::pair<int, int> cases[] = {{101, V::kColOutgoing1}, {106, V::kColRing3}, {109, V::kColDelay3}};
  V* v = Open();
  ASSERT_NE(v, nullptr);
  for (auto [id, col] : cases) {
    SCOPED_TRACE(id);
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(id));
    EXPECT_EQ(G(v, V::kGrid)->GetFocusCell().col, col);
    EXPECT_EQ(G(v, V::kGrid)->GetFocusCell().row, Row(0));
  }
  v->SendMessage(WM_SCREEN_ACTIVATE, 555);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kLineList));
}

}  // namespace
