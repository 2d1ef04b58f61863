// The dialogs of the flexible buttons screen: the CO button dialog's kind lists per mode and model,
// what it selects for a request and what OK hands back per kind (with the dial string checks and
// their message codes); the PF button dialog; the copy wizard's two steps, its selection flags,
// its targets per PBX kind and its confirmation.
#include <cstring>
#include <string>
#include <vector>

#include "console/screens/extension/DlgExtFlexibleCO.h"
#include "console/screens/extension/DlgExtFlexibleCopy.h"
#include "console/screens/extension/DlgExtFlexiblePF.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

// Jacks 1 to 8: extension numbers 101, 102, 5, 24, 105 ... 108; names on jacks 1, 2 and 4.
void FillJacks(std::uint8_t (&numbers)[kFlexNumbersBytes], std::uint8_t (&names)[kFlexNamesBytes]) {
  // Jack 4 carries its number as "024", so the tests see a leading zero dropped: the dialogs show
  // 24.
  const char* ext[] = {"101", "102", "5", "024", "105", "106", "107", "108"};
  const char* name[] = {"Reception", "Sales", "", "Office", "", "", "", ""};
  for (int j = 0; j < 8; ++j) {
    // Number records are 4 bytes and start at offset 4, so a 1-based jack number indexes them
    // directly: jack 4 (j = 3) sits at byte 16. The name records start at byte 0 and are 10 bytes
    // long, so jack 4's name is at byte 30. Only the characters are copied, without a terminator.
    std::memcpy(numbers + 4 + 4 * j, ext[j], std::strlen(ext[j]));
    std::memcpy(names + 10 * j, name[j], std::strlen(name[j]));
  }
}

// Shared ground for the dialog tests: builders that make a request and show a modeless dialog for
// it, readers for its controls, and helpers that act as the user does. The model and PBX type live
// in app_ and have to be set before a dialog is created.
class FlexDialogs : public fwtest::ScreenFixture {
 protected:
  // Builds a request for one button on top of the eight jacks. Kind -1 means not stored, button 0
  // is the message button, and number is a 1-based jack for the kinds that name an extension.
  FlexAssignRequest Request(int button, int kind, int number, const char* dial = "") {
    FlexAssignRequest r;
    r.button = button;
    r.kind = kind;
    r.number = number;
    std::strncpy(r.dial, dial, sizeof r.dial - 1);
    FillJacks(r.extNumbers, r.extNames);
    return r;
  }
  // The dialog made modeless and shown on the main window, for a model.
  std::unique_ptr<CDlgExtFlexibleCO> MakeCO(const FlexAssignRequest& request, int model = 8) {
    // The model decides which kinds the dialog lists, so it is stored before the dialog exists.
    app_.model = model;
    auto d = std::make_unique<CDlgExtFlexibleCO>(host_->main);
    d->SetRequest(request);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(d->Create(CDlgExtFlexibleCO::kTemplateId, host_->main));
    d->ShowWindow(SW_SHOW);
    Pump();
    return d;
  }
  // The cast gives null for a control that is missing or of another class; Entries and Selected
  // accept null and return nothing, so a comparison fails instead of the test crashing.
  static CListBox* List(CWnd* d, int id) { return dynamic_cast<CListBox*>(d->GetDlgItem(id)); }
  static CComboBox* Combo(CWnd* d) { return dynamic_cast<CComboBox*>(d->GetDlgItem(CDlgExtFlexibleCO::kChoiceList)); }
  static std::vector<std::string> Entries(CListBox* l) {
    std::vector<std::string> v;
    for (int i = 0; l && i < l->GetCount(); ++i) {
      std::string s;
      l->GetText(i, s);
      v.push_back(s);
    }
    return v;
  }
  static std::vector<std::string> Entries(CComboBox* c) {
    std::vector<std::string> v;
    for (int i = 0; c && i < c->GetCount(); ++i) {
      std::string s;
      c->GetLBText(i, s);
      v.push_back(s);
    }
    return v;
  }
  static std::string Selected(CComboBox* c) {
    std::string s;
    // GetCurSel is negative when nothing is selected, and the result then stays the empty string.
    if (c && c->GetCurSel() >= 0) c->GetLBText(c->GetCurSel(), s);
    return s;
  }
  // The user picks an entry of the kind list by its text.
  static void PickKind(CDlgExtFlexibleCO& d, const std::string& text) {
    CListBox* l = List(&d, CDlgExtFlexibleCO::kKindList);
    // A missing text ends this helper before the selection is touched, but not the test that
    // called it.
    ASSERT_GE(l->FindStringExact(-1, text.c_str()), 0) << text;
    l->SetCurSel(l->FindStringExact(-1, text.c_str()));
    // In Windows a selection set by code raises no LBN_SELCHANGE. The notification is sent by hand
    // so that the dialog switches its prompt, edit and choice list to the new kind.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgExtFlexibleCO::kKindList, LBN_SELCHANGE),
                  static_cast<LPARAM>(l->m_hWnd));
  }
  // Changes the selection without sending a notification, unlike PickKind; the tests look at the
  // result after OnOK.
  static void PickChoice(CWnd* d, const std::string& text) {
    CComboBox* c = Combo(d);
    ASSERT_GE(c->FindStringExact(-1, text.c_str()), 0) << text;
    c->SetCurSel(c->FindStringExact(-1, text.c_str()));
  }
  // A control counts as visible only while its parent is visible too, which is why the builders
  // show the dialog before any test asks.
  static bool Shown(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowVisible() != FALSE; }
  // Hands a Return key press for one control straight to PreTranslateMessage, without the message
  // queue. The result tells whether the dialog consumed the key, not whether a button did
  // anything.
  static BOOL Enter(CDialog& d, int id) {
    MSG msg;
    msg.hwnd = d.GetDlgItem(id)->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    return d.PreTranslateMessage(&msg);
  }
  // The control that has the focus once the dialog is active again (after a message box).
  static CWnd* FocusAfterBox(CWnd* d) {
    Pump();
    d->SetActiveWindow();
    Pump();
    return CWnd::GetFocus();
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
};

