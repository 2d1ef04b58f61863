// The PT personal screen: its grids per model and PBX kind (jack limits), the preferred-line
// encoding, the bytes Apply writes, the password checks with their codes, the remote-lock
// question, the lock entries another screen saved, and row copy with the password left out.
#include <QTimer>

#include <cstring>
#include <functional>

#include "console/screens/extension/ViewExtPTPersonal.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

// Fills the host's store with item bytes, opens the PT personal screen on them, edits cells as a
// user would and compares the bytes that Apply writes. SetUp lays out the items first, because the
// screen takes its values from the store when it opens; OpenPt sets model and PBX kind before
// opening for the same reason. A store change made under an open screen is announced to it by a
// broadcast. Grid 101 holds the lines and the ringing, grid 102 the password and the remaining
// settings. The tests pump after Apply before they look at the store.
class PtPersonalScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    for (DWORD item : {kItemExtPassword, kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening, kItemRemoteLock})
      host_->store[item].assign(96, 0);
    // Two 32-bit values for each of 24 jacks, 192 bytes; the ringing item has eight for each, 24 *
    // 32 = 768.
    host_->store[kItemPtLineOut].assign(192, 0);
    host_->store[kItemPtLineIn].assign(192, 0);
    host_->store[kItemPtRinging].assign(768, 0);
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    for (int j = 0; j < 8; ++j) {
      const std::string number = std::to_string(101 + j);
      // Jack j + 1 has its digits at 4 + 4 * j: jack 2 is "102" at bytes 8 to 10, and byte 11
      // stays zero.
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), 3);
      // The five ringing values the screen does not show (CO n is value n - 1) are the PBX's own.
      for (int v = 3; v < 8; ++v) Set(kItemPtRinging, 32 * j + 4 * v, 7);
    }
    std::memcpy(host_->store[kItemExtNames].data(), "Reception", 9);
    // Jack 2's password, which the tests on equal passwords run into; this item has no leading
    // bytes, so jack 2 is at 4.
    std::memcpy(host_->store[kItemExtPassword].data() + 4, "4321", 4);
  }
  // The offset counts bytes, not entries: a jack takes four in the plain items, eight in the line
  // items and 32 in the ringing item.
  void Set(DWORD item, int offset, std::int32_t value) { std::memcpy(host_->store.at(item).data() + offset, &value, 4); }
  std::int32_t Get(DWORD item, int offset) {
    std::int32_t v = 0;
    std::memcpy(&v, host_->store.at(item).data() + offset, 4);
    return v;
  }
  CViewExtPTPersonal* OpenPt(int model, int pbx, int field = 0) {
    app_.model = model;
    app_.pbxType = pbx;
    host_->screens.OpenScreen(CViewExtPTPersonal::kScreenId, field);
    Pump();
    return dynamic_cast<CViewExtPTPersonal*>(CWnd::FromHandle(host_->windows.FindScreen(CViewExtPTPersonal::kScreenId)));
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
  static CGridCtrlEx* G(CViewExtPTPersonal* v, int id) { return v->GetGrid(id); }
  void Apply(CWnd* v) { v->SendMessage(WM_COMMAND, 1006); }
  // Row of jack 1; jack n is at kRow1 + n - 1.
  static constexpr int kRow1 = CViewExtPTPersonal::kFirstJackRow;
};

TEST_F(PtPersonalScreen, GridsFollowModelAndKindWithTheJackLimits) {
  struct Case {
    // Only model 8 on kind 2 is limited here: kind 1 and model 22 give all eight jacks. Model 14
    // has one column fewer in grid 102.
    int model, pbx;
    int grid2Columns;
    int limit;
  } cases[] = {{8, 1, 6, 8}, {8, 2, 6, 4}, {22, 2, 6, 8}, {14, 1, 5, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " kind " << c.pbx);
    CViewExtPTPersonal* v = OpenPt(c.model, c.pbx);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    EXPECT_EQ(G(v, 101)->GetColumnCount(), 7);
    EXPECT_EQ(G(v, 102)->GetColumnCount(), c.grid2Columns);
    EXPECT_EQ(v->JackLimit(), c.limit);
    // The first jack beyond a limit of 4.
    const int jack5 = kRow1 + 4;
    for (auto [grid, col] : {std::pair{101, 2}, {101, 5}, {102, 3}, {102, 4}}) {
      EXPECT_EQ(G(v, grid)->GetItemText(jack5, col) == Text(10256), c.limit == 4) << grid << "/" << col;
      EXPECT_EQ(G(v, grid)->IsNoValueCell(jack5, col) != FALSE, c.limit == 4);
    }
    EXPECT_NE(G(v, 102)->GetItemText(jack5, 2), Text(10256)) << "every jack has a password";
    EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 1), "Reception (101)");
    // GetItemText gives the mask of a password cell; GetCellValue gives the digits themselves.
    EXPECT_EQ(G(v, 102)->GetItemText(kRow1 + 1, 2), "****") << "shown masked";
    v->SendMessage(WM_COMMAND, 1008);
    // The old screen has to be gone before the next case, or FindScreen could return the one built
    // for the previous model.
    ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtPTPersonal::kScreenId) == 0; }));
  }
}

