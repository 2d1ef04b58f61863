// The TRS emergency dial and options screen, offscreen against the fake host through the user's
// clicks and keys: the five numbers of up to 24 digits, the lists and boxes stored as they are
// chosen, and the check time offered only while its check is on, its value kept.
#include "console/screens/trsars/ViewTRSEmergency.h"
#include "tests/console/screens/trsars/TrsArsScreenFixture.h"

namespace {

using namespace trsarstest;

using V = CViewTRSEmergency;

class TrsEmergency : public trsarstest::TrsArsScreenFixture {
 protected:
  void SetUp() override {
    TrsArsScreenFixture::SetUp();
    Item(V::kItemNumbers, 120);
    PutText(V::kItemNumbers, 0, "110");
    PutText(V::kItemNumbers, 48, "123456789012345678901234");  // 24 digits, no terminator
    for (DWORD id : {V::kItemSpeedDialClass, V::kItemLockClass, V::kItemStarHashCheck, V::kItemAnswerCheck, V::kItemCheckTime})
      Item(id, 4);
    SetNum(V::kItemLockClass, 0, 2);
    SetNum(V::kItemAnswerCheck, 0, 1);
    SetNum(V::kItemCheckTime, 0, 4);
  }
  V* Open() { return OpenView<V>(V::kScreenId); }
  bool Enabled(V* v, int id) { return v->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(TrsEmergency, LoadShowsTheNumbersAndOptionsAndEachChoiceIsStoredAsMade) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  CGridCtrlEx* grid = v->GetGrid(V::kGrid);
  EXPECT_EQ(grid->GetItemText(0, 0), "1");
  EXPECT_EQ(grid->GetItemText(4, 0), "5");
  EXPECT_EQ(grid->GetItemText(0, 1), "110");
  EXPECT_EQ(grid->GetItemText(2, 1), "123456789012345678901234");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(0, 1));
  EXPECT_EQ(SelectedText(v, V::kSpeedDialClass), "Class 1");
  EXPECT_EQ(SelectedText(v, V::kLockClass), "Class 3");
  EXPECT_EQ(SelectedText(v, V::kCheckTime), Text(11335));
  EXPECT_TRUE(Enabled(v, V::kCheckTime));

  // A list chosen counts at once; unchecking the answer check takes the time away but keeps it.
  Choose(v, V::kSpeedDialClass, 4);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  Press(v, V::kAnswerCheck);
  EXPECT_FALSE(Enabled(v, V::kCheckTime));
  Press(v, V::kStarHashCheck);
  Choose(v, V::kLockClass, 0);
  // Twenty-four digits at most, digits only.
  TypeIntoCell(grid, 1, 1, "11x9*");
  TypeIntoCell(grid, 3, 1, "9876543210987654321098765");
  ClearCell(grid, 0, 1);
  Press(v, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  std::vector<BYTE> numbers(120, 0);
  for (auto [at, text] : {std::pair{24, "119"}, {48, "123456789012345678901234"}, {72, "987654321098765432109876"}})
    std::copy(text, text + std::strlen(text), numbers.begin() + at);
  EXPECT_EQ(host_->store[V::kItemNumbers], numbers);
  EXPECT_EQ(Num(V::kItemSpeedDialClass, 0), 4u);
  EXPECT_EQ(Num(V::kItemLockClass, 0), 0u);
  EXPECT_EQ(Num(V::kItemStarHashCheck, 0), 1u);
  EXPECT_EQ(Num(V::kItemAnswerCheck, 0), 0u);
  EXPECT_EQ(Num(V::kItemCheckTime, 0), 4u) << "the time offered no more keeps its value";
  Press(v, IDC_SCREEN_OK);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(TrsEmergency, TheCheckTimeAskedForWhileItsCheckIsOffFocusesTheCheck) {
  SetNum(V::kItemAnswerCheck, 0, 0);
  host_->noteTitles[{V::kScreenId, 1087}] = "System speed dialling class";
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->GetDlgItem(V::kCheckTime)->IsWindowEnabled());
  v->SendMessage(WM_SCREEN_ACTIVATE, V::kCheckTime);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kAnswerCheck));
  v->SendMessage(WM_SCREEN_ACTIVATE, V::kSpeedDialClass);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kSpeedDialClass));
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[504-1087] System speed dialling class");
  Press(v, V::kAnswerCheck);
  v->SendMessage(WM_SCREEN_ACTIVATE, V::kCheckTime);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kCheckTime));
  v->SendMessage(WM_SCREEN_ACTIVATE, 0);
  EXPECT_EQ(v->GetGrid(V::kGrid)->GetFocusCell(), CCellID(0, 1));
}

}  // namespace