// --- the CO button dialog -------------------------------------------------------------------------

TEST_F(FlexDialogs, CoKindListsFollowTheModeAndTheModel) {
  struct Case {
    int button, model;
    std::size_t entries;
    const char* caption;
    int helpId;
  };
  // The list has one entry for not stored and one for each of the kinds 0 to 18, which makes 20.
  // Model 14 lacks five of them, leaving 15. The message button has its own four entries, title
  // and help page on both models.
  const Case cases[] = {
      {3, 8, 20, "Flexible CO Button 3", 2005},
      {12, 14, 15, "Flexible CO Button 12", 2005},  // no voice mail kinds 11 to 15
      {0, 8, 4, "Message Button", 2007},
      {0, 14, 4, "Message Button", 2007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << " model " << c.model);
    auto d = MakeCO(Request(c.button, -1, 0), c.model);
    EXPECT_EQ(d->GetWindowTextString(), c.caption);
    const std::vector<std::string> kinds = Entries(List(d.get(), CDlgExtFlexibleCO::kKindList));
    // Fatal on purpose: front, back and the index below need a list of the right length.
    ASSERT_EQ(kinds.size(), c.entries);
    EXPECT_EQ(kinds.front(), Text(10898));  // not stored first, then ascending kinds
    if (c.button == 0) {
      EXPECT_EQ(kinds, (std::vector<std::string>{Text(10898), Text(10917), Text(10918), Text(10910)}));
    } else {
      EXPECT_EQ(kinds[1], Text(10901));   // kind 0
      EXPECT_EQ(kinds.back(), Text(10904));  // kind 18
      const bool vm = std::find(kinds.begin(), kinds.end(), Text(10914)) != kinds.end();
      EXPECT_EQ(vm, c.model != 14);
    }
    EXPECT_EQ(host_->windows.GetHelpId(), c.helpId);
    // A bare control id as WPARAM has a notification code of 0, which is BN_CLICKED, so this
    // counts as a click on Help.
    d->SendMessage(WM_COMMAND, CDlgExtFlexibleCO::kHelpButton);
    ASSERT_FALSE(host_->helpShown.empty());
    EXPECT_EQ(host_->helpShown.back(), c.helpId);
    d->DestroyWindow();
  }
}