TEST_F(PtPersonalScreen, OutsideLineRingingOfCoNIsTheJacksValueNMinusOneOnScreenAndInItsDialog) {
  // Jack 1 rings on CO 1 and CO 3; its fourth value (CO 4, not shown) is set too.
  for (int value = 0; value < 8; ++value) Set(kItemPtRinging, 4 * value, value == 0 || value == 2 || value == 3 ? 1 : 0);
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  auto on = [&](int col) { return dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, col))->IsChecked() != FALSE; };
  EXPECT_TRUE(on(4)) << "CO 1";
  EXPECT_FALSE(on(5)) << "CO 2";
  EXPECT_TRUE(on(6)) << "CO 3";
  const SExtPTPersonalRecord row = v->RecordOf(1);
  EXPECT_EQ(row.ringing[0], 1);
  EXPECT_EQ(row.ringing[1], 0);
  EXPECT_EQ(row.ringing[2], 1);
  // One flag is cleared and its neighbour set, so a shift by one column or value would show in the
  // reads below.
  dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, 4))->SetCheck(0);  // CO 1 off
  dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, 5))->SetCheck(1);  // CO 2 on
  Apply(v);
  Pump();
  EXPECT_EQ(Get(kItemPtRinging, 0), 0);
  EXPECT_EQ(Get(kItemPtRinging, 4), 1);
  EXPECT_EQ(Get(kItemPtRinging, 8), 1);
  EXPECT_EQ(Get(kItemPtRinging, 12), 1) << "CO 4 is kept";
}

TEST_F(PtPersonalScreen, ApplyWritesTheEditsInTheirEncodingAndKeepsWhatItDoesNotShow) {
  // A preferred line is a pair: 2 and the CO number for an outside line, 1 and 0 for the intercom.
  // The list choice for CO n is n + 1, which makes CO 2 choice 3.
  Set(kItemPtLineIn, 0, 2);  // jack 1 incoming: CO 2, choice 3
  Set(kItemPtLineIn, 4, 2);
  Set(kItemPtIntercomAlert, 4 * 5, 1);  // jack 6, beyond the limit on kind 2
  Set(kItemPtLineOut, 8 * 6, 2);        // jack 7 outgoing, beyond the limit
  Set(kItemPtLineOut, 8 * 6 + 4, 3);
  CViewExtPTPersonal* v = OpenPt(8, 2);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(G(v, 101)->GetCellValue(kRow1, 3), Text(10808));
  G(v, 101)->SetCellValue(kRow1, 2, Text(10808));      // jack 1 outgoing CO 2
  G(v, 101)->SetCellValue(kRow1 + 1, 2, Text(10806));  // jack 2 outgoing intercom
  dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1 + 2, 5))->SetCheck(1);  // jack 3 rings on CO 2
  G(v, 102)->SetCellValue(kRow1 + 3, 4, Text(10814));  // jack 4 waiting tone 2
  G(v, 102)->SetCellValue(kRow1 + 7, 2, "5555");       // jack 8 password
  // Taken before Apply, so the later comparison covers all 768 bytes and not just the changed
  // flag.
  const std::vector<BYTE> ringingBefore = host_->store[kItemPtRinging];
  Apply(v);
  Pump();
  // All five edits go out in one write.
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Get(kItemPtLineOut, 0), 2);
  EXPECT_EQ(Get(kItemPtLineOut, 4), 2);
  EXPECT_EQ(Get(kItemPtLineOut, 8), 1);
  EXPECT_EQ(Get(kItemPtLineOut, 12), 0);
  EXPECT_EQ(Get(kItemPtLineOut, 8 * 6 + 4), 3) << "beyond the limit: as loaded";
  // Jack 6 shows no value here; writing what the cell shows would lose the 1.
  EXPECT_EQ(Get(kItemPtIntercomAlert, 4 * 5), 1);
  EXPECT_EQ(Get(kItemPtWaitingTone, 4 * 3), 2);
  std::vector<BYTE> ringing = ringingBefore;
  // Jack 3 starts at 64 and CO 2 is its second value, byte 68; setting the lowest byte alone makes
  // the little-endian 32-bit value 1.
  ringing[32 * 2 + 4] = 1;
  EXPECT_EQ(host_->store[kItemPtRinging], ringing) << "one flag set (CO 2: value 2), the other values as loaded";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[kItemExtPassword].data() + 28), 4), "5555");
  const auto change = host_->screens.TakeItemChange(1);
  ASSERT_TRUE(change.has_value()) << "a password change is told to the other screens";
  EXPECT_EQ(change->itemId, kItemExtPassword);
  // Nothing changed: nothing written.
  Apply(v);
  Pump();
  EXPECT_EQ(host_->writes, 1);
}

