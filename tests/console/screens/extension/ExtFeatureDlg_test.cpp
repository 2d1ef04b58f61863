// The one-jack feature dialog: what it shows per model, PBX kind and jack (destination lists,
// settings a jack lacks, masked password and lock code), the controls that follow their radio
// button or check box, the record OK hands back, and OK's checks with their codes and focus.
#include <cstring>

#include "console/screens/extension/DlgExtFeature.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

// Shared set-up for the dialog tests. Record builds one jack's settings, Make opens the dialog on
// them, and the small helpers read or press controls by id. No modal loop runs, so a test presses
// buttons in turn, calls OnOK itself and then looks at GetRecord on the same object.
class FeatureDialog : public fwtest::ScreenFixture {
 protected:
  // Jack 3 (extension 103, "Office") forwarding busy calls to jack 5; jacks 1 to 8 are 101 to 108.
  static SExtFeatureRecord Record(int jack) {
    SExtFeatureRecord r;
    r.jack = jack;
    r.extNumber = 100 + jack;
    r.SetName("Office");
    r.mode = 2;
    r.SetDestination(2, "105");
    r.SetDestination(3, "0123");
    // The forwarding flags count from 0, so jack 3 sets entry 2. The jack's own entry is set
    // because mode 2 already forwards it.
    r.forwarding[jack - 1] = 1;
    r.forwarding[6] = 1;  // jack 7 forwards too
    r.busyOverride = 1;   // not allowed
    r.passwordSet = 1;
    r.SetPassword("246");
    r.pagingDeny = 1;
    r.hotFlag = 1;
    r.SetHotNumber("0312");
    r.reminderMode = 1;
    r.SetReminderTime(1, "07301");
    r.voiceMail = 2;
    // The numbers are written as raw text, four bytes a jack after the first four: jack 5 has j =
    // 4, so "105" goes to bytes 20 to 22. Only three characters are copied and the fourth byte is
    // not touched.
    char* numbers = reinterpret_cast<char*>(r.extNumbers);
    for (int j = 0; j < 8; ++j) std::memcpy(numbers + 4 + 4 * j, std::to_string(101 + j).c_str(), 3);
    return r;
  }
  // The dialog made modeless on the main window.
  std::unique_ptr<CDlgExtFeature> Make(int model, int pbx, const SExtFeatureRecord& record, bool shown = false) {
    // Model and kind are set before the dialog is built, because which lists and settings it
    // offers depends on them. The record likewise goes in before Create, so that the controls can
    // be filled from it.
    app_.model = model;
    app_.pbxType = pbx;
    auto d = std::make_unique<CDlgExtFeature>(host_->main);
    d->SetRecord(record);
    if (!shown) d->SetInvisible();
    EXPECT_TRUE(d->Create(CDlgExtFeature::kTemplate, host_->main));
    // Tests that ask for visibility or keyboard focus need a dialog really on screen. Pumping lets
    // the messages of showing it run before the test looks.
    if (shown) {
      d->ShowWindow(SW_SHOW);
      Pump();
    }
    return d;
  }
  // The cast gives null when the control is of another class. Chosen copes with that, but Choose
  // and Click use the pointer at once, so their ids must name a list and a button.
  static CComboBox* Combo(CWnd* d, int id) { return dynamic_cast<CComboBox*>(d->GetDlgItem(id)); }
  static CButton* Button(CWnd* d, int id) { return dynamic_cast<CButton*>(d->GetDlgItem(id)); }
  // An empty result covers both a missing list and a list with nothing selected. Tests that care
  // about the difference look at GetCount as well.
  static std::string Chosen(CWnd* d, int id) {
    CComboBox* c = Combo(d, id);
    std::string text;
    if (c && c->GetCurSel() >= 0) c->GetLBText(c->GetCurSel(), text);
    return text;
  }
  // The search starts at the top (-1) and wants the whole text, so "Extension 10" would not find
  // "Extension 105".
  static void Choose(CWnd* d, int id, const std::string& text) { Combo(d, id)->SetCurSel(Combo(d, id)->FindStringExact(-1, text.c_str())); }
  static void Click(CWnd* d, int id) { Button(d, id)->Click(); }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(FeatureDialog, ShowsTheRecordWithTheSettingsTheJackHas) {
  // Model 8 with kind 1 gives jack 3 all its settings, so what is empty or disabled here comes
  // from the record's mode and flags and not from a limit of the jack.
  auto d = Make(8, 1, Record(3));
  EXPECT_EQ(d->GetWindowTextString(), "Jack 3 : Office (103)");
  EXPECT_TRUE(Button(d.get(), CDlgExtFeature::kForwardBusy)->GetCheck());
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kDestinationAll));
  EXPECT_EQ(Combo(d.get(), CDlgExtFeature::kDestinationAll)->GetCount(), 0);
  ASSERT_EQ(Combo(d.get(), CDlgExtFeature::kDestinationBusy)->GetCount(), 9) << "eight jacks and the voice message";
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kDestinationBusy), "Extension 105");
  // The record does hold "0123" for mode 3, yet the field is empty: a destination is shown only in
  // the control of the chosen mode, here mode 2.
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kCoNumber));
  EXPECT_EQ(d->GetDlgItem(CDlgExtFeature::kCoNumber)->GetWindowTextString(), "");
  // The reminder is stored as "07301": two digits of hour, two of minutes, then the half of the
  // day, where 1 is PM and 0 is AM.
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kAmPm), "PM");
  EXPECT_FALSE(Button(d.get(), CDlgExtFeature::kBusyOverride)->GetCheck()) << "stored 1: not allowed";
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kVoiceMail), "Mode 2");
  // The password and the lock code are masked.
  auto* password = dynamic_cast<CEdit*>(d->GetDlgItem(CDlgExtFeature::kPassword));
  EXPECT_EQ(password->GetWindowTextString(), "246");
  EXPECT_NE(password->GetStyle() & ES_PASSWORD, 0u);
  EXPECT_NE(d->GetDlgItem(CDlgExtFeature::kLockCode)->GetStyle() & ES_PASSWORD, 0u);
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kLockCode)) << "no lock";
  EXPECT_TRUE(Enabled(d.get(), CDlgExtFeature::kHotNumber));

  // Per model, kind and jack: what a jack lacks is empty and disabled.
  struct Case {
    // The expected limits differ by row. Kind 2 drops the voice message, leaving 8 destinations.
    // Jack 6 has no password or paging on model 8 kind 2 and no hot line on model 22. Model 14
    // hides the password field altogether, which is why password and passwordShown are separate.
    int model, pbx, jack;
    int destinations;
    bool password, passwordShown, hotLine, paging;
  } cases[] = {{8, 2, 3, 8, true, true, true, true},    {8, 2, 6, 8, false, true, true, false},
               {22, 2, 6, 8, true, true, false, true},  {14, 1, 6, 9, false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " kind " << c.pbx << " jack " << c.jack);
    SExtFeatureRecord r = Record(c.jack);
    // Without a name the caption carries the bare number: "Jack 6 : 106" instead of a name with
    // the number in brackets.
    r.SetName("");
    auto e = Make(c.model, c.pbx, r, true);
    EXPECT_EQ(e->GetWindowTextString(), "Jack " + std::to_string(c.jack) + " : " + std::to_string(100 + c.jack));
    EXPECT_EQ(Combo(e.get(), CDlgExtFeature::kDestinationBusy)->GetCount(), c.destinations);
    EXPECT_EQ(Enabled(e.get(), CDlgExtFeature::kPassword), c.password);
    EXPECT_EQ(e->GetDlgItem(CDlgExtFeature::kPassword)->GetWindowTextString(), c.password ? "246" : "");
    EXPECT_EQ(e->GetDlgItem(CDlgExtFeature::kPassword)->IsWindowVisible() != FALSE, c.passwordShown);
    EXPECT_EQ(Enabled(e.get(), CDlgExtFeature::kHotLine), c.hotLine);
    EXPECT_EQ(Button(e.get(), CDlgExtFeature::kHotLine)->GetCheck() != 0, c.hotLine);
    EXPECT_EQ(e->GetDlgItem(CDlgExtFeature::kHotNumber)->GetWindowTextString(), c.hotLine ? "0312" : "");
    EXPECT_EQ(Enabled(e.get(), CDlgExtFeature::kPagingDeny), c.paging);
    EXPECT_EQ(Enabled(e.get(), CDlgExtFeature::kRoomMonitor), c.paging);
    EXPECT_EQ(Button(e.get(), CDlgExtFeature::kPagingDeny)->GetCheck() != 0, c.paging);
    // OK hands back what the jack lacks as it was.
    e->OnOK();
    // In the second case the paging box was shown cleared although the record held 1. Reading the
    // box back for a jack without the setting would turn the 1 into 0, so the stored value has to
    // pass through.
    EXPECT_EQ(e->GetRecord().pagingDeny, 1);
    EXPECT_EQ(e->GetRecord().hotFlag, 1);
    EXPECT_EQ(e->GetRecord().Password(), "246");
  }
}