TEST_F(FlexDialogs, CoDialogOpensOnTheRequestsKindAndChoice) {
  struct Case {
    int kind, number;
    const char* dial;
    const char* kindEntry;
    bool edit, choices;
    UINT prompt;  // 0: hidden
    const char* selected;
  };
  const Case cases[] = {
      {-1, 0, "", "Not Stored", false, false, 0, ""},
      {1, 2, "", "Single CO", false, true, 10893, "2"},
      {0, 3, "", "Group CO", false, true, 10894, "3"},
      {0, 7, "", "Group CO", false, true, 10894, "1"},           // not in the list: the first entry
      {2, 4, "", "DSS", false, true, 10895, "Office ( 24)"},     // "%s (%3d)"
      {16, 3, "", "Paging", false, true, 10895, "5"},            // no name: the number alone
      {12, 2, "", "VM Transfer", false, true, 11004, "Sales (102)"},
      {3, 0, "12P#", "One-Touch", true, false, 11005, ""},
      {9, 0, "", "Pickup", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    auto d = MakeCO(Request(5, c.kind, c.number, c.dial));
    // SelectedKind gives the kind, not the position in the list: not stored is -1 although it is
    // entry 0.
    EXPECT_EQ(d->SelectedKind(), c.kind == -1 ? -1 : c.kind);
    CListBox* kinds = List(d.get(), CDlgExtFlexibleCO::kKindList);
    std::string entry;
    kinds->GetText(kinds->GetCurSel(), entry);
    EXPECT_EQ(entry, c.kindEntry);
    EXPECT_EQ(Shown(d.get(), CDlgExtFlexibleCO::kEdit), c.edit);
    EXPECT_EQ(Shown(d.get(), CDlgExtFlexibleCO::kChoiceList), c.choices);
    EXPECT_EQ(Shown(d.get(), CDlgExtFlexibleCO::kPrompt), c.prompt != 0);
    if (c.prompt) {
      EXPECT_EQ(d->GetDlgItem(CDlgExtFlexibleCO::kPrompt)->GetWindowTextString(), Text(c.prompt));
    }
    if (c.choices) {
      EXPECT_EQ(Selected(Combo(d.get())), c.selected);
    }
    if (c.edit) {
      EXPECT_EQ(d->GetDlgItem(CDlgExtFlexibleCO::kEdit)->GetWindowTextString(), c.dial);
    }
    d->DestroyWindow();
  }
  // The extension lists hold jacks 1 to 8 in ascending extension numbers, also on four jacks.
  app_.pbxType = 2;
  // PBX type 2 limits the copy dialog's targets to four jacks on this model, but the extension
  // list here still has eight. The order is by numeric value: as text, "101" would come before
  // "5".
  auto d = MakeCO(Request(1, 2, 1));
  EXPECT_EQ(Entries(Combo(d.get())),
            (std::vector<std::string>{"5", "Office ( 24)", "Reception (101)", "Sales (102)", "105", "106", "107", "108"}));
}

TEST_F(FlexDialogs, CoDialogKeepsTheRequestsJackOnlyForTheRequestsKind) {
  // Button 2 holds kind 2 (DSS) for jack 4. The test leaves that kind and returns to it, to show
  // that the request's number is applied again only there.
  auto d = MakeCO(Request(2, 2, 4));
  EXPECT_EQ(Selected(Combo(d.get())), "Office ( 24)");
  PickKind(*d, "Group CO");
  EXPECT_EQ(Entries(Combo(d.get())), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Selected(Combo(d.get())), "1");
  PickKind(*d, "Paging");  // another kind naming an extension: the first entry
  EXPECT_EQ(Selected(Combo(d.get())), "5");
  PickKind(*d, "One-Touch");
  EXPECT_TRUE(Shown(d.get(), CDlgExtFlexibleCO::kEdit));
  EXPECT_FALSE(Shown(d.get(), CDlgExtFlexibleCO::kChoiceList));
  // Back on the request's own kind, jack 4 is selected again, although the kinds visited in
  // between had other selections.
  PickKind(*d, "DSS");
  EXPECT_EQ(Selected(Combo(d.get())), "Office ( 24)");
  EXPECT_FALSE(Shown(d.get(), CDlgExtFlexibleCO::kEdit));
}

TEST_F(FlexDialogs, CoDialogOkHandsBackTheKindWithWhatItNeeds) {
  struct Case {
    const char* kindEntry;
    const char* choice;  // "" : none
    const char* typed;
    const char* refused;  // message code, "" when it ends with OK
    int kind, number;
    const char* dial;
  };
  // Kept in a named variable because the table below stores only the pointer from c_str().
  const std::string tooLong(30, '7');
  // An accepted kind overwrites kind and number, with number 0 where there is nothing to choose,
  // while dial changes only for One-Touch. A refused text leaves the whole request as it was: 9, 9
  // and "old". Choices come back as jacks, not extension numbers: "Office ( 24)" gives 4 and "5"
  // gives 3. Thirty typed digits come back as 24.
  const Case cases[] = {
      {"Not Stored", "", "", "", -1, 0, "old"},
      {"Single CO", "3", "", "", 1, 3, "old"},
      {"Group CO", "2", "", "", 0, 2, "old"},
      {"DSS", "Office ( 24)", "", "", 2, 4, "old"},
      {"Paging", "5", "", "", 16, 3, "old"},
      {"VM Record", "Reception (101)", "", "", 15, 1, "old"},
      {"Flash", "", "", "", 10, 0, "old"},
      {"One-Touch", "", "1p2f#*", "", 3, 0, "1P2F#*"},
      {"One-Touch", "", "12[3]4", "", 3, 0, "12[3]4"},
      {"One-Touch", "", tooLong.c_str(), "", 3, 0, "777777777777777777777777"},
      {"One-Touch", "", "", "01202B01", 9, 9, "old"},
      {"One-Touch", "", "12[3", "01202B03", 9, 9, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kindEntry << " " << c.typed);
    // Starts from values that no row chooses (kind 9, number 9, dial "old"), so an overwritten
    // field can be told from an untouched one.
    auto d = MakeCO(Request(4, 9, 9, "old"));
    PickKind(*d, c.kindEntry);
    if (*c.choice) PickChoice(d.get(), c.choice);
    CWnd* edit = d->GetDlgItem(CDlgExtFlexibleCO::kEdit);
    if (Shown(d.get(), CDlgExtFlexibleCO::kEdit)) edit->SetWindowText(c.typed);
    // AnswerBox returns the text of the message box raised during the call, or an empty string if
    // there was none. The dialog is modeless, so its outcome is read from GetModalResult.
    const std::string box = AnswerBox(1007, [&] { d->OnOK(); });
    const FlexAssignRequest& r = d->GetRequest();
    if (*c.refused) {
      EXPECT_NE(box.find(c.refused), std::string::npos) << box;
      EXPECT_NE(d->GetModalResult(), IDOK);
      // After a refusal the focus has to be back in the edit, so the user can correct the text at
      // once.
      EXPECT_EQ(FocusAfterBox(d.get()), edit);
    } else {
      EXPECT_EQ(box, "");
      EXPECT_EQ(d->GetModalResult(), IDOK);
    }
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.number, c.number);
    EXPECT_EQ(std::string(r.dial), c.dial);
    EXPECT_EQ(r.button, 4);
    d->DestroyWindow();
  }
  auto d = MakeCO(Request(4, 3, 0, "1"));
  EXPECT_EQ(dynamic_cast<CEdit*>(d->GetDlgItem(CDlgExtFlexibleCO::kEdit))->GetLimitText(), 24u);
}