TEST_F(PtPersonalScreen, PasswordsMustBeFourDigitsAndDifferent) {
  struct Case {
    // The cases run one after another on the same screen. Jack 2 keeps 4321 from SetUp throughout,
    // so jack 3 collides with it in the second case, and the later jack of the pair gets the
    // focus.
    const char* jack1;
    const char* jack3;
    UINT text;  // 0: saved
    const char* code;
    int focusedJack;
  } cases[] = {
      {"123", "", 10246, "(01208E01H)", 1},
      {"", "4321", 10820, "(01208E02H)", 3},
      {"", "1357", 0, "", 0},  // empty passwords never count as equal
      {"9999", "1111", 0, "", 0},
  };
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  int writes = host_->writes;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jack1 << "/" << c.jack3);
    G(v, 102)->SetCellValue(kRow1, 2, c.jack1);
    G(v, 102)->SetCellValue(kRow1 + 2, 2, c.jack3);
    // Starts from the first tab, so that tab 1 afterwards is the refusal's doing.
    v->SelectTab(0);
    // AnswerBox gives the text of the box it answered, or an empty string when none came up.
    const std::string text = AnswerBox(1007, [&] { Apply(v); Pump(); });
    if (c.text == 0) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(host_->writes, ++writes);
      continue;
    }
    EXPECT_NE(text.find(Text(c.text)), std::string::npos) << text;
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    EXPECT_EQ(host_->writes, writes);
    EXPECT_EQ(v->CurrentTab(), 1);
    EXPECT_EQ(G(v, 102)->GetFocusCell().row, kRow1 + c.focusedJack - 1);
    EXPECT_EQ(G(v, 102)->GetFocusCell().col, CViewExtPTPersonal::kPasswordColumn);
    EXPECT_EQ(CWnd::GetFocus(), G(v, 102)) << "the keyboard is in the shown grid";
  }
}

