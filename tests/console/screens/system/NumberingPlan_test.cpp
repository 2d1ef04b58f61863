// The numbering plan screen offscreen against the fake host: what a load shows, a plan change
// answered Yes or No, the renumbering of the jacks behind the screen, the second plan's check
// with its coded messages, the model variants, and a missing default plans file.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/core/ClsRegistry.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/system/ViewSysNumberingPlan.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

using namespace fwtest;
using View = CViewSysNumberingPlan;

namespace {

class NumberingPlan : public ScreenFixture {
 protected:
  // Fills every item the screen reads. The base class must run first because dir_ and host_ come
  // from it, and the registry folder must be set before SetInstallPath writes its key.
  void SetUp() override {
    ScreenFixture::SetUp();
    ::setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").string().c_str(), 1);
    SetInstallPath(ui_test::SourceDir() / "console/res");
    CChildFrame::BindScreenViewClass(103, RUNTIME_CLASS(CViewSysNumberingPlan));
    auto& numbers = host_->store[View::kItemNumbers];
    // Four bytes for the plan and four for each of the 24 jacks make 100, so jack j starts at byte
    // 4 * j.
    numbers.assign(100, 0);
    numbers[0] = 1;  // plan 1
    for (int j = 1; j <= 24; ++j) {
      const std::string n = std::to_string(100 + j);
      std::memcpy(numbers.data() + 4 * j, n.data(), n.size());
    }
    // Ten bytes a jack: jack 1 at 0, jack 2 at 10, jack 3 at 20. The second names are laid out the
    // same way.
    host_->store[View::kItemNames].assign(240, 0);
    std::memcpy(host_->store[View::kItemNames].data(), "Reception", 9);
    host_->store[View::kItemSecondNames].assign(240, 0);
    host_->store[View::kItemOperator] = {1, 0, 0, 0};
    host_->store[View::kItemSecondPlan].assign(120, 0);
    // The second plan has 12 bytes an entry, so byte 12 starts the entry of row 1, labelled 51.
    // Byte 10, set below, lies behind the text of row 0.
    std::memcpy(host_->store[View::kItemSecondPlan].data() + 12, "9#", 2);
    host_->store[View::kItemSecondPlan][10] = 0x5A;  // reserved, kept
  }
  // The base class tears down while the registry folder is still redirected; the variable goes
  // only after that.
  void TearDown() override {
    ScreenFixture::TearDown();
    ::unsetenv("VRLM_REGISTRY_DIR");
  }
  // Replaces any earlier path, so a test can call it again after SetUp. A failed ASSERT leaves
  // only this helper, and the test itself runs on.
  void SetInstallPath(const std::filesystem::path& folder) {
    CClsRegistry key;
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("InstallPath", folder.string()), ERROR_SUCCESS);
    key.Close();
  }
  View* OpenPlan() {
    host_->screens.OpenScreen(103, 0);
    Pump();
    return dynamic_cast<View*>(CWnd::FromHandle(host_->windows.FindScreen(103)));
  }
  // Stops after four bytes, since a four-digit number would leave no room for a terminator.
  std::string Jack(int j) {
    const char* p = reinterpret_cast<const char*>(host_->store[View::kItemNumbers].data() + 4 * j);
    return std::string(p, strnlen(p, 4));
  }
  CComboBox* PlanCombo(View* v) { return dynamic_cast<CComboBox*>(v->GetDlgItem(1063)); }
  // Picks a plan in the combo as the user does, answering the question.
  std::string ChoosePlan(View* v, int plan, int button) {
    // Setting the selection from code sends no notification, so the test sends CBN_SELCHANGE
    // itself. The list counts from 0: plan 3 is index 2. Button 1007 answers Yes and 1006 No, and
    // the question's text is returned.
    return AnswerBox(button, [&] {
      PlanCombo(v)->SetCurSel(plan - 1);
      v->SendMessage(WM_COMMAND, MAKEWPARAM(1063, CBN_SELCHANGE), static_cast<LPARAM>(PlanCombo(v)->m_hWnd));
    });
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
  static void Apply(CWnd* v) { v->SendMessage(WM_COMMAND, 1006); }
};

TEST_F(NumberingPlan, LoadShowsThePlanJacksNamesSecondPlanAndRanges) {
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(PlanCombo(v)->GetCurSel(), 0);
  CGridCtrlEx* jacks = v->GetGrid(100);
  CGridCtrlEx* second = v->GetGrid(101);
  ASSERT_NE(jacks, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(jacks->GetColumnCount(), 3);
  EXPECT_EQ(jacks->GetItemText(1, 0), app_.GetTextTable().FormatText(10240, 1));
  EXPECT_EQ(jacks->GetItemText(1, 1), "101");
  EXPECT_EQ(jacks->GetItemText(8, 1), "108");
  EXPECT_EQ(jacks->GetItemText(1, 2), "Reception");
  EXPECT_EQ(second->GetItemText(1, 0), "51");
  EXPECT_EQ(second->GetItemText(1, 1), "9#");
  EXPECT_FALSE(second->IsWindowEnabled()) << "plan 1 has no second plan";
  EXPECT_EQ(v->GetDlgItem(1070)->GetWindowTextString(), app_.GetTextTable().FormatText(10308, 100, 199));
  // The jack's own number comes first, then the free ones in rising order. 109 belongs to jack 9
  // and is offered all the same, because the jacks above 8 are renumbered around the choice.
  const std::vector<std::string>& offered = v->OfferedNumbers(1);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered[0], "101");
  EXPECT_EQ(offered[1], "100");
  EXPECT_EQ(offered[2], "109") << "numbers of jacks 1 to 8 are not offered";
  auto* operatorCombo = dynamic_cast<CComboBox*>(v->GetDlgItem(1078));
  EXPECT_EQ(operatorCombo->GetCurSel(), 1);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(NumberingPlan, AStoredPlanOutsideTheListShowsPlanOneAndIsKept) {
  host_->store[View::kItemNumbers][0] = 5;
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(PlanCombo(v)->GetCurSel(), 0) << "plan 1";
  // The combo shows plan 1 while the item holds 5. Taking the shown plan for an edit would report
  // a change here and write 1 over the 5 at Apply.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "shown so, nothing changed";
  Apply(v);
  EXPECT_EQ(host_->store[View::kItemNumbers][0], 5);
}

TEST_F(NumberingPlan, APlanChangeRenumbersEveryJackAndNoKeepsEverything) {
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(ChoosePlan(v, 3, 1006), Text(10329) + Text(10330)) << "No";
  // The combo had already moved to plan 3 when the question came, so No has to set it back.
  EXPECT_EQ(PlanCombo(v)->GetCurSel(), 0);
  EXPECT_EQ(v->GetGrid(100)->GetItemText(1, 1), "101");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  ChoosePlan(v, 3, 1007);  // Yes
  // Yes puts the new plan into the buffer at once; the host's store follows only with Apply.
  EXPECT_EQ(v->ItemBuffer().GetNum(View::kItemNumbers, 0), 3u);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(v->GetGrid(100)->GetItemText(j, 1), std::to_string(10 + j)) << j;
  EXPECT_TRUE(v->GetGrid(101)->IsWindowEnabled());
  EXPECT_EQ(v->OfferedNumbers(2).front(), "12");
  EXPECT_EQ(v->OfferedNumbers(2)[1], "10");
  // The list goes from 10 straight to 35: 11 and 13 to 18 are held by the other visible jacks, and
  // 19 to 34 are left out as well.
  EXPECT_EQ(v->OfferedNumbers(2)[2], "35") << "outside the default range";
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(host_->store[View::kItemNumbers][0], 3);
  EXPECT_EQ(Jack(1), "11");
  // Jacks 1 to 8 take 11 to 18, so 10 is the lowest number left and goes to jack 9. Jacks 10 to 24
  // follow with 19 to 33.
  EXPECT_EQ(Jack(9), "10");
  for (int j = 10; j <= 24; ++j) EXPECT_EQ(Jack(j), std::to_string(j + 9)) << j;
  EXPECT_EQ(host_->store[View::kItemSecondPlan][10], 0x5A) << "reserved bytes as read";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "saved, and a second collect renumbers nothing";
}

TEST_F(NumberingPlan, ChangingJack1RenumbersTheUpperJacksAlsoWithoutAPlanChange) {
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  v->GetGrid(100)->SetItemText(1, 1, "100");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(Jack(1), "100");
  EXPECT_EQ(Jack(9), "101") << "the lowest number no other jack holds";
  // Jack 1 gives up 101, jack 9 takes it and frees 109, jack 10 takes that, and so on up to jack
  // 24 with 123. In the end 124 is free.
  for (int j = 10; j <= 24; ++j) EXPECT_EQ(Jack(j), std::to_string(99 + j)) << "each takes the one freed before it";
}

TEST_F(NumberingPlan, TheSecondPlanIsCleanedOrRefusedWithTheCodeOfEachButton) {
  // Plan 2 has a second plan, so grid 101 is enabled; under plan 1 it is not.
  host_->store[View::kItemNumbers][0] = 2;
  struct Case {
    const char* name;
    UINT command;  // 1006 Apply, 1007 OK
    const char* entry;
    UINT text;
    const char* code;
  } cases[] = {
      {"apply, S first", IDC_SCREEN_APPLY, "S12", 10250, "01209902"},
      {"apply, bracket open", IDC_SCREEN_APPLY, "1[2", 10249, "01209903"},
      {"ok, hyphen first", IDC_SCREEN_OK, "-5", 10250, "01209906"},
      {"ok, bracket open", IDC_SCREEN_OK, "1s2", 10249, "01209907"},
  };
  // One view serves all the cases. That works because a refused OK leaves the screen open, just as
  // a refused Apply does.
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->GetGrid(101)->IsWindowEnabled());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The p becomes a capital, the first s opens a bracket and the second closes it, which gives
    // "1P2[3]". In the cases, "1s2" therefore counts as a bracket left open.
    v->GetGrid(101)->SetItemText(0, 1, "1p2s3s");
    v->GetGrid(101)->SetItemText(4, 1, c.entry);
    const std::string text = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, c.command); });
    EXPECT_EQ(text.rfind(Text(c.text), 0), 0u) << text;
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    EXPECT_EQ(v->GetGrid(101)->GetFocusCell(), CCellID(4, 1));
    EXPECT_EQ(v->GetGrid(101)->GetItemText(0, 1), "1P2[3]") << "entries before the bad one are cleaned";
    EXPECT_EQ(host_->writes, 0);
  }
  // An empty entry is valid, so clearing the bad one is enough for the commit to go through.
  v->GetGrid(101)->SetItemText(4, 1, "");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[View::kItemSecondPlan].data())), "1P2[3]");
}