// The edit's mask keeps '-', 'S' and brackets from the start of a typed text; a text that reaches
// the check another way is refused by its first character or an open bracket all the same.
TEST(FlexDialString, CheckRefusesABadFirstCharacterAndAnOpenBracket) {
  struct Case {
    const char* text;
    UINT refusal;
    const char* cleaned;
  };
  // The text is cleaned even when it is refused: "s12" becomes "S12". In an accepted text, S
  // stands for a bracket, opening and closing in turn, so "1s2s3" becomes "1[2]3". Other
  // characters are dropped, as the x in "9p#x*f", and 25 digits are cut to 24.
  const Case cases[] = {
      {"]12", 10250, "]12"}, {"-1", 10250, "-1"}, {"s12", 10250, "S12"}, {"12[3", 10249, "12[3"},
      {"1s2s3", 0, "1[2]3"}, {"9p#x*f", 0, "9P#*F"}, {"1234567890123456789012345", 0, "123456789012345678901234"},
  };
  for (const Case& c : cases) {
    // The check edits its argument in place, so it works on a copy and the cleaned text is
    // compared after the call.
    std::string text = c.text;
    EXPECT_EQ(CheckFlexDialString(text), c.refusal) << c.text;
    EXPECT_EQ(text, c.cleaned);
  }
}