TEST_F(PtPersonalScreen, APasswordChangeUnderRemoteLockAsksAndClearsTheLock) {
  Set(kItemRemoteLock, 4 * 2, 1);   // jack 3 locked
  Set(kItemRemoteLock, 4 * 10, 1);  // jack 11: not the screen's
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  // Jack 5 gets the password while jack 3 has the lock: a lock on another jack of the screen is
  // enough for the question.
  G(v, 102)->SetCellValue(kRow1 + 4, 2, "2468");
  std::string text = AnswerBox(1006, [&] { Apply(v); Pump(); });  // No
  EXPECT_NE(text.find(Text(10821)), std::string::npos);
  // A No stops the whole Apply, not just the clearing of the lock, and leads back to the changed
  // password.
  EXPECT_EQ(host_->writes, 0);
  EXPECT_EQ(v->CurrentTab(), 1);
  EXPECT_EQ(G(v, 102)->GetFocusCell().row, kRow1 + 4);
  text = AnswerBox(1007, [&] { Apply(v); Pump(); });  // Yes
  EXPECT_EQ(host_->writes, 1);
  // The entry at 8 is cleared and jack 11's at 40 is left, since the screen handles jacks 1 to 8
  // but the item holds 24.
  EXPECT_EQ(Get(kItemRemoteLock, 4 * 2), 0);
  EXPECT_EQ(Get(kItemRemoteLock, 4 * 10), 1);
  // A change of another setting asks nothing.
  Set(kItemRemoteLock, 0, 1);
  // The lock changed in the store after the screen had read it, so the screen has to be told.
  host_->screens.BroadcastItemChanged(kItemRemoteLock, 0);
  Pump();
  G(v, 102)->SetCellValue(kRow1, 3, Text(10811));
  text = AnswerBox(1007, [&] { Apply(v); Pump(); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(host_->writes, 2);
  // Without a password change the lock survives the write.
  EXPECT_EQ(Get(kItemRemoteLock, 0), 1);
}

TEST_F(PtPersonalScreen, TheLockAnotherScreenSavedIsNotWrittenBackStale) {
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  G(v, 102)->SetCellValue(kRow1, 3, Text(10811));  // an edit of this screen, not yet saved
  // The feature screen saves the lock of jack 2 and says so.
  Set(kItemRemoteLock, 4, 1);
  SItemChange change;
  change.itemId = kItemRemoteLock;
  change.senderScreenId = 202;
  host_->screens.BroadcastItemChanged(change);
  Pump();
  EXPECT_EQ(G(v, 102)->GetCellValue(kRow1, 3), Text(10811)) << "the edit stays";
  // Apply has to combine two sources: jack 1's alert from the cells and jack 2's lock as the other
  // screen saved it. Writing the lock entries read at opening would put the 0 back.
  Apply(v);
  Pump();
  EXPECT_EQ(Get(kItemRemoteLock, 4), 1);
  EXPECT_EQ(Get(kItemPtIntercomAlert, 0), 1);
  // A name change relabels the rows without marking the screen changed.
  std::memcpy(host_->store[kItemExtNames].data() + 10, "Sales", 5);
  // It is a name that changed, yet the broadcast carries the number item; the row labels are
  // rebuilt from both.
  host_->screens.BroadcastItemChanged(kItemExtNumbers, 0);
  Pump();
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1 + 1, 1), "Sales (102)");
  std::vector<int> list;
  // Here 0 means that no screen has changes, the opposite sense of WM_SCREEN_QUERYCHANGED, which
  // answers 0 for a changed screen.
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0);
}

TEST_F(PtPersonalScreen, ARowCopiesWithoutItsPasswordAndOnlyBetweenRowsOfItsGrid) {
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g2 = G(v, 102);
  g2->SetCellValue(kRow1 + 1, 3, Text(10811));
  const std::string record = g2->BuildRowRecord(kRow1 + 1, 2, 5);
  EXPECT_EQ(record.find("4321"), std::string::npos) << record;
  g2->m_nCopyState = 2;
  // Columns 2 to 5 of jack 6 take the record of jack 2; column 2, the password, is passed over.
  EXPECT_TRUE(g2->PasteRowRecord(record, CCellRange(kRow1 + 5, 2, kRow1 + 5, 5)));
  EXPECT_EQ(g2->GetCellValue(kRow1 + 5, 3), Text(10811));
  EXPECT_EQ(g2->GetCellValue(kRow1 + 5, 2), "") << "the password is not pasted";
  // A record of the other grid does not fit here: refused with the invalid-input report.
  const std::string other = G(v, 101)->BuildRowRecord(kRow1, 2, 6);
  bool written = true;
  std::string text = AnswerBox(1007, [&] { written = g2->PasteRowRecord(other, CCellRange(kRow1 + 6, 2, kRow1 + 6, 5)) != FALSE; });
  EXPECT_FALSE(written);
  // The first field, up to the tab, is replaced by the screen id plus 1000, so this copy differs
  // from the refused record only there. It is refused as well, and here the report is checked.
  std::string fitted = std::to_string(CViewExtPTPersonal::kScreenId + 1000) + other.substr(other.find('\t'));
  text = AnswerBox(1007, [&] { written = g2->PasteRowRecord(fitted, CCellRange(kRow1 + 6, 2, kRow1 + 6, 5)) != FALSE; });
  EXPECT_FALSE(written);
  EXPECT_NE(text.find("(01208E03H)"), std::string::npos) << text;
}