TEST_F(FeatureDialog, ControlsFollowTheirButtonsAndOkHandsBackTheEdits) {
  SExtFeatureRecord r = Record(3);
  r.SetDestination(1, "999");  // none of the list's: jack 1's number is chosen
  auto d = Make(8, 1, r);
  // The record starts in mode 2, so this click changes the mode: one list closes, the other opens
  // and is filled from its own stored number.
  Click(d.get(), CDlgExtFeature::kForwardAll);
  EXPECT_TRUE(Enabled(d.get(), CDlgExtFeature::kDestinationAll));
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kDestinationBusy));
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kDestinationAll), "Extension 101");
  Click(d.get(), CDlgExtFeature::kForwardCo);
  EXPECT_TRUE(Enabled(d.get(), CDlgExtFeature::kCoNumber));
  EXPECT_EQ(d->GetDlgItem(CDlgExtFeature::kCoNumber)->GetWindowTextString(), "0123");
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kDestinationAll));
  // The first click comes back from the CO line, the second repeats the chosen mode. If a repeated
  // click filled the list again, the later choice of "Voice Message" would fall back to jack 1's
  // entry, as the stored "999" does.
  Click(d.get(), CDlgExtFeature::kForwardAll);
  Click(d.get(), CDlgExtFeature::kForwardAll);  // the chosen mode again: the choice stays
  Choose(d.get(), CDlgExtFeature::kDestinationAll, "Voice Message");
  Click(d.get(), CDlgExtFeature::kForwardAll);
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kDestinationAll), "Voice Message");
  // The reminder: leaving a mode carries its time to both; cancel shows 12:00 (AM) disabled. The
  // picker holds the hour on the 12-hour clock, the list beside it the half of the day.
  auto* time = dynamic_cast<CDateTimeCtrl*>(d->GetDlgItem(CDlgExtFeature::kTime));
  SYSTEMTIME t{};
  time->GetTime(&t);
  EXPECT_EQ(t.wHour, 7);
  EXPECT_EQ(t.wMinute, 30);
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kAmPm), "PM");
  Click(d.get(), CDlgExtFeature::kReminderCancel);
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kTime));
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kAmPm));
  time->GetTime(&t);
  // Hour and minute are joined in one number for the comparison: 12 * 100 + 0 = 1200, and further
  // down 7 * 100 + 30 = 730.
  EXPECT_EQ(t.wHour * 100 + t.wMinute, 1200);
  // Record gave a time to mode 1 only. Seeing 07:30 PM in the daily mode therefore proves that the
  // time was carried over when the first mode was left.
  Click(d.get(), CDlgExtFeature::kDaily);
  time->GetTime(&t);
  EXPECT_EQ(t.wHour * 100 + t.wMinute, 730);
  EXPECT_EQ(Chosen(d.get(), CDlgExtFeature::kAmPm), "PM");
  Choose(d.get(), CDlgExtFeature::kAmPm, "AM");
  // The lock code opens with its check box and empties when it is cleared.
  Click(d.get(), CDlgExtFeature::kLock);
  EXPECT_TRUE(Enabled(d.get(), CDlgExtFeature::kLockCode));
  d->GetDlgItem(CDlgExtFeature::kLockCode)->SetWindowText("1234");
  Click(d.get(), CDlgExtFeature::kLock);
  EXPECT_EQ(d->GetDlgItem(CDlgExtFeature::kLockCode)->GetWindowTextString(), "");
  Click(d.get(), CDlgExtFeature::kLock);
  d->GetDlgItem(CDlgExtFeature::kLockCode)->SetWindowText("4000");
  Click(d.get(), CDlgExtFeature::kHotLine);
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFeature::kHotNumber));
  // The box starts cleared because the record holds 1. The click ticks it, which must come back as
  // 0.
  Click(d.get(), CDlgExtFeature::kBusyOverride);
  d->GetDlgItem(CDlgExtFeature::kPassword)->SetWindowText("");
  Choose(d.get(), CDlgExtFeature::kLogin, "Log-out");
  d->OnOK();
  // This is a reference into the dialog, so it can be read only as long as d lives.
  const SExtFeatureRecord& out = d->GetRecord();
  EXPECT_EQ(out.mode, 1);
  // "725" is the number stored for the choice "Voice Message"; jacks store their own extension
  // number.
  EXPECT_EQ(out.Destination(1), "725");
  EXPECT_EQ(out.Destination(2), "105") << "another mode's field as it was";
  EXPECT_EQ(out.reminderMode, 2);
  // Same clock time as before, but the last digit went from 1 to 0 with the choice of "AM".
  EXPECT_EQ(out.ReminderTime(2), "07300");
  EXPECT_EQ(out.lockFlag, 1);
  EXPECT_EQ(out.LockCode(), "4000");
  EXPECT_EQ(out.hotFlag, 0);
  EXPECT_EQ(out.busyOverride, 0) << "allowed, stored inverted";
  EXPECT_EQ(out.passwordSet, 0);
  EXPECT_EQ(out.login, 1);
  EXPECT_EQ(out.voiceMail, 2);
}