TEST_F(FlexDialogs, CoDialogKeysRunTheirButtons) {
  // Button 0 makes this the message button's dialog, hence help page 2007 below. Kind 5 is one of
  // its entries and comes back unchanged with OK.
  auto d = MakeCO(Request(0, 5, 0));
  EXPECT_TRUE(Enter(*d, CDlgExtFlexibleCO::kHelpButton));
  ASSERT_FALSE(host_->helpShown.empty());
  EXPECT_EQ(host_->helpShown.back(), 2007);
  EXPECT_TRUE(Enter(*d, IDOK));
  EXPECT_EQ(d->GetModalResult(), IDOK);
  EXPECT_EQ(d->GetRequest().kind, 5);
  d->DestroyWindow();
  // A second dialog is needed because the first has already ended with OK.
  auto c = MakeCO(Request(1, 5, 0));
  EXPECT_TRUE(Enter(*c, IDCANCEL));
  EXPECT_EQ(c->GetModalResult(), IDCANCEL);
}

// --- the PF button dialog -------------------------------------------------------------------------

TEST_F(FlexDialogs, PfDialogStoresACleanDialStringAndEmptyMeansNotStored) {
  struct Case {
    const char* typed;
    const char* refused;
    int kind;
    const char* dial;
  };
  const std::string tooLong(26, '1');
  // An empty text is accepted here and clears the button to kind -1, whereas the CO dialog refuses
  // an empty One-Touch. "5[1" has an open bracket, so the stored kind 3 and "12P" stay.
  const Case cases[] = {
      {"", "", -1, ""},
      {"9p1f", "", 3, "9P1F"},
      {tooLong.c_str(), "", 3, "111111111111111111111111"},
      {"5[1", "01202D02", 3, "12P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FlexPFAssignRequest request;
    request.button = 4;
    // The button starts out stored, so the empty row proves that both the kind and the old dial
    // string are cleared.
    request.kind = 3;
    std::strcpy(request.dial, "12P");
    CDlgExtFlexiblePF d(host_->main);
    d.SetRequest(request);
    ASSERT_TRUE(d.Create(CDlgExtFlexiblePF::kTemplateId, host_->main));
    d.ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(d.GetWindowTextString(), "PF Button F4");
    CWnd* edit = d.GetDlgItem(CDlgExtFlexiblePF::kEdit);
    EXPECT_EQ(edit->GetWindowTextString(), "12P");
    EXPECT_EQ(dynamic_cast<CEdit*>(edit)->GetLimitText(), 24u);
    EXPECT_EQ(host_->windows.GetHelpId(), 2006);
    edit->SetWindowText(c.typed);
    const std::string box = AnswerBox(1007, [&] { d.OnOK(); });
    if (*c.refused) {
      EXPECT_NE(box.find(c.refused), std::string::npos) << box;
      EXPECT_NE(d.GetModalResult(), IDOK);
      EXPECT_EQ(FocusAfterBox(&d), edit);
    } else {
      EXPECT_EQ(box, "");
      EXPECT_EQ(d.GetModalResult(), IDOK);
    }
    EXPECT_EQ(d.GetRequest().kind, c.kind);
    EXPECT_EQ(std::string(d.GetRequest().dial), c.dial);
    d.DestroyWindow();
  }
}

// --- the copy dialog ------------------------------------------------------------------------------

class FlexCopyDialog : public FlexDialogs {
 protected:
  // Source button settings with one example for each way the list describes a kind. Only
  // sourceJack varies; the source number and name stay those of jack 2, so the dialog's title fits
  // the jack data only for CopyRequest(2).
  FlexCopyRequest CopyRequest(int sourceJack) {
    FlexCopyRequest r;
    FillJacks(r.extNumbers, r.extNames);
    r.sourceJack = sourceJack;
    r.sourceExtNumber = 102;
    std::memcpy(r.sourceName, "Sales", 5);
    // co[0] and pf[1] onwards are not set here; the list test expects them as not stored, showing
    // just "CO 1" and "F2".
    auto set = [](FlexCopyEntry& e, int kind, int number, const char* dial = "") {
      e.kind = kind;
      e.number = number;
      std::strncpy(e.dial, dial, sizeof e.dial - 1);
    };
    set(r.co[1], 1, 2);
    set(r.co[2], 2, 2);
    set(r.co[3], 7, 0);
    set(r.co[4], 12, 3);
    set(r.co[5], 0, 1);
    set(r.co[6], 3, 0, "12P");
    set(r.pf[0], 3, 0, "123");
    set(r.message, 5, 0);
    return r;
  }
  // Model and PBX type together decide how many jacks the second step offers, so both are stored
  // before the dialog is created.
  std::unique_ptr<CDlgExtFlexibleCopy> Make(const FlexCopyRequest& request, int model = 8, int pbx = 1) {
    app_.model = model;
    app_.pbxType = pbx;
    auto d = std::make_unique<CDlgExtFlexibleCopy>(host_->main);
    d->SetRequest(request);
    EXPECT_TRUE(d->Create(CDlgExtFlexibleCopy::kTemplateId, host_->main));
    d->ShowWindow(SW_SHOW);
    Pump();
    return d;
  }
  static CListBox* TheList(CWnd* d) { return List(d, CDlgExtFlexibleCopy::kList); }
  // Changes one entry of the multiple-selection list and then sends the notification that SetSel
  // itself does not raise. The dialog enables or disables Next and OK on that notification.
  static void Select(CDlgExtFlexibleCopy& d, int entry, bool on) {
    TheList(&d)->SetSel(entry, on ? TRUE : FALSE);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgExtFlexibleCopy::kList, LBN_SELCHANGE),
                  static_cast<LPARAM>(TheList(&d)->m_hWnd));
  }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Lines the flags up with the entries of step 1: CO buttons at 0 to 11, PF buttons at 12 to 23,
  // the message button at 24.
  static std::vector<int> Flags(const FlexCopyRequest& r) {
    std::vector<int> f;
    for (const FlexCopyEntry& e : r.co) f.push_back(e.selected);
    for (const FlexCopyEntry& e : r.pf) f.push_back(e.selected);
    f.push_back(r.message.selected);
    return f;
  }
};