TEST_F(NumberingPlan, ModelVariants) {
  // The model is read when the screen opens, so it must be set before OpenPlan, and the first view
  // is closed before the second model is tried.
  app_.model = 1;
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  for (int id : {1062, 1063, 1076, 1078, 1064, 1070, 1075, 1080, 101}) EXPECT_FALSE(v->GetDlgItem(id)->IsWindowVisible()) << id;
  EXPECT_TRUE(v->GetGrid(100)->IsWindowVisible());
  host_->screens.CloseAllScreens(TRUE);
  Pump(60);

  app_.model = 23;
  v = OpenPlan();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(v->GetGrid(100)->GetColumnCount(), 4) << "second names";
  v->GetGrid(100)->SetItemText(2, 3, "Lager");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  // Row 2 is jack 2, whose second name starts at byte 10. The zeros around it end the string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[View::kItemSecondNames].data() + 10)), "Lager");
  RECT grid, note;
  v->GetGrid(100)->GetWindowRect(&grid);
  v->GetDlgItem(1064)->GetWindowRect(&note);
  EXPECT_GT(note.left, grid.right) << "the note block stands right of the wider grid";
}

TEST_F(NumberingPlan, WithoutTheDefaultPlansFileTheScreenDoesNotOpen) {
  // Overrides the path written by SetUp with a folder that does not exist.
  SetInstallPath(dir_ / "nowhere");
  // The message comes up while the screen is opening, so the opening itself has to run inside
  // AnswerBox.
  const std::string text = AnswerBox(1007, [&] {
    host_->screens.OpenScreen(103, 0);
    Pump(60);
  });
  EXPECT_EQ(text.rfind(Text(10227), 0), 0u) << text;
  EXPECT_NE(text.find("01029901"), std::string::npos) << text;
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

}  // namespace

