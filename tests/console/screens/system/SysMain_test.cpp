// The system main screen: the twelve items into their controls, the password check with each
// button's code, the hold music lists by model, the voice-mail modes, the APT port transitions
// with their broadcast record, and the refresh of the extension screens' items before a save.
#include "console/screens/system/ViewSysMain.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

using namespace systest;

namespace {

using V = CViewSysMain;

// The store starts with a seven-digit password, operator 3, hold music 2 and one APT port, with 1
// in all 24 entries of program 600. Tests change the store before opening the screen when they
// need another start.
class MainScreen : public SystemScreenFixture {
 protected:
  void SetUp() override {
    SystemScreenFixture::SetUp();
    std::vector<BYTE>& pw = Item(V::kItemPassword, 8);
    // Copies seven digits and leaves the eighth byte alone. Several tests read the password as a
    // zero-ended string and so depend on a zero there.
    std::memcpy(pw.data(), "1234567", 7);
    Item(V::kItemOperator, 4);
    SetNum(V::kItemOperator, 0, 3);
    Item(0x1000000A, 4);
    SetNum(0x1000000A, 0, 1);
    Item(V::kItemHoldMusic, 4);
    SetNum(V::kItemHoldMusic, 0, 2);
    Item(V::kItemDtmf, 4);
    Item(V::kItemPorts, 32);
    SetNum(V::kItemPorts, 0, 3);
    SetNum(V::kItemPorts, 8, 4);
    Item(V::kItemApt, 4);
    SetNum(V::kItemApt, 0, 1);
    SetNum(V::kItemPorts, 4, 1);
    Item(V::kItemProgram600, 96);
    for (int n = 0; n < 24; ++n) SetNum(V::kItemProgram600, 4 * n, 1);
    Item(V::kItemProgram100, 32);
    Item(V::kItemProgram101, 32);
    Item(0x10030005, 96);
    Item(0x10000098, 4);
    SetNum(0x10000098, 0, 1);
  }
  // Sets the model before the screen is created, because lists and visible controls depend on it.
  // Without an argument the model goes back to 0, so an earlier choice does not linger.
  V* OpenMain(int model = 0) {
    app_.model = model;
    return OpenView<V>(102);
  }
  // Replaces the whole text in one step and does not go through single keystrokes.
  void Type(CWnd* v, const char* text) { v->GetDlgItem(1028)->SetWindowText(text); }
  // The item changes broadcast so far, oldest first.
  std::vector<SItemChange> Broadcasts() {
    std::vector<SItemChange> all;
    // Asks for the numbers 1 to 199 and skips those without a change. A test that sends more than
    // that would need a higher limit.
    for (LPARAM n = 1; n < 200; ++n) {
      if (auto c = host_->screens.TakeItemChange(n)) all.push_back(*c);
    }
    return all;
  }
};

TEST_F(MainScreen, LoadShowsTheItemsAndApplyWritesTheEdits) {
  V* v = OpenMain();
  ASSERT_NE(v, nullptr);
  ExpectScrollReachesEveryControl(v);
  EXPECT_TRUE(v->CheckBindings().empty());
  EXPECT_EQ(v->GetDlgItem(1028)->GetWindowTextString(), "1234567");
  // The text holds a %d for the number. The part before it with "3" added is the entry expected
  // for the stored 3, which assumes that nothing follows the %d.
  EXPECT_EQ(SelectedText(v, 1040), Text(10290).substr(0, Text(10290).find("%d")) + "3");
  EXPECT_EQ(SelectedText(v, 1025), Text(10293));
  EXPECT_EQ(SelectedText(v, 1026), Text(10296));
  EXPECT_EQ(Button(v, 1048)->GetCheck(), 1);
  EXPECT_EQ(v->VoiceMailMode(), 2) << "APT with one port";
  EXPECT_EQ(SelectedText(v, 1036), Text(10297));
  EXPECT_FALSE(v->GetDlgItem(1032)->IsWindowEnabled());
  EXPECT_TRUE(v->GetDlgItem(1036)->IsWindowEnabled());
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  // Shorter than the stored seven digits, so that digits left behind the new end would show up
  // below.
  Type(v, "4321");
  Combo(v, 1040)->SetCurSel(0);
  Button(v, 1048)->SetCheck(0);
  Apply(v);
  ASSERT_EQ(host_->writes, 1);
  const std::vector<BYTE>& pw = host_->store[V::kItemPassword];
  // The length is passed because a string built from the literal alone would stop at the first
  // zero, and the four zeros are what is being compared.
  EXPECT_EQ(std::string(pw.begin(), pw.end()), std::string("4321\0\0\0\0", 8)) << "no old digits behind the end";
  EXPECT_EQ(Num(V::kItemOperator, 0), 0u);
  EXPECT_EQ(Num(0x10000098, 0), 0u);
  EXPECT_EQ(Num(V::kItemHoldMusic, 0), 2u);
  EXPECT_EQ(Num(V::kItemPorts, 0), 3u) << "port numbers stay as loaded";
  const std::vector<SItemChange> sent = Broadcasts();
  // The password and the check box were saved too, but only the operator is announced to other
  // screens.
  ASSERT_EQ(sent.size(), 1u) << "the operator, and no APT record without a transition";
  EXPECT_EQ(sent[0].itemId, V::kItemOperator);
  EXPECT_EQ(sent[0].value, 0);
}

TEST_F(MainScreen, AShortPasswordIsRefusedWithTheButtonsCode) {
  struct Case {
    const char* typed;
    int button;
    // The code depends on the button that started the save, so the same refusal reads differently
    // for 1006, 1007 and 1008.
    const char* code;
  } cases[] = {{"", 1006, "01209801"}, {"123", 1007, "01209803"}, {"12", 1008, "01209802"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    V* v = OpenMain();
    ASSERT_NE(v, nullptr);
    Type(v, c.typed);
    std::string text;
    if (c.button == 1008) {
      // Cancel asks first; Yes runs the save, which the check refuses.
      text = AnswerEveryBox(1007, [&] { v->SendMessage(WM_COMMAND, 1008); });
      EXPECT_NE(text.find(Text(10244)), std::string::npos) << text;
    } else {
      text = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.button)); });
    }
    EXPECT_EQ(host_->writes, 0);
    // Lets a posted close run before the screen is looked up, as OK and Cancel would otherwise
    // close it.
    Pump(80);
    ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(102)), v);
    // The focus is checked only for the two buttons that save directly, not for the way through
    // the Cancel question.
    if (c.button != 1008) {
      EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1028));
    }
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    EXPECT_NE(text.find(Text(10246)), std::string::npos) << text;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[V::kItemPassword].data())), "1234567");
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
  // Four to seven digits are accepted, while three were refused above. Each text differs from the
  // one stored before it, so each save has a change to write.
  for (const char* ok : {"1234", "12345", "123456", "7654321"}) {
    SCOPED_TRACE(ok);
    V* v = OpenMain();
    ASSERT_NE(v, nullptr);
    Type(v, ok);
    Apply(v);
    // Read up to the first zero. After "1234567" the save of "1234" must also clear the rest, or
    // all seven digits would come back.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[V::kItemPassword].data())), ok);
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(MainScreen, HoldMusicListsByModel) {
  struct Case {
    int model;
    DWORD stored;
    int entries;
    int shown;
    // The list is never touched, yet the value may change with the model. Model 1 stores the index
    // plus one, so 0 shows entry 0 and is saved as 1. Model 5 has two entries and stores the
    // index, so 2 shows entry 1 and is saved as 1. Model 0 has three entries and keeps 2 as 2.
    DWORD written;
  } cases[] = {
      {1, 0, 2, 0, 1}, {1, 1, 2, 0, 1}, {1, 2, 2, 1, 2}, {5, 2, 2, 1, 1}, {5, 0, 2, 0, 0}, {0, 2, 3, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " stored " << c.stored);
    SetNum(V::kItemHoldMusic, 0, c.stored);
    V* v = OpenMain(c.model);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Combo(v, 1026)->GetCount(), c.entries);
    EXPECT_EQ(Combo(v, 1026)->GetCurSel(), c.shown);
    Type(v, "9999");  // a change, so that OK writes
    v->SendMessage(WM_COMMAND, 1007);
    EXPECT_EQ(Num(V::kItemHoldMusic, 0), c.written);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
    // Puts the old password back, so that typing "9999" is an edit in the next case as well.
    std::memcpy(host_->store[V::kItemPassword].data(), "1234567", 7);
  }
  V* v = OpenMain(14);
  ASSERT_NE(v, nullptr);
  for (int id : {1043, 1029, 1030, 1044, 1032, 1033, 1031, 1045, 1036}) EXPECT_FALSE(Shown(v, id)) << id;
}