TEST_F(FlexCopyDialog, StepOneListsTheTwentyFiveButtonsAllSelected) {
  auto d = Make(CopyRequest(2));
  EXPECT_EQ(d->GetWindowTextString(), "Copy Flexible Buttons - Jack 2 : Sales (102)");
  const std::vector<std::string> entries = Entries(TheList(d.get()));
  ASSERT_EQ(entries.size(), 25u);
  EXPECT_EQ(TheList(d.get())->GetSelCount(), 25);
  // Kinds that name an extension show name and number, or the number alone for a jack without a
  // name: co[4] points to jack 3 and reads "5".
  const std::pair<int, const char*> expected[] = {
      {0, "CO 1"},  // not stored: the number text only
      {1, "CO 2 [Single CO] CO 2"},
      {2, "CO 3 [DSS] Sales (102)"},
      {3, "CO 4 [Day/Night]"},
      {4, "CO 5 [VM Transfer] 5"},
      {5, "CO 6 [Group CO] Group 1"},
      {6, "CO 7 [One-Touch] 12P"},
      {12, "F1 [One-Touch] 123"},
      {13, "F2"},
      {24, "Message [Message Waiting]"},
  };
  for (const auto& [at, text] : expected) EXPECT_EQ(entries[static_cast<std::size_t>(at)], text) << at;
  EXPECT_FALSE(Shown(d.get(), IDOK));
  EXPECT_FALSE(Enabled(d.get(), IDOK));
  EXPECT_TRUE(Shown(d.get(), CDlgExtFlexibleCopy::kNext));
  EXPECT_TRUE(Enabled(d.get(), CDlgExtFlexibleCopy::kNext));
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFlexibleCopy::kBack));
  EXPECT_EQ(CWnd::GetFocus(), d->GetDlgItem(CDlgExtFlexibleCopy::kNext));
  // Nothing selected: Next is disabled and Enter on the list stays in step 1.
  TheList(d.get())->SetSel(-1, FALSE);
  // Entry 0 is already deselected by the line above; this call is here for its notification,
  // without which the dialog would not learn that the list is now empty.
  Select(*d, 0, false);
  EXPECT_FALSE(Enabled(d.get(), CDlgExtFlexibleCopy::kNext));
  // The key is consumed even though Next is disabled, so it cannot fall through to another button.
  EXPECT_TRUE(Enter(*d, CDlgExtFlexibleCopy::kList));
  EXPECT_EQ(d->GetStep(), 1);
}