namespace {

// Where each program list key puts the focus, by model and plan, and the note it shows.
TEST_F(NumberingPlan, KeysFocusTheirPlaceAndTheNoteFollowsIt) {
  for (int key : {102, 103, 104, 105, 1078}) host_->noteTitles[{103, key}] = "T" + std::to_string(key);
  // Builds the expected note, for example "[103-102] T102" for key 102. Key 0 stands for an empty
  // note.
  auto note = [](int key) { return key ? "[103-" + std::to_string(key) + "] T" + std::to_string(key) : std::string(); };
  struct Case {
    int model, plan, id;
    int control;     // focused control (a grid or a combo), 0: the focus stays
    int row, col;    // the focus cell of a grid
    int key;
  } cases[] = {
      {0, 2, 102, 100, 1, 1, 102},  {0, 2, 103, 100, 1, 2, 103}, {0, 2, 104, 0, 0, 0, 0},
      {23, 2, 104, 100, 1, 3, 104}, {0, 2, 105, 101, 0, 1, 105}, {0, 1, 105, 1063, 0, 0, 102},
      {0, 2, 1063, 1063, 0, 0, 102}, {0, 2, 1078, 1078, 0, 0, 1078}, {0, 2, 4711, 1063, 0, 0, 102},
      {1, 1, 4711, 100, 1, 1, 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " plan " << c.plan << " id " << c.id);
    app_.model = c.model;
    host_->store[View::kItemNumbers][0] = static_cast<BYTE>(c.plan);
    View* v = OpenPlan();
    ASSERT_NE(v, nullptr);
    // Starts from a control that no key leads to, so a focus that stays can be told from one that
    // moves.
    v->GetDlgItem(IDC_SCREEN_HELP)->SetFocus();
    // Leftover text makes sure that an empty note was really written and not just never set.
    v->GetDlgItem(1013)->SetWindowText("x");
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.id));
    Pump();
    CWnd* focus = CWnd::GetFocus();
    if (c.control == 0) {
      EXPECT_EQ(focus, v->GetDlgItem(IDC_SCREEN_HELP));
    } else if (c.control == 100 || c.control == 101) {
      EXPECT_EQ(v->GetGrid(c.control)->GetFocusCell(), CCellID(c.row, c.col));
    } else {
      EXPECT_EQ(focus, v->GetDlgItem(c.control));
    }
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note(c.key));
    host_->screens.CloseAllScreens(TRUE);
    // The next case opens the same screen number, so the old frame must be gone first.
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }

  // The jacks' columns have a key each; moving through the cells shows it.
  app_.model = 23;
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  for (auto [col, key] : {std::pair{1, 102}, {2, 103}, {3, 104}}) {
    // Zeroed, then filled with only the fields the test needs. It may live on the stack because
    // SendMessage returns after the handler is done with it.
    NM_GRIDVIEW n{};
    n.hdr.hwndFrom = v->GetGrid(100)->m_hWnd;
    n.hdr.idFrom = 100;
    n.hdr.code = GVN_SELCHANGED;
    // The key depends on the column: column 1 gives 102, 2 gives 103 and 3 gives 104, here in a
    // row other than the one activation focuses.
    n.iRow = 3;
    n.iColumn = col;
    v->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note(key)) << col;
  }
}