// Only a step to or from two ports changes the other programs. Going to 2 sets entries 3 and 4 of
// program 600 to 8 and the eighth flags to 1; leaving 2 sets them to 1 and 0. Between 0 and 1
// nothing else changes and no record is sent.
TEST_F(MainScreen, AptPortTransitionsWriteTheExtensionItemsAndBroadcastThem) {
  struct Case {
    DWORD from;
    int to;
    DWORD entry;   // entries 3 and 4 of program 600 after the save
    DWORD flag;    // eighth flags of programs 100 and 101
    bool broadcast;
  } cases[] = {
      {0, 2, 8, 1, true}, {1, 2, 8, 1, true}, {2, 0, 1, 0, true}, {2, 1, 1, 0, true}, {0, 1, 1, 0, false},
      {1, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    SetNum(V::kItemApt, 0, c.from);
    // Entries are four bytes wide, so offsets 8 and 12 are the third and fourth entry, and offset
    // 28 is the eighth flag. They are seeded to match the starting port count, so a transition has
    // something to change.
    SetNum(V::kItemProgram600, 8, c.from == 2 ? 8 : 1);
    SetNum(V::kItemProgram600, 12, c.from == 2 ? 8 : 1);
    SetNum(V::kItemProgram100, 28, c.from == 2 ? 1 : 0);
    SetNum(V::kItemProgram101, 28, c.from == 2 ? 1 : 0);
    V* v = OpenMain();
    ASSERT_NE(v, nullptr);
    // Counted before the save, so that broadcasts from earlier cases cannot be taken for this
    // one's.
    const std::size_t before = Broadcasts().size();
    // Setting a check from code does not clear the other buttons of the group, so all three are
    // set by hand to select APT.
    Button(v, 1029)->SetCheck(0);
    Button(v, 1030)->SetCheck(0);
    Button(v, 1031)->SetCheck(1);
    Combo(v, 1036)->SetCurSel(c.to);
    Apply(v);
    EXPECT_EQ(Num(V::kItemApt, 0), static_cast<DWORD>(c.to));
    EXPECT_EQ(Num(V::kItemProgram600, 8), c.entry);
    EXPECT_EQ(Num(V::kItemProgram600, 12), c.entry);
    EXPECT_EQ(Num(V::kItemProgram100, 28), c.flag);
    EXPECT_EQ(Num(V::kItemProgram101, 28), c.flag);
    EXPECT_EQ(Num(V::kItemProgram600, 0), 1u) << "other entries as they were";
    const std::vector<SItemChange> sent = Broadcasts();
    ASSERT_EQ(sent.size(), before + (c.broadcast ? 1 : 0));
    if (c.broadcast) {
      EXPECT_EQ(sent.back().itemId, V::kItemApt);
      EXPECT_EQ(sent.back().bytes, v->PatchRecord().Bytes());
      // A reference into the open screen, so it may be used only until the screens are closed at
      // the end of the case.
      const SItemPatchRecord& r = v->PatchRecord();
      const std::vector<BYTE> bytes = r.Bytes();
      EXPECT_EQ(bytes.size(), 276u);
      EXPECT_EQ(r.entries[1].itemId, V::kItemProgram600);
      EXPECT_EQ(r.entries[1].first[2], static_cast<int32_t>(c.entry));
      EXPECT_EQ(r.entries[1].first[3], static_cast<int32_t>(c.entry));
      // Places the transition does not touch hold -1 in the record, which keeps them apart from a
      // real 0 such as a cleared flag.
      EXPECT_EQ(r.entries[1].first[4], -1);
      // The flags of programs 100 and 101 sit in the second array at index 7. Index 6 beside it
      // stays -1.
      EXPECT_EQ(r.entries[2].second[7], static_cast<int32_t>(c.flag));
      EXPECT_EQ(r.entries[3].second[6], -1);
      EXPECT_EQ(r.entries[0].itemId, 0u);
    }
    // The APT button is checked in every case, but with a count of 0 the mode still comes out as
    // 0.
    EXPECT_EQ(v->VoiceMailMode(), c.to == 0 ? 0 : 2) << "APT without a port is no integration";
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(MainScreen, ValuesSavedMeanwhileByOtherScreensAreKept) {
  V* v = OpenMain();
  ASSERT_NE(v, nullptr);
  // An extension screen saves while this one is open.
  SetNum(V::kItemProgram600, 40, 5);
  // Changed in the store behind the screen's back, which now holds older copies of both items.
  SetNum(0x10030005, 12, 77);
  Apply(v);
  EXPECT_EQ(host_->writes, 0) << "their change is not this screen's";
  // A real edit makes the next Apply write. The items it sends must first be read again, or the
  // old copies would replace the 5 and the 77.
  Combo(v, 1025)->SetCurSel(0);
  Apply(v);
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(Num(V::kItemProgram600, 40), 5u);
  EXPECT_EQ(Num(0x10030005, 12), 77u);
  EXPECT_EQ(Num(0x1000000A, 0), 0u);

  // Set only now, after a good load, so that it is the reading before the save that fails. The
  // edit below is needed for Apply to get that far.
  host_->readResult = -1;
  Combo(v, 1025)->SetCurSel(1);
  host_->commErrors.clear();
  Apply(v);
  EXPECT_EQ(host_->writes, 1) << "a failed refresh writes nothing";
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9806);
}

}  // namespace

namespace {

// What the activation of a control id focuses in each voice-mail mode, and the note it shows.
TEST_F(MainScreen, ActivationFocusesByModeAndTheNoteFollowsTheFocus) {
  // Each title is "T" and its key, so a note shows directly which key it was looked up with.
  for (int key : {1028, 1029, 1031, 1032, 1036, 1040, 1099}) host_->noteTitles[{102, key}] = "T" + std::to_string(key);
  const std::string disable = "[102-1029] T1029", apt = "[102-1036] T1036";
  struct Case {
    DWORD dtmf, aptPorts;  // stored: the mode follows (0, 0) disabled, (1, 0) DTMF, (0, 2) APT
    int id;
    int focused;           // 0: the focus stays where it was
    std::string note;
  };
  // With voice mail disabled, ids of the group lead to 1029 and a note joined from two keys. In
  // the other modes an id that does not fit leads to the active mode's button, 1030 or 1031, with
  // that button's note. Id 1099 then leaves the focus alone but still shows its own note, and id 0
  // leads to the password.
  const Case cases[] = {
      {0, 0, 0, 1028, "[102-1028] T1028"},   {0, 0, 1040, 1040, "[102-1040] T1040"},
      {0, 0, 1032, 1029, disable + " / " + apt}, {0, 0, 1099, 1029, disable + " / " + apt},
      {1, 0, 1029, 1030, disable},           {1, 0, 1036, 1030, disable},
      {1, 0, 1032, 1032, "[102-1032] T1032"}, {1, 0, 1099, 0, "[102-1099] T1099"},
      {0, 2, 1029, 1031, apt},               {0, 2, 1032, 1031, apt},
      {0, 2, 1036, 1036, apt},               {0, 2, 1099, 0, "[102-1099] T1099"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.dtmf << "/" << c.aptPorts << " id " << c.id);
    SetNum(V::kItemDtmf, 0, c.dtmf);
    SetNum(V::kItemApt, 0, c.aptPorts);
    V* v = OpenMain();
    ASSERT_NE(v, nullptr);
    // No case expects 1048 as its target, so finding the focus there afterwards proves that the
    // activation did not move it.
    v->GetDlgItem(1048)->SetFocus();
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.id));
    Pump();
    CWnd* focus = CWnd::GetFocus();
    EXPECT_EQ(focus ? focus->GetDlgCtrlID() : -1, c.focused ? c.focused : 1048);
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), c.note);
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }

  // A control the user focuses shows its program's key; the second port shares the first's.
  SetNum(V::kItemDtmf, 0, 1);
  V* v = OpenMain();
  ASSERT_NE(v, nullptr);
  for (auto [control, note] : {std::pair<int, std::string>{1033, "[102-1032] T1032"}, {1030, disable},
                               {1040, "[102-1040] T1040"}, {1029, disable + " / " + apt}, {1031, apt}}) {
    SCOPED_TRACE(control);
    // Cleared each time because neighbouring controls may show the same text, and an old note
    // would then look like a new one.
    v->GetDlgItem(1013)->SetWindowText("");
    v->GetDlgItem(control)->SetFocus();
    Pump();
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
  }
}