TEST_F(FlexCopyDialog, NextSetsExactlyTheFlagsOfTheSelectedButtons) {
  auto d = Make(CopyRequest(2));
  Select(*d, 0, false);
  Select(*d, 13, false);
  d->SendMessage(WM_COMMAND, CDlgExtFlexibleCopy::kNext);
  ASSERT_EQ(d->GetStep(), 2);
  // Starts with all 25 set, then clears the two deselected ones: entry 0 is CO 1 and entry 13 is
  // F2.
  std::vector<int> flags(25, 1);
  flags[0] = 0;
  flags[13] = 0;
  EXPECT_EQ(Flags(d->GetRequest()), flags);
  // Back shows every button selected again; a button deselected now is not copied.
  d->SendMessage(WM_COMMAND, CDlgExtFlexibleCopy::kBack);
  ASSERT_EQ(d->GetStep(), 1);
  EXPECT_EQ(TheList(d.get())->GetSelCount(), 25);
  TheList(d.get())->SetSel(-1, FALSE);
  Select(*d, 1, true);
  Select(*d, 24, true);
  EXPECT_TRUE(Enter(*d, CDlgExtFlexibleCopy::kList));  // Enter on the list runs Next
  ASSERT_EQ(d->GetStep(), 2);
  // Next writes every flag anew, so nothing of the first pass remains: entries 0 and 13 are not
  // remembered as special, and only CO 2 and the message button are set.
  flags.assign(25, 0);
  flags[1] = 1;
  flags[24] = 1;
  EXPECT_EQ(Flags(d->GetRequest()), flags);
}