TEST_F(PtPersonalScreen, AFieldShowsItsTabAndColumn) {
  struct Case {
    int field, tab, grid, column;
  } cases[] = {{0, 0, 101, 2}, {102, 0, 101, 3}, {107, 0, 101, 4}, {111, 1, 102, 2}, {113, 1, 102, 4}};
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.field));
    EXPECT_EQ(v->CurrentTab(), c.tab);
    EXPECT_TRUE(G(v, c.grid)->IsWindowVisible());
    EXPECT_EQ(G(v, c.grid)->GetFocusCell().row, kRow1);
    EXPECT_EQ(G(v, c.grid)->GetFocusCell().col, c.column);
  }
  // A field without a column of its own shows its tab.
  v->SendMessage(WM_SCREEN_ACTIVATE, 50);
  EXPECT_EQ(v->CurrentTab(), 0);
  v->SendMessage(WM_SCREEN_ACTIVATE, 120);
  EXPECT_EQ(v->CurrentTab(), 1);
  // Opened at the password (as the feature screen asks for a jack without one).
  v->SendMessage(WM_SCREEN_CLOSEREQUEST);
  ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtPTPersonal::kScreenId) == 0; }));
  v = OpenPt(8, 1, 111);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->CurrentTab(), 1);
  EXPECT_TRUE(G(v, 102)->IsWindowVisible());
  // The grid of the first tab must be hidden from the start when the screen opens on the second.
  EXPECT_FALSE(G(v, 101)->IsWindowVisible());
  EXPECT_EQ(G(v, 102)->GetFocusCell().row, kRow1);
  EXPECT_EQ(G(v, 102)->GetFocusCell().col, CViewExtPTPersonal::kPasswordColumn);
}

}  // namespace

namespace {

// The one-jack dialog, run modally with `act` done from its first turn of the loop.
class PtPersonalDialog : public PtPersonalScreen {
 protected:
  // DoModal blocks, so act is queued first and runs from the modal loop; act has to end the
  // dialog, or Run does not return. The guard is the timer's context object: if DoModal returns
  // before the timer fires, destroying the guard drops the call and its references to locals.
  INT_PTR Run(CDlgExtPTPersonal& dialog, const std::function<void()>& act) {
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      act();
    });
    return dialog.DoModal();
  }
  static SExtPTPersonalRecord Record(int jack) {
    SExtPTPersonalRecord r;
    r.jack = jack;
    r.extNumber = 100 + jack;
    r.lineOut = 3;
    r.intercomAlert = 1;
    // The record carries the passwords of the other jacks too, which is how the dialog can tell a
    // taken one: jack 1 has 1111 and the record's own jack 2222. Jack 1 itself would overwrite
    // that first entry, so the tests use other jacks.
    std::memcpy(r.passwords[0], "1111", 4);
    std::memcpy(r.passwords[jack - 1], "2222", 4);
    r.SetPassword("2222");
    return r;
  }
  static CComboBox* Combo(CDialog& d, int id) { return dynamic_cast<CComboBox*>(d.GetDlgItem(id)); }
};

