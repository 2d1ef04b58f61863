// The CO line mode screen: the kinds each model and PBX kind offer, the destination cell that
// follows its kind (a list or "N/A"), the records of lines 4 to 8 kept, a kind the screen does
// not offer kept with its destination, and the announcement of a line going to or from DISA.
#include "console/core/AppTexts.h"
#include "console/screens/coline/ViewCoLineMode.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using namespace coline;
using V = CViewCoLineMode;

class CoLineMode : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    for (DWORD item : {kItemModeA, kItemModeB, kItemModeC}) Item(item, 64);
  }
  V* Open(int model = 0, int pbx = 1) { return OpenAs<V>(V::kScreenId, model, pbx); }
  static int Row(int line) { return V::kFirstRow + line; }
  static std::vector<std::string> Options(CGridCtrlEx* g, int row, int col) {
    auto* c = dynamic_cast<CGridCellCombo*>(g->GetCell(row, col));
    return c ? c->GetOptions() : std::vector<std::string>{};
  }
  // A kind chosen in a kind cell as the grid reports the end of the edit.
  void ChooseKind(V* v, int line, int mode, UINT kindText) {
    G(v, V::kGrid)->SetItemText(Row(line), V::KindColumn(mode), Text(kindText));
    Notify(v, V::kGrid, GVN_ENDLABELEDIT, Row(line), V::KindColumn(mode));
  }
};

TEST_F(CoLineMode, TheKindsOfferedFollowTheModelAndThePbxKind) {
  struct Case {
    int model, pbx;
    bool ucd, message;
  };
  for (const Case& c : {Case{0, 1, true, true}, Case{1, 1, false, true}, Case{0, 2, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.pbx);
    V* v = Open(c.model, c.pbx);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    const std::vector<std::string> kinds = Options(G(v, V::kGrid), Row(0), 1);
    auto has = [&](UINT t) { return std::find(kinds.begin(), kinds.end(), Text(t)) != kinds.end(); };
    EXPECT_TRUE(has(11074) && has(11075) && has(11076) && has(11079));
    EXPECT_EQ(has(11077), c.ucd);
    EXPECT_EQ(has(11078), c.message);
    CloseAll();
  }
}

TEST_F(CoLineMode, TheDestinationFollowsItsKind) {
  SetNum(kItemModeB, 8, 1);       // line 2, mode B: extension slot 2
  SetNum(kItemModeB, 12, 2);
  SetNum(kItemModeC, 0, 6);       // line 1, mode C: numbered 24
  SetNum(kItemModeC, 4, 24);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = G(v, V::kGrid);
  EXPECT_EQ(g->GetItemText(Row(1), 4), AppFormat(11080, 2, "Sales", 102));
  EXPECT_EQ(Options(g, Row(1), 4).size(), 8u);
  EXPECT_EQ(g->GetItemText(Row(0), 6), AppFormat(11082, 24));
  EXPECT_EQ(g->GetItemText(Row(0), 2), Text(10256));
  EXPECT_TRUE(ReadOnly(g, Row(0), 2));
  ChooseKind(v, 0, 0, 11075);
  EXPECT_FALSE(ReadOnly(g, Row(0), 2));
  EXPECT_EQ(g->GetItemText(Row(0), 2), AppFormat(11081, 1, 101)) << "its first extension";
  ChooseKind(v, 1, 1, 11074);
  EXPECT_EQ(g->GetItemText(Row(1), 4), Text(10256));
  EXPECT_TRUE(ReadOnly(g, Row(1), 4));
  ChooseKind(v, 2, 0, 11076);
  g->SetItemText(Row(2), 2, AppFormat(11083, 5));
  Apply(v);
  Pump();
  EXPECT_EQ(Num(kItemModeA, 0), 1u);
  EXPECT_EQ(Num(kItemModeA, 4), 1u);
  EXPECT_EQ(Num(kItemModeB, 8), 0u);
  EXPECT_EQ(Num(kItemModeB, 12), 0u) << "a kind without a destination stores 0";
  EXPECT_EQ(Num(kItemModeA, 16), 2u);
  EXPECT_EQ(Num(kItemModeA, 20), 5u);
  EXPECT_EQ(Num(kItemModeC, 4), 24u);
}

TEST_F(CoLineMode, WhatTheScreenDoesNotShowIsKeptAsRead) {
  SetNum(kItemModeA, 0, 4);   // UCD, which model 1 does not offer
  SetNum(kItemModeA, 4, 3);
  SetNum(kItemModeB, 0, 1);   // an extension slot no list entry names
  SetNum(kItemModeB, 4, 17);
  SetNum(kItemModeC, 8 * 5, 2);  // line 6
  SetNum(kItemModeC, 8 * 5 + 4, 7);
  const std::map<DWORD, std::vector<BYTE>> before = host_->store;
  V* v = Open(1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = G(v, V::kGrid);
  EXPECT_EQ(g->GetItemText(Row(0), 1), "") << "a kind not offered shows no name";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  ChooseKind(v, 2, 2, 11079);
  Apply(v);
  Pump();
  std::map<DWORD, std::vector<BYTE>> expected = before;
  expected[kItemModeC][16] = 5;
  EXPECT_EQ(host_->store, expected);
}

TEST_F(CoLineMode, ALineGoingToOrFromDisaIsAnnounced) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  ChooseKind(v, 1, 1, 11076);
  Apply(v);
  Pump();
  EXPECT_EQ(Announced(kItemModeA), 1);
  EXPECT_EQ(Num(kItemModeB, 8), 2u);
  EXPECT_EQ(Num(kItemModeB, 12), 1u) << "a new kind starts at its first destination";
  ChooseKind(v, 0, 2, 11075);  // no DISA change
  Apply(v);
  Pump();
  EXPECT_EQ(Announced(kItemModeA), 1);
  ChooseKind(v, 2, 0, 11076);  // a second line to DISA: the DISA screens list it too
  Apply(v);
  Pump();
  EXPECT_EQ(Announced(kItemModeA), 2);
  host_->writeResult = 0;
  ChooseKind(v, 2, 0, 11074);
  Apply(v);
  Pump();
  EXPECT_EQ(Announced(kItemModeA), 2) << "a failed save announces nothing";
}

}  // namespace
