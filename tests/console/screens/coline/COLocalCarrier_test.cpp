// The local carrier-based voice mail screen: the line's signalling, access dial and 24 labelled
// extension boxes; the access dial check (first character, open bracket) with its codes per flow,
// the line shown and the focus; the clean form stored; a save of the screen's three items only
// with lines 4 to 8 as read; the copy to chosen lines; the labels following another screen.
#include "console/core/AppTexts.h"
#include "console/screens/coline/ViewCOLocalCarrier.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using namespace coline;
using V = CViewCOLocalCarrier;

class COLocalCarrier : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    Item(kItemVmSignal, 32);
    Item(kItemVmAccess, 256);
    Item(kItemVmExtensions, 768);
    SetW(kItemVmSignal, 0, 1);
    PutText(kItemVmAccess, 0, "9P123");
    PutText(kItemVmAccess, 5 * kAccessDialBytes, "line six");  // lines 4 to 8 are kept as read
    SetW(kItemVmExtensions, Slot(0, 13), 1);
  }
  V* Open() { return OpenAs<V>(V::kScreenId, 0); }
  std::string Dial(V* v) { return v->GetDlgItem(V::kAccessDial)->GetWindowTextString(); }
  void SetDial(V* v, const std::string& text) { v->GetDlgItem(V::kAccessDial)->SetWindowText(text); }
};

TEST_F(COLocalCarrier, ShowsTheLinesSignallingDialAndLabelledExtensions) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(SelectedText(v, V::kLineList), "1");
  EXPECT_EQ(SelectedText(v, V::kSignal), Text(11260));
  EXPECT_EQ(Dial(v), "9P123");
  CGridCtrlEx* g = G(v, V::kGrid);
  EXPECT_EQ(g->GetItemText(2, 0), AppFormat(11264, 2, "Sales", 102));
  EXPECT_EQ(g->GetItemText(3, 0), AppFormat(11265, 3, 103));
  EXPECT_EQ(g->GetItemText(12, 1), AppFormat(11265, 24, 124));
  EXPECT_TRUE(Checked(g, 2, 1)) << "slot 14";
  EXPECT_FALSE(Checked(g, 1, 0));
  // A name changed on another screen relabels the boxes without a change of the screen's own.
  PutText(kItemExtNames, 30, "Desk");
  host_->screens.BroadcastItemChanged(kItemExtNames, 0);
  Pump();
  EXPECT_EQ(g->GetItemText(4, 0), AppFormat(11264, 4, "Desk", 104));
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(COLocalCarrier, AccessDialsAreCheckedOnEveryLineWithTheirCodes) {
  // What the edit refuses to take (a first '-' or bracket, an S) comes only from the stored data.
  struct Case {
    int line;  // 0-based
    bool stored;
    const char* dial;
    int button;
    UINT text;
    const char* code;
  };
  const Case cases[] = {
      {1, true, "-123", 1007, 10250, "01208411"}, {1, true, "[12]", 1006, 10250, "01208401"},
      {2, true, "1S2", 1006, 10249, "01208402"},  {0, false, "1[2", 1007, 10249, "01208412"},
      {2, true, "S1", 1008, 10250, "01208421"},   {1, false, "45[6", 1008, 10249, "01208422"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial);
    Item(kItemVmAccess, 256);
    if (c.stored) PutText(kItemVmAccess, c.line * kAccessDialBytes, c.dial);
    V* v = Open();
    ASSERT_NE(v, nullptr);
    if (!c.stored) {
      Pick(v, V::kLineList, c.line);
      SetDial(v, c.dial);
      ASSERT_EQ(Dial(v), c.dial);
    }
    Pick(v, V::kLineList, c.line == 0 ? 1 : 0);  // the error is on a line not shown
    Pick(v, V::kSignal, 2);                       // a change (Cancel asks only then)
    const std::vector<std::string> boxes = AnswerBoxes(c.button == 1008 ? std::vector<int>{1007, 1007} : std::vector<int>{1007},
                                                       [&] { v->SendMessage(WM_COMMAND, c.button); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().rfind(Text(c.text), 0), 0u) << boxes.back();
    EXPECT_EQ(Code(boxes.back()), c.code);
    Pump();
    EXPECT_EQ(SelectedText(v, V::kLineList), std::to_string(c.line + 1)) << "the line in error is shown";
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kAccessDial));
    EXPECT_EQ(host_->writes, 0);
    if (!c.stored) {
      EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), -1);
    }
    CloseAll();
  }
}

TEST_F(COLocalCarrier, ASaveWritesTheCleanDialAndOnlyTheScreensItems) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  PutText(kItemExtNames, 40, "Newer");  // another screen's change: not overwritten
  const std::map<DWORD, std::vector<BYTE>> before = host_->store;
  SetDial(v, "12[34[5p");
  Pick(v, V::kSignal, 2);
  Check(G(v, V::kGrid), 1, 0, 1);
  Apply(v);
  Pump();
  EXPECT_EQ(Dial(v), "12[34]5P") << "the edit shows what is stored";
  EXPECT_EQ(TextAt(kItemVmAccess, 0, 32), "12[34]5P");
  EXPECT_EQ(W(kItemVmSignal, 0), 2);
  EXPECT_EQ(W(kItemVmExtensions, Slot(0, 0)), 1);
  EXPECT_EQ(TextAt(kItemVmAccess, 5 * kAccessDialBytes, 32), "line six");
  EXPECT_EQ(host_->store.at(kItemExtNames), before.at(kItemExtNames));
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(COLocalCarrier, CopyOfLineOneThenOkWritesAllThreeLinesAlike) {
  for (int slot = 0; slot < 24; ++slot) SetW(kItemVmExtensions, Slot(0, slot), slot % 3 == 0);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  Pick(v, V::kLineList, 1);
  Pick(v, V::kLineList, 0);
  const std::vector<std::string> boxes = CopyThroughDialog(v, V::kScreenId, V::kCopy, {0, 1});
  EXPECT_EQ(boxes, (std::vector<std::string>{Text(11271), Text(11272)}));
  Ok(v);
  ASSERT_TRUE(Closed(V::kScreenId));
  for (int line : {1, 2}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(W(kItemVmSignal, line), 1);
    EXPECT_EQ(TextAt(kItemVmAccess, line * kAccessDialBytes, 32), "9P123");
    for (int slot = 0; slot < 24; ++slot) EXPECT_EQ(W(kItemVmExtensions, Slot(line, slot)), slot % 3 == 0 ? 1 : 0);
  }
  EXPECT_EQ(W(kItemVmSignal, 3), 0);
}

}  // namespace