TEST_F(PtPersonalDialog, OkRefusesAShortOrTakenPasswordAndStaysOpen) {
  struct Case {
    const char* typed;
    UINT text;  // 0: accepted
    const char* code;
  } cases[] = {
      {"123", 10246, "(01202F01H)"},
      {"12a4", 10246, "(01202F01H)"},  // put there past the digits-only edit
      {"1111", 10820, "(01202F02H)"},
      {"2222", 0, ""},  // the jack's own previous password
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CDlgExtPTPersonal dialog;
    dialog.SetRecord(Record(2));
    std::string text;
    const INT_PTR result = Run(dialog, [&] {
      dialog.GetDlgItem(CDlgExtPTPersonal::kPassword)->SetWindowText(c.typed);
      text = AnswerBox(1007, [&] { dialog.SendMessage(WM_COMMAND, IDOK); });
      // A refused dialog is still open; without this cancel DoModal would not return.
      if (c.text != 0) dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    if (c.text == 0) {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(text, "");
      EXPECT_EQ(dialog.GetRecord().Password(), c.typed);
      continue;
    }
    EXPECT_EQ(dialog.GetRecord().Password(), "2222") << "nothing collected";
    EXPECT_NE(text.find(Text(c.text)), std::string::npos) << text;
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    // Had the refused OK closed the dialog, DoModal would give IDOK here.
    EXPECT_EQ(result, IDCANCEL);
  }
}

TEST_F(PtPersonalDialog, ShowsTheRecordAndCollectsOnlyWhatTheJackHas) {
  struct Case {
    // Jack 6 on kind 2 is beyond the limit for model 8 but not for model 22; model 14 is there for
    // its missing screening control.
    int model, pbx, jack;
    bool lacking;
    bool screening;
  } cases[] = {{8, 1, 6, false, true}, {8, 2, 6, true, true}, {22, 2, 6, false, true}, {14, 1, 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " kind " << c.pbx << " jack " << c.jack);
    app_.model = c.model;
    app_.pbxType = c.pbx;
    CDlgExtPTPersonal dialog;
    SExtPTPersonalRecord in = Record(c.jack);
    in.SetName("Store");
    dialog.SetRecord(in);
    std::string caption;
    const INT_PTR result = Run(dialog, [&] {
      caption = dialog.GetWindowTextString();
      EXPECT_EQ(Combo(dialog, CDlgExtPTPersonal::kLineOut)->IsWindowEnabled() == FALSE, c.lacking);
      EXPECT_EQ(dialog.GetDlgItem(1085)->IsWindowEnabled() == FALSE, c.lacking);
      EXPECT_TRUE(dialog.GetDlgItem(CDlgExtPTPersonal::kPassword)->IsWindowEnabled());
      EXPECT_EQ(dialog.GetDlgItem(CDlgExtPTPersonal::kScreening)->IsWindowVisible() != FALSE, c.screening);
      if (!c.lacking) {
        EXPECT_EQ(Combo(dialog, CDlgExtPTPersonal::kLineOut)->GetCurSel(), 3) << "choice 3";
        Combo(dialog, CDlgExtPTPersonal::kLineIn)->SetCurSel(4);
        dynamic_cast<CButton*>(dialog.GetDlgItem(1087))->SetCheck(1);
      } else {
        // The list is empty although the record holds choice 3, which must still come out below.
        EXPECT_EQ(Combo(dialog, CDlgExtPTPersonal::kLineOut)->GetCount(), 0) << "shown empty";
      }
      dialog.GetDlgItem(CDlgExtPTPersonal::kPassword)->SetWindowText("7777");
      dialog.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, "Jack " + std::to_string(c.jack) + " : Store (" + std::to_string(100 + c.jack) + ")");
    const SExtPTPersonalRecord& out = dialog.GetRecord();
    EXPECT_EQ(out.Password(), "7777");
    EXPECT_EQ(out.lineOut, 3);
    // The lacking jack was not edited, so lineIn and ringing keep the record's 0; otherwise the
    // edits 4 and 1 come through.
    EXPECT_EQ(out.lineIn, c.lacking ? 0 : 4);
    EXPECT_EQ(out.ringing[2], c.lacking ? 0 : 1);
    EXPECT_EQ(out.intercomAlert, 1);
  }
}

TEST_F(PtPersonalDialog, TheScreenHandsAJacksRowInAndPutsTheEditedRowBack) {
  Set(kItemPtLineOut, 8, 2);  // jack 2 outgoing CO 1 (choice 2)
  Set(kItemPtLineOut, 12, 1);
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  const SExtPTPersonalRecord row = v->RecordOf(2);
  EXPECT_EQ(row.extNumber, 102);
  EXPECT_EQ(row.lineOut, 2);
  EXPECT_EQ(row.Password(), "4321");
  EXPECT_EQ(row.PasswordOf(2), "4321");
  // Through the dialog, as a double click on the jack's label opens it.
  QObject guard;
  // Started before EditJack, which returns only once the dialog is closed.
  QTimer::singleShot(50, &guard, [&] {
    std::vector<int> keys;
    std::vector<HWND> dialogs;
    host_->windows.GetOpenDialogs(keys, dialogs);
    for (HWND h : dialogs) {
      if (auto* d = dynamic_cast<CDlgExtPTPersonal*>(CWnd::FromHandle(h))) {
        Combo(*d, CDlgExtPTPersonal::kLineOut)->SetCurSel(3);
        d->GetDlgItem(CDlgExtPTPersonal::kPassword)->SetWindowText("");
        d->SendMessage(WM_COMMAND, IDOK);
      }
    }
  });
  v->EditJack(2);
  // The dialog's choice 3 is back in the cell as CO 2; Apply then stores it as the pair 2 and 2.
  EXPECT_EQ(G(v, 101)->GetCellValue(kRow1 + 1, 2), Text(10808));
  Apply(v);
  Pump();
  EXPECT_EQ(Get(kItemPtLineOut, 8), 2);
  EXPECT_EQ(Get(kItemPtLineOut, 12), 2);
  // An emptied password is stored as four zero bytes, read here as the integer 0.
  EXPECT_EQ(Get(kItemExtPassword, 4), 0);
}

}  // namespace

namespace {

TEST_F(PtPersonalScreen, ANewLanguageRelabelsAndKeepsEdits) {
  CViewExtPTPersonal* v = OpenPt(8, 2);
  ASSERT_NE(v, nullptr);
  dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, 5))->SetCheck(1);
  // Together with the check above, an unsaved edit in each grid that the reload must carry over.
  G(v, 102)->SetCellValue(kRow1 + 1, 2, "8642");
  LoadLanguageWith({{10622, "%s [%d]"}, {10256, "--"}, {10797, "Leitungen"}, {10811, "Sprache"}});
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 1), "Reception [101]");
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1 + 5, 3), "--");
  EXPECT_EQ(G(v, 102)->GetCellValue(kRow1 + 5, 3), "--");
  auto* tabs = dynamic_cast<CTabCtrl*>(v->GetDlgItem(CViewExtPTPersonal::kTabControl));
  ASSERT_NE(tabs, nullptr);
  TCITEM item;
  item.mask = TCIF_TEXT;
  tabs->GetItem(0, &item);
  EXPECT_EQ(item.text, "Leitungen");
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, 5))->IsChecked());
  EXPECT_EQ(G(v, 102)->GetCellValue(kRow1 + 1, 2), "8642");
  Apply(v);
  Pump();
  EXPECT_EQ(Get(kItemPtRinging, 4), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[kItemExtPassword].data() + 4), 4), "8642");
}

