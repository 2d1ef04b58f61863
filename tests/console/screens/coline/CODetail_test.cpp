// The CO detail screen: the columns each model has (and the items it leaves as read), the words
// of the three lines saved, the pause time stored from 1, and the host access codes gathered at
// the left without counting as a change when they read as before.
#include "console/screens/coline/ViewCODetail.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using namespace coline;
using V = CViewCODetail;

constexpr DWORD kWordItems[] = {kItemConnection, kItemDialMode, kItemPulseSpeed, kItemPauseTime, kItemDisconnect,
                                kItemFlashTime,  kItemReverse,  kItemCpcTime,    kItemCpcOutgoing, kItemCallerIdType,
                                kItemDtmfTime,   kItemRingTone, kItemPayTone};

class CODetail : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    for (DWORD item : kWordItems) Item(item, 32);
    Item(kItemHostCodes, 256);
    for (int line = 0; line < 8; ++line) SetW(kItemPauseTime, line, 1);
  }
  V* Open(int model) { return OpenAs<V>(V::kScreenId, model); }
  static int Row(int line) { return V::kFirstRow + line; }
  static constexpr int kCodeCol = V::kFirstCodeColumn;
};

TEST_F(CODetail, EachModelHasItsColumnsAndKeepsWhatItLacks) {
  struct Case {
    int model;
    int columns1, columns2;
  };
  // Against model 0, model 14 has one column fewer in the first grid, model 1 one fewer in the
  // second and model 3 one more there. The pause time is read at column 12 for all four, which is
  // the last of 13 columns.
  for (const Case& c : {Case{0, 14, 8}, Case{14, 13, 8}, Case{1, 14, 7}, Case{3, 14, 9}}) {
    SCOPED_TRACE(c.model);
    // Nonzero marks, so that a save writing 0 for a column the model lacks would show.
    SetW(kItemDisconnect, 0, 3);
    SetW(kItemRingTone, 0, 1);
    SetW(kItemPayTone, 0, 1);
    V* v = Open(c.model);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    EXPECT_EQ(G(v, V::kGrid1)->GetColumnCount(), c.columns1);
    EXPECT_EQ(G(v, V::kGrid2)->GetColumnCount(), c.columns2);
    EXPECT_EQ(G(v, V::kGrid1)->GetItemText(Row(0), 12), Text(11134)) << "a stored 1 is the first pause time";
    // An edit elsewhere saves; what the model lacks stays as read.
    dynamic_cast<CGridCellCheck*>(G(v, V::kGrid1)->GetCell(Row(1), 1))->SetCheck(1);
    Apply(v);
    Pump();
    EXPECT_EQ(W(kItemConnection, 1), 1);
    EXPECT_EQ(W(kItemDisconnect, 0), 3);
    EXPECT_EQ(W(kItemRingTone, 0), 1);
    EXPECT_EQ(W(kItemPayTone, 0), 1);
    CloseAll();
    SetW(kItemConnection, 1, 0);
  }
}

TEST_F(CODetail, ChoicesOfTheThreeLinesAreStoredByTheirIndex) {
  // The stored index is the text number less 11146: 75 shows text 11221, and choosing 11147 below
  // stores 1.
  SetW(kItemCpcTime, 2, 75);
  SetW(kItemDialMode, 0, 9);  // no such mode: kept
  V* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = G(v, V::kGrid1);
  CGridCtrlEx* g2 = G(v, V::kGrid2);
  EXPECT_EQ(g2->GetItemText(Row(2), 3), Text(11221));
  EXPECT_EQ(g1->GetItemText(Row(0), 2), "");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // Counting from 1, text 11134 is stored as 1, so 11137, three further on, is stored as 4.
  g1->SetItemText(Row(1), 12, Text(11137));
  g2->SetItemText(Row(0), 5, Text(11225));
  g2->SetItemText(Row(2), 3, Text(11147));
  Apply(v);
  Pump();
  EXPECT_EQ(W(kItemPauseTime, 1), 4);
  EXPECT_EQ(W(kItemCallerIdType, 0), 2);
  EXPECT_EQ(W(kItemCpcTime, 2), 1);
  EXPECT_EQ(W(kItemDialMode, 0), 9);
}

TEST_F(CODetail, HostCodesAreGatheredAtTheLeft) {
  PutText(kItemHostCodes, 32 + 2 * 4, "7");  // line 2: slot 2 only, as another program left it
  PutText(kItemHostCodes, 32 + 5 * 4, "#1");
  V* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = G(v, V::kGrid1);
  EXPECT_EQ(g->GetItemText(Row(1), kCodeCol), "7");
  EXPECT_EQ(g->GetItemText(Row(1), kCodeCol + 1), "#1");
  EXPECT_EQ(g->GetItemText(Row(1), kCodeCol + 2), "");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "codes that read as before are no change";
  // Typed into the third and sixth code columns, the codes end in slots 0 and 1, bytes 0 and 4.
  // The slots typed into, bytes 8 and 20, are left empty, and after Apply the grid shows the
  // gathered order too.
  g->SetItemText(Row(0), kCodeCol + 2, "12");
  g->SetItemText(Row(0), kCodeCol + 5, "*9");
  Apply(v);
  Pump();
  EXPECT_EQ(TextAt(kItemHostCodes, 0, 4), "12");
  EXPECT_EQ(TextAt(kItemHostCodes, 4, 4), "*9");
  EXPECT_EQ(TextAt(kItemHostCodes, 8, 4), "");
  EXPECT_EQ(TextAt(kItemHostCodes, 20, 4), "");
  EXPECT_EQ(g->GetItemText(Row(0), kCodeCol), "12");
  EXPECT_EQ(g->GetItemText(Row(0), kCodeCol + 1), "*9");
  EXPECT_EQ(g->GetItemText(Row(0), kCodeCol + 5), "");
  EXPECT_EQ(TextAt(kItemHostCodes, 32 + 8, 4), "7") << "line 2 keeps its slots";
}

}  // namespace