TEST_F(MainScreen, WithoutTheVoiceMailGroupActivationFocusesThePassword) {
  V* v = OpenMain(14);
  ASSERT_NE(v, nullptr);
  // Starts on a control other than the password, so that reaching 1028 needs a move. In model 14
  // the requested 1036 is hidden.
  v->GetDlgItem(1040)->SetFocus();
  v->SendMessage(WM_SCREEN_ACTIVATE, 1036);
  Pump();
  // Stops the test here if nothing has the focus, as the next line calls through the pointer.
  ASSERT_NE(CWnd::GetFocus(), nullptr);
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), 1028);
}

}  // namespace

namespace {

// The password's note shows when the screen opens, also when it loads on a shown screen, and
// after a refused password.
TEST_F(MainScreen, ThePasswordsNoteShowsOnOpeningAndAfterARefusal) {
  host_->noteTitles[{102, 1028}] = "System Password";
  const std::string note = "[102-1028] System Password";
  V* v = OpenMain();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
  // Takes the focus off the password first; otherwise the load below would find it there already
  // and prove nothing.
  v->GetDlgItem(IDC_SCREEN_HELP)->SetFocus();
  Pump();
  ASSERT_EQ(v->LoadItems(), 1);
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1028));
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
  Type(v, "12");
  // Setting the text does not move the focus, and sending the command does not either. It is put
  // on the button here as a click would do, so the refusal has to bring it back.
  v->GetDlgItem(IDC_SCREEN_APPLY)->SetFocus();
  AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY); });
  Pump(80);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1028));
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
}

}  // namespace