TEST_F(PtPersonalScreen, StoredPasswordsAreCheckedOnlyWhenSomethingChanged) {
  std::memcpy(host_->store[kItemExtPassword].data(), "4321", 4);  // jack 1 as jack 2
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  // Command 1007 closes the screen here. Apply would refuse the stored duplicate after an edit,
  // but with nothing changed it must not keep the user from leaving.
  const std::string text = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, 1007); Pump(); });
  EXPECT_EQ(text, "");
  EXPECT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtPTPersonal::kScreenId) == 0; }));
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(PtPersonalScreen, ADoubleClickOnALabelEndsARowCopyAndFocusesTheRow) {
  CViewExtPTPersonal* v = OpenPt(8, 1);
  ASSERT_NE(v, nullptr);
  v->SelectTab(1);
  // The pending copy is on the grid of the hidden tab, to show that not just the clicked grid's
  // copy is ended.
  G(v, 101)->m_nCopyState = 2;
  G(v, 102)->SetFocusCell(kRow1 + 7, 4);
  // Neither 1 nor 2, so the expected 1 shows that the timer ran and that the copy had ended by
  // then.
  int copyStateInDialog = 0;
  QObject guard;
  QTimer::singleShot(50, &guard, [&] {
    std::vector<int> keys;
    std::vector<HWND> dialogs;
    host_->windows.GetOpenDialogs(keys, dialogs);
    copyStateInDialog = G(v, 101)->m_nCopyState;
    // Cancelled, so the focus on the row cannot depend on an accepted edit.
    for (HWND h : dialogs) CWnd::FromHandle(h)->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  NM_GRIDVIEW nm{};
  nm.hdr.idFrom = 102;
  nm.hdr.code = NM_DBLCLK;
  nm.iRow = kRow1 + 3;  // jack 4
  nm.iColumn = 0;
  v->SendMessage(WM_NOTIFY, 102, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(copyStateInDialog, 1);
  EXPECT_EQ(G(v, 102)->GetFocusCell().row, kRow1 + 3);
  EXPECT_EQ(G(v, 102)->GetFocusCell().col, 2);
}

}  // namespace