TEST_F(NumberingPlan, AnOperatorAssignmentOfNeitherEntryShowsTheFirstAndIsKeptUntilOneIsChosen) {
  host_->store[View::kItemOperator] = {5, 0, 0, 0};
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(1078));
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // Edits something unrelated, so that Apply has a reason to write and the operator item is put to
  // the test in that save.
  v->GetGrid(100)->SetItemText(1, 2, "Front");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(host_->store[View::kItemOperator][0], 5) << "shown as the first entry, written as stored";
  // The index is 0 already, so the selection does not change. It is the notification that counts
  // as the user's choice and lets 0 replace the stored 5.
  combo->SetCurSel(0);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(1078, CBN_SELCHANGE), static_cast<LPARAM>(combo->m_hWnd));
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(host_->writes, 2);
  EXPECT_EQ(host_->store[View::kItemOperator][0], 0) << "chosen";
}

}  // namespace

namespace {

// Names saved on another screen show when the screen is opened again; an edit here survives the
// broadcast.
TEST_F(NumberingPlan, AnotherScreensSaveDoesNotReplaceTheEdits) {
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  v->GetGrid(100)->SetItemText(2, 2, "Office");
  // Changes the name of jack 3 behind the open screen, as a save elsewhere would. A reload on the
  // broadcast would also bring back the empty name of jack 2 and lose "Office".
  std::memcpy(host_->store[View::kItemNames].data() + 20, "Store", 5);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, View::kItemNames);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, View::kItemNumbers);
  EXPECT_EQ(v->GetGrid(100)->GetItemText(2, 2), "Office");
}

}  // namespace

namespace {

// A save announces the numbers item when the numbers or the names of jacks 1 to 8 changed, and
// the operator item when it changed; nothing else.
TEST_F(NumberingPlan, ASaveAnnouncesNumbersAlsoForNamesOnly) {
  // Tries the change numbers 1 to 99 and gathers the item ids of those that hold a change, in the
  // order they were announced.
  auto announced = [&] {
    std::vector<DWORD> items;
    for (LPARAM n = 1; n < 100; ++n) {
      if (auto c = host_->screens.TakeItemChange(n)) items.push_back(c->itemId);
    }
    return items;
  };
  View* v = OpenPlan();
  ASSERT_NE(v, nullptr);
  v->GetGrid(100)->SetItemText(2, 2, "Sales");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(announced(), (std::vector<DWORD>{View::kItemNumbers})) << "a name only";
  // Under plan 1 the second grid is disabled for the user, but text set from code still counts as
  // an edit and is written.
  v->GetGrid(101)->SetItemText(3, 1, "77");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 2);
  EXPECT_EQ(announced(), (std::vector<DWORD>{View::kItemNumbers})) << "the second plan announces nothing more";
}

}  // namespace