TEST_F(FeatureDialog, OkRefusesWithTheCodeAndFocusOfTheFirstFailedCheck) {
  // The rows sit on both sides of each limit: lock code 3999 is refused and 4000 passes, a
  // password of two digits is refused while "246" and an empty one pass. For an accepted row the
  // focus is not looked at, so its 0 means nothing.
  struct Case {
    const char* what;
    int model;
    int mode;            // the radio button clicked
    const char* choice;  // the destination chosen (modes 1 and 2)
    const char* number;  // the CO number (mode 3)
    bool nine;
    const char* password;
    const char* lock;    // null: no lock
    const char* code;    // null: accepted
    int focus;
  } cases[] = {
      {"forward to itself", 8, CDlgExtFeature::kForwardAll, "Extension 103", "", false, "246", nullptr, "(01202A01H)", CDlgExtFeature::kDestinationAll},
      {"to a forwarding jack", 8, CDlgExtFeature::kForwardBusy, "Extension 107", "", false, "246", nullptr, "(01202A01H)", CDlgExtFeature::kDestinationBusy},
      {"to the voice message", 8, CDlgExtFeature::kForwardBusy, "Voice Message", "", false, "246", nullptr, nullptr, 0},
      {"CO number with 5", 8, CDlgExtFeature::kForwardCo, nullptr, "5123", false, "246", nullptr, "(01202A02H)", CDlgExtFeature::kCoNumber},
      {"CO number with 83", 8, CDlgExtFeature::kForwardCo, nullptr, "8312", false, "246", nullptr, nullptr, 0},
      {"1 on model 13", 13, CDlgExtFeature::kForwardCo, nullptr, "1234", false, "246", nullptr, nullptr, 0},
      {"0 with nine", 8, CDlgExtFeature::kForwardCo, nullptr, "0123", true, "246", nullptr, "(01202A02H)", CDlgExtFeature::kCoNumber},
      {"password of two", 8, CDlgExtFeature::kDoNotDisturb, nullptr, "", false, "12", nullptr, "(01202A03H)", CDlgExtFeature::kPassword},
      {"lock code of three", 8, CDlgExtFeature::kDoNotDisturb, nullptr, "", false, "246", "400", "(01202A04H)", CDlgExtFeature::kLockCode},
      {"lock code 3999", 8, CDlgExtFeature::kDoNotDisturb, nullptr, "", false, "246", "3999", "(01202A05H)", CDlgExtFeature::kLockCode},
      {"lock code 4000", 8, CDlgExtFeature::kDoNotDisturb, nullptr, "", false, "", "4000", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SExtFeatureRecord r = Record(3);
    r.accessNine = c.nine ? 1 : 0;
    auto d = Make(c.model, 1, r, true);
    // Here mode is the id of a radio button, not the mode number 1 to 3 kept in the record. For
    // the busy rows the button is already chosen and the click repeats it.
    Click(d.get(), c.mode);
    if (c.choice) Choose(d.get(), c.mode == CDlgExtFeature::kForwardAll ? CDlgExtFeature::kDestinationAll : CDlgExtFeature::kDestinationBusy, c.choice);
    if (c.mode == CDlgExtFeature::kForwardCo) d->GetDlgItem(CDlgExtFeature::kCoNumber)->SetWindowText(c.number);
    d->GetDlgItem(CDlgExtFeature::kPassword)->SetWindowText(c.password);
    if (c.lock) {
      Click(d.get(), CDlgExtFeature::kLock);
      d->GetDlgItem(CDlgExtFeature::kLockCode)->SetWindowText(c.lock);
    }
    // A copy is needed. GetRecord hands out the dialog's own record, so a reference would change
    // along with it and the comparison below could never fail.
    const SExtFeatureRecord before = d->GetRecord();
    // The result is the text of the message box that came up during OnOK, and is empty when none
    // did; accepted rows rely on that.
    const std::string text = AnswerBox(1007, [&] { d->OnOK(); });
    if (!c.code) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    // All bytes are compared, so a field written before the failing check would show up even if no
    // other test names it.
    EXPECT_EQ(std::memcmp(&before, &d->GetRecord(), sizeof before), 0) << "the record stays as given";
    Pump();
    CWnd* focus = CWnd::GetFocus();
    EXPECT_TRUE(focus && focus->GetDlgCtrlID() == c.focus) << (focus ? focus->GetDlgCtrlID() : -1);
  }
}

}  // namespace