namespace {

// The screen does not follow other screens' saves while open: an edit survives their broadcasts,
// and the values they saved are taken by the refresh before the save.
TEST_F(MainScreen, AnotherScreensSaveDoesNotReplaceTheEdits) {
  V* v = OpenMain();
  ASSERT_NE(v, nullptr);
  Type(v, "9876");
  Combo(v, 1040)->SetCurSel(5);
  // The count at this point is the mark for the broadcasts below. Reading again at any of them
  // would raise it and could overwrite the two edits.
  const int reads = host_->reads;
  SetNum(V::kItemProgram600, 8, 4);
  // The operator is among the announced items although it has an unsaved edit here: the store
  // still says 3 while the list shows 5, and the edit must win.
  for (DWORD item : {V::kItemProgram600, V::kItemProgram100, V::kItemOperator}) {
    v->SendMessage(WM_SCREEN_ITEMCHANGED, item);
  }
  EXPECT_EQ(host_->reads, reads) << "nothing read again";
  EXPECT_EQ(v->GetDlgItem(1028)->GetWindowTextString(), "9876");
  EXPECT_EQ(Combo(v, 1040)->GetCurSel(), 5);
  Apply(v);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[V::kItemPassword].data())), "9876");
  EXPECT_EQ(Num(V::kItemOperator, 0), 5u);
  // The port count is unchanged, so the save has no transition of its own that would rewrite this
  // entry. The 4 survives because the items are read again before writing.
  EXPECT_EQ(Num(V::kItemProgram600, 8), 4u) << "the other screen's value is kept";
}

}  // namespace
