// The ARS common settings screen, offscreen against the fake host through the user's clicks and
// keys: what a load shows, the words each edit writes (the others kept as read), the interdigit
// time corrected while it is typed, and a time not set refused on OK, Apply and Cancel-Yes with
// its code and the focus on the field.
#include "console/screens/trsars/ViewARSCommon.h"
#include "tests/console/screens/trsars/TrsArsScreenFixture.h"

namespace {

using namespace trsarstest;

using V = CViewARSCommon;

class ArsCommon : public trsarstest::TrsArsScreenFixture {
 protected:
  void SetUp() override {
    TrsArsScreenFixture::SetUp();
    // CO1 on, CO2 off, CO3 a value no box shows, then five words the screen keeps.
    Pattern(V::kItemModes, 32, 0x40);
    SetNum(V::kItemModes, 0, 1);
    SetNum(V::kItemModes, 4, 0);
    SetNum(V::kItemModes, 8, 2);
    Item(V::kItemCarrierCode, 4);
    PutText(V::kItemCarrierCode, 0, "12");
    Item(V::kItemDialTone, 4);
    SetNum(V::kItemDialTone, 0, 2);
    Item(V::kItemInterdigit, 4);
    SetNum(V::kItemInterdigit, 0, 7);
  }
  V* Open() { return OpenView<V>(V::kScreenId); }
  std::string Shown(V* v, int id) { return v->GetDlgItem(id)->GetWindowTextString(); }
  bool Checked(V* v, int id) { return Button(v, id)->GetCheck() != 0; }
};

TEST_F(ArsCommon, LoadShowsTheSettingsAndAnUnchangedOkWritesNothing) {
  PutText(V::kItemCarrierCode, 0, "1A2");  // a letter the digits-only edit cannot show
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_TRUE(Checked(v, 1059));
  EXPECT_FALSE(Checked(v, 1060));
  EXPECT_TRUE(Checked(v, 1061)) << "a stored 2 shows as on";
  EXPECT_EQ(Shown(v, 1061), "CO3");
  EXPECT_EQ(Shown(v, V::kCarrierCode), "12") << "shown as the edit takes it";
  EXPECT_EQ(SelectedText(v, V::kDialTone), Text(11346));
  EXPECT_EQ(Shown(v, V::kInterdigit), "7");
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1059)) << "the first CO box takes the focus";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  Press(v, IDC_SCREEN_OK);
  EXPECT_EQ(host_->writes, 0) << "the code stored with its letter is no change until it is edited";
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(ArsCommon, EachEditWritesItsOwnWordAndTheOthersStayAsRead) {
  const std::vector<BYTE> modes = host_->store[V::kItemModes];
  V* v = Open();
  ASSERT_NE(v, nullptr);
  Press(v, 1060);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0) << "a click counts at once";
  TypeIntoEdit(v, V::kCarrierCode, "98a76");  // digits only, four at most
  EXPECT_EQ(Shown(v, V::kCarrierCode), "9876");
  Choose(v, V::kDialTone, 3);
  // The interdigit time is corrected into 1 to 20 while it is typed.
  TypeIntoEdit(v, V::kInterdigit, "25");
  EXPECT_EQ(Shown(v, V::kInterdigit), "20");
  TypeIntoEdit(v, V::kInterdigit, "0");
  EXPECT_EQ(Shown(v, V::kInterdigit), "1");
  TypeIntoEdit(v, V::kInterdigit, "");
  EXPECT_EQ(Shown(v, V::kInterdigit), "1") << "an emptied time becomes 1 at once";
  TypeIntoEdit(v, V::kInterdigit, "15");
  Press(v, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  std::vector<BYTE> expected = modes;
  expected[4] = 1;
  EXPECT_EQ(host_->store[V::kItemModes], expected) << "CO3's 2 and words 3 to 7 kept";
  EXPECT_EQ(Bytes(V::kItemCarrierCode, 0, 4), (std::vector<BYTE>{'9', '8', '7', '6'}));
  EXPECT_EQ(Num(V::kItemDialTone, 0), 3u);
  EXPECT_EQ(Num(V::kItemInterdigit, 0), 15u);
  // A shorter code is zero filled.
  TypeIntoEdit(v, V::kCarrierCode, "5");
  Press(v, IDC_SCREEN_OK);
  EXPECT_EQ(Bytes(V::kItemCarrierCode, 0, 4), (std::vector<BYTE>{'5', 0, 0, 0}));
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(ArsCommon, AnInterdigitTimeNotSetIsRefusedOnEveryWayThatSaves) {
  SetNum(V::kItemInterdigit, 0, 0);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Shown(v, V::kInterdigit), "0");
  Press(v, 1060);  // something to save
  EXPECT_LT(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0) << "changed and invalid";
  struct SCase {
    const char* way;
    std::function<void()> act;
    std::vector<int> answers;
    const char* code;
  };
  LRESULT commit = 0;
  const SCase cases[] = {
      {"OK", [&] { commit = v->SendMessage(WM_SCREEN_COMMIT, 1); }, {kFirstButton}, "01207801"},
      {"Apply", [&] { Press(v, IDC_SCREEN_APPLY); }, {kFirstButton}, "01207802"},
      // Yes to the question of Cancel, then the refusal.
      {"Cancel-Yes", [&] { Press(v, IDC_SCREEN_CANCEL); }, {kFirstButton, kFirstButton}, "01207801"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.way);
    v->GetDlgItem(1059)->SetFocus();
    const std::string boxes = Answered(c.answers, c.act);
    Pump();
    EXPECT_NE(boxes.find(Text(10248) + "\n\n(" + c.code + "H)"), std::string::npos) << boxes;
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::kInterdigit));
    EXPECT_EQ(host_->writes, 0);
    Pump(80);
    EXPECT_EQ(OpenFrames(), 1) << "the screen stays open";
  }
  EXPECT_EQ(commit, 1) << "a refused OK refuses the commit";
  // A time typed in: saved.
  TypeIntoEdit(v, V::kInterdigit, "3");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  EXPECT_EQ(Num(V::kItemInterdigit, 0), 3u);
}

}  // namespace