TEST_F(FlexCopyDialog, TargetsAreTheOtherJacksOfThePbx) {
  struct Case {
    int model, pbx, source;
    std::vector<std::string> targets;
  };
  // PBX type 2 has four jacks on model 8 but eight on model 22, and type 1 has eight on model 8.
  // The source jack is left out each time. Targets are in jack order, not by extension number, and
  // "(24)" has no padding here, unlike in the CO dialog.
  const Case cases[] = {
      {8, 2, 2, {"Jack 1 : Reception (101)", "Jack 3 : 5", "Jack 4 : Office (24)"}},
      {8, 1, 1, {"Jack 2 : Sales (102)", "Jack 3 : 5", "Jack 4 : Office (24)", "Jack 5 : 105", "Jack 6 : 106",
                 "Jack 7 : 107", "Jack 8 : 108"}},
      {22, 2, 8, {"Jack 1 : Reception (101)", "Jack 2 : Sales (102)", "Jack 3 : 5", "Jack 4 : Office (24)",
                  "Jack 5 : 105", "Jack 6 : 106", "Jack 7 : 107"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " pbx " << c.pbx);
    auto d = Make(CopyRequest(c.source), c.model, c.pbx);
    // Step 1 opens with everything selected, so Next works without any choice being made.
    d->SendMessage(WM_COMMAND, CDlgExtFlexibleCopy::kNext);
    EXPECT_EQ(d->GetDlgItem(CDlgExtFlexibleCopy::kInstruction)->GetWindowTextString(), Text(10930));
    EXPECT_EQ(Entries(TheList(d.get())), c.targets);
    EXPECT_EQ(TheList(d.get())->GetSelCount(), 0);
    EXPECT_TRUE(Shown(d.get(), IDOK));
    EXPECT_FALSE(Enabled(d.get(), IDOK));
    EXPECT_FALSE(Shown(d.get(), CDlgExtFlexibleCopy::kNext));
    EXPECT_TRUE(Enabled(d.get(), CDlgExtFlexibleCopy::kBack));
    EXPECT_EQ(CWnd::GetFocus(), d->GetDlgItem(CDlgExtFlexibleCopy::kBack));
    d->DestroyWindow();
  }
}

TEST_F(FlexCopyDialog, OkAsksAndHandsBackTheTargetsInListOrder) {
  auto d = Make(CopyRequest(3));
  d->SendMessage(WM_COMMAND, CDlgExtFlexibleCopy::kNext);
  ASSERT_EQ(d->GetStep(), 2);
  // No target: OK is disabled, and neither OK nor Enter on the list asks anything.
  EXPECT_EQ(AnswerBox(1007, [&] {
              EXPECT_TRUE(Enter(*d, CDlgExtFlexibleCopy::kList));
              // A direct call gets past the disabled button, so OnOK itself has to refuse an empty
              // target list.
              d->OnOK();
              Pump();
            }),
            "");
  EXPECT_NE(d->GetModalResult(), IDOK);
  // With jack 3 as the source the list runs 1, 2, 4, 5 and so on, so entry 3 is jack 5. The later
  // jack is selected first, to show that the result follows the list and not the order of the
  // clicks.
  Select(*d, 3, true);  // jack 5
  Select(*d, 0, true);  // jack 1
  EXPECT_TRUE(Enabled(d.get(), IDOK));
  // No: step 2 stays with its selection, the focus on Back.
  EXPECT_EQ(AnswerBox(1006, [&] { d->OnOK(); }), Text(10967));
  EXPECT_NE(d->GetModalResult(), IDOK);
  EXPECT_EQ(d->GetStep(), 2);
  EXPECT_EQ(TheList(d.get())->GetSelCount(), 2);
  EXPECT_EQ(FocusAfterBox(d.get()), d->GetDlgItem(CDlgExtFlexibleCopy::kBack));
  // The targets are handed over only after the confirmation, so a refusal leaves them empty.
  EXPECT_TRUE(d->GetTargets().empty());
  // Yes: the 0-based jack indexes in the order of the list.
  AnswerBox(1007, [&] { EXPECT_TRUE(Enter(*d, CDlgExtFlexibleCopy::kList)); });
  EXPECT_EQ(d->GetModalResult(), IDOK);
  // Jacks 1 and 5 become the indexes 0 and 4; the list positions were 0 and 3, so the skipped
  // source jack is accounted for.
  EXPECT_EQ(d->GetTargets(), (std::vector<int>{0, 4}));
  // The flags set by Next in step 1 are still in the request after OK, all 25 of them.
  EXPECT_EQ(Flags(d->GetRequest()), std::vector<int>(25, 1));
}

}  // namespace
