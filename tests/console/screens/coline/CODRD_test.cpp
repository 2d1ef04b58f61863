// The CO DRD screen: the two ring patterns on their tabs with their own ringing selections, edits
// on two lines saved as the nine items' words, the copy of a line (its flag, both selections and
// all 24 slots of each pattern) to the lines chosen, a row copied on one tab pasted on the other,
// and the focus of the program list's ids.
#include "console/core/AppTexts.h"
#include "console/screens/coline/ViewCODRD.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using namespace coline;
using V = CViewCODRD;

// Lays out the nine DRD items before a test opens the view: three hold one word per line, six hold
// one word per slot of a line. Tests store their starting words first and call Open afterwards.
class CODRD : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    // 32 bytes are 8 lines of one four-byte word; the 768 below are 8 lines of 24 slots, 8 * 24 *
    // 4.
    for (DWORD item : {kItemDrd, kItemDrd2Ring, kItemDrd3Ring}) Item(item, 32);
    for (DWORD item : {kItemDrd2A, kItemDrd2B, kItemDrd2C, kItemDrd3A, kItemDrd3B, kItemDrd3C}) Item(item, 768);
  }
  V* Open() { return OpenAs<V>(V::kScreenId, 0); }
  static int Row(int slot) { return V::kFirstRow + slot; }
  CTabCtrl* Tabs(V* v) { return dynamic_cast<CTabCtrl*>(v->GetDlgItem(V::kTabs)); }
};

TEST_F(CODRD, EachPatternHasItsTabItsGridAndItsRingingSelection) {
  SetW(kItemDrd, 0, 1);
  SetW(kItemDrd2Ring, 0, 2);
  SetW(kItemDrd3Ring, 0, 1);
  SetW(kItemDrd3B, Slot(0, 1), 1);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  ASSERT_EQ(Tabs(v)->GetItemCount(), 2);
  TCITEM item;
  item.mask = TCIF_TEXT;
  Tabs(v)->GetItem(0, &item);
  EXPECT_EQ(item.text, AppFormat(11234, 2));
  Tabs(v)->GetItem(1, &item);
  EXPECT_EQ(item.text, AppFormat(11234, 3));
  EXPECT_EQ(Button(v, V::kDrdCheck)->GetCheck(), 1);
  EXPECT_EQ(SelectedText(v, V::kRinging2), Text(11238));
  EXPECT_TRUE(Shown(v, V::kRinging2));
  EXPECT_FALSE(Shown(v, V::kRinging3));
  EXPECT_TRUE(G(v, V::kGrid2)->IsWindowVisible());
  EXPECT_FALSE(G(v, V::kGrid3)->IsWindowVisible());
  // The hidden grid is filled already: its label is read before the second tab has been chosen.
  EXPECT_EQ(G(v, V::kGrid3)->GetItemText(Row(1), 1), "Sales (102)");
  v->SelectTab(1);
  EXPECT_FALSE(Shown(v, V::kRinging2));
  EXPECT_TRUE(Shown(v, V::kRinging3));
  EXPECT_EQ(SelectedText(v, V::kRinging3), Text(11237));
  EXPECT_TRUE(Checked(G(v, V::kGrid3), Row(1), 3));
  EXPECT_EQ(SelectedText(v, V::kLineList), "1") << "the tab leaves the line as it is";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(CODRD, EditsOfBothTabsOfTwoLinesSaveTheNineItems) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // The whole store is copied before the edits and patched word by word, so the one comparison at
  // the end also catches a stray write to another line, slot or item.
  std::map<DWORD, std::vector<BYTE>> expected = host_->store;
  auto expect = [&](DWORD item, int index, std::int32_t value) { std::memcpy(expected[item].data() + 4 * index, &value, 4); };
  Button(v, V::kDrdCheck)->SetCheck(1);
  Check(G(v, V::kGrid2), Row(7), 4, 1);
  v->SelectTab(1);
  Pick(v, V::kRinging3, 2);
  expect(kItemDrd, 0, 1);
  expect(kItemDrd2C, Slot(0, 7), 1);
  expect(kItemDrd3Ring, 0, 2);
  Pick(v, V::kLineList, 1);
  EXPECT_EQ(Button(v, V::kDrdCheck)->GetCheck(), 0);
  Check(G(v, V::kGrid3), Row(0), 2, 1);
  expect(kItemDrd3A, Slot(1, 0), 1);
  Pick(v, V::kLineList, 0);
  EXPECT_TRUE(Checked(G(v, V::kGrid2), Row(7), 4));
  EXPECT_EQ(SelectedText(v, V::kRinging3), Text(11238));
  Apply(v);
  Pump();
  EXPECT_EQ(host_->store, expected);
}

TEST_F(CODRD, CopyOfALineTakesItsFlagSelectionsAndEverySlot) {
  SetW(kItemDrd, 0, 1);
  SetW(kItemDrd2Ring, 0, 1);
  SetW(kItemDrd3Ring, 0, 2);
  for (int slot = 0; slot < 24; ++slot) {
    // Opposite alternating values make a copy that slips by one slot visible: slot 3 has 1 in 2B
    // and 0 in 3C.
    SetW(kItemDrd2B, Slot(0, slot), slot % 2);
    SetW(kItemDrd3C, Slot(0, slot), 1 - slot % 2);
  }
  V* v = Open();
  ASSERT_NE(v, nullptr);
  std::vector<std::string> entries;
  CopyThroughDialog(v, V::kScreenId, V::kCopy, {1}, [&](CDlgCopyTo& d) {
    entries = ListTexts(&d, 1156);
    EXPECT_EQ(d.GetWindowTextString(), AppFormat(11266, 1));
  });
  EXPECT_EQ(entries, (std::vector<std::string>{AppFormat(11268, 2), AppFormat(11268, 3)}));
  Ok(v);
  ASSERT_TRUE(Closed(V::kScreenId));
  EXPECT_EQ(W(kItemDrd, 2), 1);
  EXPECT_EQ(W(kItemDrd, 1), 0) << "line 2 was not chosen";
  EXPECT_EQ(W(kItemDrd2Ring, 2), 1);
  EXPECT_EQ(W(kItemDrd3Ring, 2), 2);
  for (int slot = 0; slot < 24; ++slot) {
    EXPECT_EQ(W(kItemDrd2B, Slot(2, slot)), slot % 2) << slot;
    EXPECT_EQ(W(kItemDrd3C, Slot(2, slot)), 1 - slot % 2) << slot;
  }
}

TEST_F(CODRD, ARowCopiedOnOneTabIsPastedOnTheOther) {
  SetW(kItemDrd2A, Slot(0, 0), 1);
  SetW(kItemDrd2C, Slot(0, 0), 1);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* from = G(v, V::kGrid2);
  from->SetSelectedRange(Row(0), 2, Row(0), 4);
  ASSERT_TRUE(from->CopyRow());
  // The test sends the view the row-copied notification itself; the other grid then reports copy
  // state 2 although CopyRow was not called on it.
  Notify(v, V::kGrid2, GVN_ROWCOPIED, Row(0), 2);
  v->SelectTab(1);
  CGridCtrlEx* to = G(v, V::kGrid3);
  EXPECT_EQ(to->m_nCopyState, 2);
  to->SetSelectedRange(Row(5), 2, Row(5), 4);
  ASSERT_TRUE(to->PasteRow());
  EXPECT_TRUE(Checked(to, Row(5), 2));
  EXPECT_FALSE(Checked(to, Row(5), 3));
  EXPECT_TRUE(Checked(to, Row(5), 4));
}

TEST_F(CODRD, ActivationTakesTheTabOfItsTarget) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // The view opens on the first tab, so 302, 1093 and 1094 in this order each force a real change
  // of tab. An id that names no field here, 7, falls back to the line list.
  v->SendMessage(WM_SCREEN_ACTIVATE, 302);
  EXPECT_EQ(v->CurrentTab(), 1);
  EXPECT_EQ(G(v, V::kGrid3)->GetFocusCell().row, Row(0));
  EXPECT_EQ(G(v, V::kGrid3)->GetFocusCell().col, 3);
  v->SendMessage(WM_SCREEN_ACTIVATE, 1093);
  EXPECT_EQ(v->CurrentTab(), 0);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kRinging2));
  v->SendMessage(WM_SCREEN_ACTIVATE, 1094);
  EXPECT_EQ(v->CurrentTab(), 1);
  v->SendMessage(WM_SCREEN_ACTIVATE, 7);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kLineList));
}

}  // namespace
