// The flexible buttons screen: the jacks and kinds offered per model and PBX kind, captions,
// labels and colours of stored buttons, a jack change keeping the shown jack's edits, the bytes a
// dialog's answer writes, the copy to other jacks, the extension-number broadcast, and a failed
// save that keeps the edit. The dialogs run through the screen's seam.
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>

#include "console/core/ui/TransparentStatic.h"
#include "console/screens/extension/DlgExtFlexibleCO.h"
#include "console/screens/extension/DlgExtFlexiblePF.h"
#include "console/screens/extension/ViewExtFlexible.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using V = CViewExtFlexible;
using B = CViewExtFlexible::EButton;

// What the dialogs answer in a test: the request is the dialog's to change; IDCANCEL without one.
std::function<INT_PTR(FlexAssignRequest&)> g_co;
// Held at namespace level because the framework creates the view from its runtime class, so a test
// has no view object to hand an answer to before the screen opens.
std::function<INT_PTR(FlexPFAssignRequest&)> g_pf;
std::function<INT_PTR(FlexCopyRequest&, std::vector<int>&)> g_copy;

// Replaces the three dialog runners with the functions above, so a button press returns at once
// instead of waiting for a user. The dynamic-creation macros are needed because the screen is
// created from the class bound in SetUp, not constructed by the test.
class CTestFlexible : public CViewExtFlexible {
 protected:
  INT_PTR RunCoDialog(FlexAssignRequest& r) override { return g_co ? g_co(r) : IDCANCEL; }
  INT_PTR RunPfDialog(FlexPFAssignRequest& r) override { return g_pf ? g_pf(r) : IDCANCEL; }
  INT_PTR RunCopyDialog(FlexCopyRequest& r, std::vector<int>& t) override { return g_copy ? g_copy(r, t) : IDCANCEL; }
  DECLARE_DYNCREATE(CTestFlexible)
};
IMPLEMENT_DYNCREATE(CTestFlexible, CViewExtFlexible)

// One button record as the tests write and read it.
struct Rec {
  // The first four bytes of a 28-byte record; the other 24 hold either a number in their first
  // four bytes or a dial string.
  std::int32_t kind;
  std::int32_t number;
  const char* dial;  // in place of the number when set
};

// Fills the fake host's store with the five items the screen reads, opens the screen on it and
// compares the stored bytes after a save. Records must be put into the store before Open, because
// the screen loads them while opening.
class ExtFlexibleScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    // Must come before Open: the screen id decides which view class is created. TearDown takes the
    // binding back.
    CChildFrame::BindScreenViewClass(V::kScreenId, RUNTIME_CLASS(CTestFlexible));
    // 8064 bytes are 24 jacks of 12 buttons of 28 bytes; the message item has one button per jack,
    // so 24 * 28 = 672. The numbers take 4 bytes ahead of 24 entries of 4, the names 24 entries of
    // 10.
    host_->store[V::kItemCo].assign(8064, 0);
    host_->store[V::kItemPf].assign(8064, 0);
    host_->store[V::kItemMessage].assign(672, 0);
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    // Every button of every jack free: kind 3 without a string.
    for (DWORD item : {V::kItemCo, V::kItemPf, V::kItemMessage})
      for (std::size_t at = 0; at < host_->store[item].size(); at += 28) host_->store[item][at] = 3;
    // Jacks 1 to 8 get the numbers 101 to 108. Three digits are copied into a four-byte entry,
    // whose last byte stays zero and ends the text.
    for (int i = 0; i < 8; ++i) {
      const std::string number = std::to_string(101 + i);
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * i, number.data(), 3);
    }
    std::memcpy(host_->store[kItemExtNames].data() + 10, "Sales", 5);  // jack 2
  }
  // The answers often capture a test's local variables by reference, so they are dropped here
  // before another test could run them.
  void TearDown() override {
    g_co = nullptr;
    g_pf = nullptr;
    g_copy = nullptr;
    CChildFrame::BindScreenViewClass(V::kScreenId, nullptr);
    fwtest::ScreenFixture::TearDown();
  }
  // Byte offset of a record in the CO or PF item, with jack and button counted from 1: At(2, 1) is
  // (12 + 0) * 28 = 336. The message item has one record per jack and is addressed with 28 * (jack
  // - 1) instead.
  static int At(int jack, int b) { return ((jack - 1) * 12 + b - 1) * 28; }
  // A dial string clears the whole 24-byte payload first; a number touches bytes 4 to 7 only, so
  // whatever lies behind it survives. The string may be at most 24 characters long, which is not
  // checked here.
  void Put(DWORD item, int offset, const Rec& r) {
    BYTE* p = host_->store[item].data() + offset;
    std::memcpy(p, &r.kind, 4);
    if (r.dial) {
      std::memset(p + 4, 0, 24);
      std::memcpy(p + 4, r.dial, std::strlen(r.dial));
    } else {
      std::memcpy(p + 4, &r.number, 4);
    }
  }
  // Returns a copy, so a record taken before a save can be compared with the store after it.
  std::vector<BYTE> Bytes(DWORD item, int offset) const {
    const auto& s = host_->store.at(item);
    return std::vector<BYTE>(s.begin() + offset, s.begin() + offset + 28);
  }
  // Model and PBX kind are set first because the screen picks its jacks and kinds from them. The
  // result is null when no screen of this class is open, as after a failed load, so callers check
  // it before use.
  V* Open(int model = 0, int pbx = 1) {
    app_.model = model;
    app_.pbxType = pbx;
    host_->screens.OpenScreen(V::kScreenId, 0);
    Pump();
    return dynamic_cast<V*>(CWnd::FromHandle(host_->windows.FindScreen(V::kScreenId)));
  }
  // Lets a test with several cases open a new screen for each, so that no edit of one case reaches
  // the next.
  void Close() {
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
  // A missing control gives an empty string instead of a crash on a null pointer.
  static std::string Caption(V* v, int id) {
    CWnd* w = v->GetDlgItem(id);
    return w ? w->GetWindowTextString() : std::string();
  }
  // The entries come in list order: index 0 is jack 1.
  std::vector<std::string> Jacks(V* v) {
    std::vector<std::string> entries;
    auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(V::kJackCombo));
    for (int i = 0; combo && i < combo->GetCount(); ++i) {
      std::string s;
      combo->GetLBText(i, s);
      entries.push_back(s);
    }
    return entries;
  }
  // The CO dialog answers once with this assignment.
  static void AnswerCo(int kind, int number, const char* dial = "") {
    // The function stays in place until it is replaced or cleared, so later presses get the same
    // answer. It keeps the pointer `dial`, not the text, which suits the string literals passed
    // here.
    g_co = [=](FlexAssignRequest& r) {
      r.kind = kind;
      r.number = number;
      std::memset(r.dial, 0, sizeof r.dial);
      std::strncpy(r.dial, dial, 24);
      return static_cast<INT_PTR>(IDOK);
    };
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
};

TEST_F(ExtFlexibleScreen, JacksAndKindsFollowTheModelAndPbxKind) {
  // The number of this kind is a jack, not an extension: jack 4 has the number 104, hence the
  // expected label "VM Ext. 104".
  Put(V::kItemCo, At(1, 1), {11, 4, nullptr});  // VM on jack 4
  struct Case {
    int model, pbx, jacks;
    UINT caption;
    int query;  // on an unchanged screen: a kind the model lacks is stored as free at the collect
  };
  // PBX kind 2 halves the list to 4 jacks on model 0 but not on model 22. Model 14 does not offer
  // kind 11, so the button shows as free and the screen counts as changed without any edit.
  const Case cases[] = {{0, 1, 8, 10886, 1}, {0, 2, 4, 10886, 1}, {22, 2, 8, 10886, 1}, {14, 1, 8, 10870, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " pbx " << c.pbx);
    V* v = Open(c.model, c.pbx);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    const std::vector<std::string> jacks = Jacks(v);
    ASSERT_EQ(static_cast<int>(jacks.size()), c.jacks);
    // A jack without a name shows its bare number; one with a name shows the name and the number
    // in brackets.
    EXPECT_EQ(jacks[0], "Jack 1 : 101");
    EXPECT_EQ(jacks[1], "Jack 2 : Sales (102)");
    EXPECT_EQ(Caption(v, V::CoButton(1)), Text(c.caption));
    EXPECT_EQ(Caption(v, V::CoDetailLabel(1)), c.caption == 10870 ? "" : "VM Ext. 104");
    // The query answers 1 when there is nothing to save and 0 when the collected data differ from
    // the loaded data.
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), c.query);
    Close();
  }
}

TEST_F(ExtFlexibleScreen, StoredButtonsShowTheirKindDetailAndColour) {
  Put(V::kItemCo, At(1, 1), {0, 0, nullptr});     // group 0 shows group 1
  Put(V::kItemCo, At(1, 2), {1, 2, nullptr});
  Put(V::kItemCo, At(1, 3), {2, 2, nullptr});     // DSS on the named jack
  Put(V::kItemCo, At(1, 4), {3, 0, "12P3"});
  Put(V::kItemCo, At(1, 5), {1, 7, nullptr});     // a line outside 1 to 3: no label
  Put(V::kItemCo, At(1, 6), {99, 0, nullptr});    // an unknown kind: free
  Put(V::kItemCo, At(1, 7), {16, 0, nullptr});    // a jack of 0: no label
  Put(V::kItemPf, At(1, 1), {3, 0, "0312345678"});
  Put(V::kItemMessage, 0, {5, 0, nullptr});
  V* v = Open();
  ASSERT_NE(v, nullptr);
  struct Case {
    int id, label;
    UINT caption;
    const char* detail;
    COLORREF colour;
  };
  const Case cases[] = {
      {V::CoButton(1), V::CoDetailLabel(1), 10873, "Group 1", V::kAssignedBlue},
      {V::CoButton(2), V::CoDetailLabel(2), 10871, "CO 2", V::kAssignedBlue},
      {V::CoButton(3), V::CoDetailLabel(3), 10889, "Sales (102)", V::kAssignedBlue},
      {V::CoButton(4), V::CoDetailLabel(4), 10890, "12P3", V::kAssignedBlue},
      {V::CoButton(5), V::CoDetailLabel(5), 10871, "", V::kAssignedBlue},
      {V::CoButton(6), V::CoDetailLabel(6), 10870, "", V::kFreeRed},
      {V::CoButton(7), V::CoDetailLabel(7), 10883, "", V::kAssignedBlue},
      {V::CoButton(8), V::CoDetailLabel(8), 10870, "", V::kFreeRed},
      {V::PfButton(1), V::PfDetailLabel(1), 10890, "0312345678", V::kAssignedBlue},
      {V::PfButton(2), V::PfDetailLabel(2), 10870, "", V::kFreeRed},
      {V::kMessageButton, V::kMessageLabel, 10882, "", V::kAssignedBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Caption(v, c.id), Text(c.caption));
    EXPECT_EQ(Caption(v, c.label), c.detail);
    auto* button = dynamic_cast<CIconButton*>(v->GetDlgItem(c.id));
    ASSERT_NE(button, nullptr);
    // The colour has to be set in both entries checked here; setting one alone would fail.
    EXPECT_EQ(button->GetColor(1), c.colour);
    EXPECT_EQ(button->GetColor(3), c.colour);
  }
  EXPECT_EQ(Caption(v, V::PfNumberLabel(1)), "F1 (0)");
  EXPECT_EQ(Caption(v, V::PfNumberLabel(12)), "F12");
  EXPECT_EQ(Caption(v, V::CoNumberLabel(12)), "12");
  // What the screen shows is what it stores: group 1 for group 0, the free state for an unknown kind.
  v->SendMessage(WM_COMMAND, 1006);
  // Command 1006 saves and leaves the screen open; 1007, used in other tests, saves and closes it.
  Pump();
  // One save counts as one write, although the screen owns three items.
  ASSERT_EQ(host_->writes, 1);
  std::int32_t number = 0, kind = 0;
  // The number lies 4 bytes into the record, the kind at its start. Button 1 was stored with group
  // 0 and button 6 with kind 99, so both values must have been replaced by the save.
  std::memcpy(&number, host_->store[V::kItemCo].data() + At(1, 1) + 4, 4);
  std::memcpy(&kind, host_->store[V::kItemCo].data() + At(1, 6), 4);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(kind, 3);
}

TEST_F(ExtFlexibleScreen, ADialogAnswerWritesExactlyItsBytes) {
  // Bytes a kind does not use keep their value; the dial string kind and the free state clear all 24.
  enum Payload { kKeep, kNumber, kDial };
  struct Case {
    Rec before;
    int kind, number;
    const char* dial;
    std::int32_t storedKind;
    Payload payload;
  };
  // Kind 8 uses no payload, so "123456789" stays behind it. Kind 0 with number 2 overwrites the
  // first four bytes and leaves "56789". Kind -1 is the dialog's answer for a free button and is
  // stored as kind 3 with an empty payload.
  const Case cases[] = {
      {{3, 0, "123456789"}, 8, 0, "", 8, kKeep},
      {{3, 0, "123456789"}, 0, 2, "", 0, kNumber},
      {{3, 0, "123456789"}, 11, 6, "", 11, kNumber},
      {{2, 5, nullptr}, 3, 0, "99", 3, kDial},
      {{3, 0, "123456789"}, -1, 0, "", 3, kDial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    Put(V::kItemCo, At(1, 3), c.before);
    // Fills bytes 8 to 27, which a number does not use, with a visible pattern. A save that
    // cleared only the length of the new dial string would leave some of it behind.
    if (!c.before.dial) std::memset(host_->store[V::kItemCo].data() + At(1, 3) + 8, 0x5A, 20);
    // Starting from the stored bytes makes "kept" the default: only what the kind uses is changed
    // below.
    std::vector<BYTE> expected = Bytes(V::kItemCo, At(1, 3));
    std::memcpy(expected.data(), &c.storedKind, 4);
    if (c.payload == kNumber) std::memcpy(expected.data() + 4, &c.number, 4);
    if (c.payload == kDial) {
      std::fill(expected.begin() + 4, expected.end(), BYTE{0});
      std::memcpy(expected.data() + 4, c.dial, std::strlen(c.dial));
    }
    // The expected state of the whole item, so a stray write to a neighbouring button is found
    // too. The other items are copied unchanged for the same reason.
    auto co = host_->store[V::kItemCo];
    std::copy(expected.begin(), expected.end(), co.begin() + At(1, 3));
    const auto pf = host_->store[V::kItemPf];
    const auto message = host_->store[V::kItemMessage];
    const auto numbers = host_->store[kItemExtNumbers];
    V* v = Open();
    ASSERT_NE(v, nullptr);
    FlexAssignRequest seen;
    AnswerCo(c.kind, c.number, c.dial);
    // Taken out before g_co is replaced; a wrapper that called g_co itself would recurse without
    // end.
    auto answer = g_co;
    g_co = [&](FlexAssignRequest& r) {
      // Copied before the answer changes it, so it shows the request as the screen filled it.
      seen = r;
      return answer(r);
    };
    // The dialog runs inside this call, so `seen` is filled when it returns.
    v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(3), BN_CLICKED));
    EXPECT_EQ(seen.button, 3);
    EXPECT_EQ(seen.kind, c.before.kind);
    EXPECT_EQ(std::memcmp(seen.extNumbers, numbers.data(), 100), 0);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
    // The counter runs on through the cases, so the difference is checked and not the total.
    const int writes = host_->writes;
    v->SendMessage(WM_COMMAND, 1006);
    Pump();
    EXPECT_EQ(host_->writes, writes + 1);
    EXPECT_EQ(Bytes(V::kItemCo, At(1, 3)), expected);
    EXPECT_EQ(host_->store[V::kItemCo], co);
    EXPECT_EQ(host_->store[V::kItemPf], pf);
    EXPECT_EQ(host_->store[V::kItemMessage], message);
    Close();
  }
}

TEST_F(ExtFlexibleScreen, AJackChangeKeepsTheShownJacksEditsAndOkWritesBoth) {
  // Points at jack 1, which has no name, so the label expected after the change is "Ext. 101".
  Put(V::kItemCo, At(2, 1), {2, 1, nullptr});
  V* v = Open();
  ASSERT_NE(v, nullptr);
  AnswerCo(8, 0);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(5), BN_CLICKED));
  g_pf = [](FlexPFAssignRequest& r) {
    EXPECT_EQ(r.button, 12);
    r.kind = 3;
    std::strcpy(r.dial, "5551234");
    return static_cast<INT_PTR>(IDOK);
  };
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::PfButton(12), BN_CLICKED));
  auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(V::kJackCombo));
  ASSERT_NE(combo, nullptr);
  // In the Windows API, setting the selection from code sends no CBN_SELCHANGE, so the
  // notification is sent by hand on the next line.
  combo->SetCurSel(1);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::kJackCombo, CBN_SELCHANGE));
  // CurrentJack and SelectJack count from 0, while At counts jacks from 1: the value 1 here is
  // jack 2.
  EXPECT_EQ(v->CurrentJack(), 1);
  EXPECT_EQ(Caption(v, V::CoDetailLabel(1)), "Ext. 101");
  // Button 5 was edited on jack 1; on jack 2 it must show that jack's own free record.
  EXPECT_EQ(Caption(v, V::CoButton(5)), Text(10870));
  AnswerCo(17, 0);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(2), BN_CLICKED));
  // Leaving jack 2 has to collect its edit just as leaving jack 1 did; the byte check on At(2, 2)
  // below proves it.
  v->SelectJack(0);
  EXPECT_EQ(Caption(v, V::CoButton(5)), Text(10875));
  EXPECT_EQ(Caption(v, V::PfDetailLabel(12)), "5551234");
  v->SendMessage(WM_COMMAND, 1007);
  // The closing is waited for, since it need not be complete when SendMessage returns.
  EXPECT_TRUE(WaitFor([&] { return host_->windows.FindScreen(V::kScreenId) == 0; }));
  ASSERT_EQ(host_->writes, 1);
  // The lowest byte of the little-endian kind, which is enough for kinds below 256.
  EXPECT_EQ(Bytes(V::kItemCo, At(1, 5))[0], 8);
  EXPECT_EQ(Bytes(V::kItemCo, At(2, 2))[0], 17);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host_->store[V::kItemPf].data() + At(1, 12) + 4)), "5551234");
}

TEST_F(ExtFlexibleScreen, UnchangedOkWritesNothingAndCancelledDialogsChangeNothing) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // With no answer set, the seam returns IDCANCEL.
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(1), BN_CLICKED));  // the dialog is cancelled
  // The message button goes through the CO dialog as well, with button number 0.
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::kMessageButton, BN_CLICKED));
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  v->SendMessage(WM_COMMAND, 1007);
  EXPECT_TRUE(WaitFor([&] { return host_->windows.FindScreen(V::kScreenId) == 0; }));
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(ExtFlexibleScreen, CopyPutsTheSelectedRecordsOnTheTargetJacks) {
  Put(V::kItemCo, At(2, 1), {2, 3, nullptr});
  // A number record does not use these bytes, so finding them on a target shows that the record
  // was copied as a whole and not rebuilt from kind and number.
  std::memset(host_->store[V::kItemCo].data() + At(2, 1) + 8, 0x77, 20);  // copied whole
  Put(V::kItemPf, At(2, 4), {3, 0, "777"});
  Put(V::kItemMessage, 28, {2, 6, nullptr});
  Put(V::kItemCo, At(3, 3), {8, 0, nullptr});  // not selected: stays
  // CO 2 of the source is free, of every other jack a hold button.
  for (int jack : {1, 3, 4, 5, 6, 7, 8}) Put(V::kItemCo, At(jack, 2), {8, 0, nullptr});
  // Taken after the last Put and restored for each case, because the save of one case changes the
  // store.
  const auto initial = host_->store;
  struct Case {
    int pbx;
    // Indexes counted from 0, while `changed` holds jacks counted from 1. In the first case 1, 2
    // and 5 mean jacks 2, 3 and 6; jack 2 is the source and drops out. In the second only 4 jacks
    // are offered, so index 5 drops out too.
    std::vector<int> targets;
    std::vector<int> changed;  // jacks that got the buttons
  };
  // The source and jacks beyond those offered are no targets.
  const Case cases[] = {{1, {1, 2, 5}, {3, 6}}, {2, {2, 5}, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pbx);
    host_->store = initial;
    V* v = Open(0, c.pbx);
    ASSERT_NE(v, nullptr);
    v->SelectJack(1);
    AnswerCo(9, 0);  // an edit of the shown jack, collected before the copy
    v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(12), BN_CLICKED));
    FlexCopyRequest seen;
    g_copy = [&](FlexCopyRequest& r, std::vector<int>& t) {
      seen = r;
      // The arrays count from 0, so these are CO 1, 2 and 12. CO 2 is free on the source: copying
      // it must free the hold button of the target. CO 12 is the edit that is not yet saved.
      r.co[0].selected = r.co[1].selected = r.co[11].selected = 1;
      r.pf[3].selected = 1;
      r.message.selected = 1;
      t = c.targets;
      return static_cast<INT_PTR>(IDOK);
    };
    // The press runs inside the helper because the copy brings up a message box, whose text is
    // compared next.
    const std::string box = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, MAKEWPARAM(V::kCopy, BN_CLICKED)); });
    EXPECT_EQ(box, Text(10968));
    EXPECT_EQ(seen.sourceJack, 2);
    EXPECT_EQ(seen.sourceExtNumber, 102);
    EXPECT_STREQ(seen.sourceName, "Sales");
    EXPECT_EQ(seen.co[0].kind, 2);
    EXPECT_EQ(seen.co[0].number, 3);
    // A free button reaches the dialog as -1 although it is stored as kind 3; kind 3 in a request
    // means a dial string, as in pf[3] below.
    EXPECT_EQ(seen.co[1].kind, -1);
    EXPECT_EQ(seen.co[11].kind, 9);
    EXPECT_EQ(seen.pf[3].kind, 3);
    EXPECT_STREQ(seen.pf[3].dial, "777");
    EXPECT_EQ(seen.message.number, 6);
    // The request arrives with nothing selected; the choice is left to the dialog.
    EXPECT_EQ(seen.co[0].selected + seen.pf[3].selected + seen.message.selected, 0);
    // The copy changes only the screen's data, so the store is compared after this save.
    v->SendMessage(WM_COMMAND, 1006);
    Pump();
    ASSERT_EQ(host_->writes, 1);
    for (int jack = 1; jack <= 8; ++jack) {
      SCOPED_TRACE(jack);
      const bool got = jack == 2 || std::find(c.changed.begin(), c.changed.end(), jack) != c.changed.end();
      // Equality is checked in both directions: jacks that were no target must still differ from
      // the source. That is why their CO 2 was made a hold button above; free on both sides would
      // look like a copy.
      for (int b : {1, 2, 12}) EXPECT_EQ(Bytes(V::kItemCo, At(jack, b)) == Bytes(V::kItemCo, At(2, b)), got) << "CO " << b;
      EXPECT_EQ(Bytes(V::kItemPf, At(jack, 4)) == Bytes(V::kItemPf, At(2, 4)), got);
      EXPECT_EQ(Bytes(V::kItemMessage, 28 * (jack - 1)) == Bytes(V::kItemMessage, 28), got);
    }
    // Jack 3 is a target in both cases, yet its CO 3 was not selected and must keep its first
    // bytes.
    EXPECT_EQ(Bytes(V::kItemCo, At(3, 3)), std::vector<BYTE>(initial.at(V::kItemCo).begin() + At(3, 3),
                                                             initial.at(V::kItemCo).begin() + At(3, 3) + 28));
    Close();
    // Restoring the store does not reset this counter, and each case expects exactly one write.
    host_->writes = 0;
  }
}

TEST_F(ExtFlexibleScreen, ANumberBroadcastRelabelsWithoutMarkingTheScreenChanged) {
  // Both records point at jack 2, the one renamed and renumbered below, so two kinds of label are
  // followed.
  Put(V::kItemCo, At(1, 1), {2, 2, nullptr});
  Put(V::kItemMessage, 0, {2, 2, nullptr});
  V* v = Open();
  ASSERT_NE(v, nullptr);
  AnswerCo(8, 0);  // an edit not yet saved
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(4), BN_CLICKED));
  // A name alone waits for the numbers.
  std::memcpy(host_->store[kItemExtNames].data() + 10, "Desk\0", 5);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNames);
  EXPECT_EQ(Caption(v, V::CoDetailLabel(1)), "Sales (102)");
  // Offset 8 is the entry of jack 2: 4 + 4 * 1. The message sent next must refresh name and number
  // together.
  std::memcpy(host_->store[kItemExtNumbers].data() + 8, "202", 3);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNumbers);
  EXPECT_EQ(Caption(v, V::CoDetailLabel(1)), "Desk (202)");
  EXPECT_EQ(Caption(v, V::kMessageLabel), "Desk (202)");
  // The jack list is rebuilt as well, not only the labels of the buttons.
  EXPECT_EQ(Jacks(v)[1], "Jack 2 : Desk (202)");
  EXPECT_EQ(Caption(v, V::CoButton(4)), Text(10875));
  // A new language keeps the edit too.
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(Caption(v, V::CoButton(4)), Text(10875));
  // Undoing the edit leaves nothing changed: the new numbers are not this screen's change.
  AnswerCo(-1, 0);
  // Kind -1 brings back kind 3 with an empty payload, the very bytes loaded, so the comparison
  // finds no difference.
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(4), BN_CLICKED));
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // The broadcast makes the screen read from the host again. When that read fails, the error is
  // reported and the labels keep the last good texts.
  host_->readResult = -1;
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNumbers);
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x8B03);
  EXPECT_EQ(Caption(v, V::CoDetailLabel(1)), "Desk (202)");
}

TEST_F(ExtFlexibleScreen, AFailedSaveKeepsTheEdit) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  AnswerCo(1, 2);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(6), BN_CLICKED));
  // A result of 0 fails without a communication error, as the count of one after the next save
  // shows; -1 is the failure that gets reported.
  host_->writeResult = 0;
  v->SendMessage(WM_COMMAND, 1007);
  Pump();
  // Command 1007 would have closed the screen after a good save.
  EXPECT_NE(host_->windows.FindScreen(V::kScreenId), 0u);
  EXPECT_EQ(Caption(v, V::CoDetailLabel(6)), "CO 2");
  host_->writeResult = -1;
  v->SendMessage(WM_COMMAND, 1006);
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x8B02);
  // Still changed: the data the screen compares with may move on only when a save has succeeded.
  // Otherwise the edit would count as stored and be lost on closing.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  host_->writeResult = 1;
  v->SendMessage(WM_COMMAND, 1006);
  EXPECT_EQ(Bytes(V::kItemCo, At(1, 6))[0], 1);
  EXPECT_EQ(Bytes(V::kItemCo, At(1, 6))[4], 2);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(ExtFlexibleScreen, ActivationFocusesByProgramKeyAndEnterRunsAButton) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  const std::pair<int, int> cases[] = {{101, V::CoButton(1)}, {102, V::PfButton(1)}, {104, V::PfButton(1)},
                                       {103, V::kMessageButton}, {7, V::kJackCombo}};
  for (auto [key, control] : cases) {
    // The messages go to one open screen in turn, so focus has to leave the control where the
    // previous key put it.
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(key));
    Pump();
    CWnd* focus = CWnd::GetFocus();
    EXPECT_EQ(focus ? focus->GetDlgCtrlID() : 0, control) << key;
  }
  int opened = 0;
  g_co = [&](FlexAssignRequest& r) {
    opened = r.button;
    return static_cast<INT_PTR>(IDCANCEL);
  };
  for (auto [id, button] : {std::pair{V::CoButton(7), 7}, {V::kMessageButton, 0}}) {
    // Reset to a value that is no button number, because the message button reports 0 and a
    // leftover 7 would hide a key press that did nothing.
    opened = -1;
    MSG msg{};
    msg.hwnd = v->GetDlgItem(id)->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // Called directly because the message does not come through a message loop. TRUE means the key
    // was used up here and is not dispatched further.
    EXPECT_TRUE(v->PreTranslateMessage(&msg));
    EXPECT_EQ(opened, button);
  }
}

// Without the seam: the real dialogs, registered under the screen while they run.
TEST_F(ExtFlexibleScreen, TheButtonsRunTheirDialogsRegisteredUnderTheScreen) {
  // Replaces the binding made in SetUp and must precede Open, so that the view runs its own
  // dialogs.
  CChildFrame::BindScreenViewClass(V::kScreenId, RUNTIME_CLASS(CViewExtFlexible));
  Put(V::kItemCo, At(1, 2), {2, 2, nullptr});
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // Runs `answer` on the dialog of the given class once it is registered under 204.
  std::string caption;
  int helpId = 0;
  // `kind` is a null pointer that is never followed; only its type is used, to pick the dialog
  // class in the cast.
  auto answerWith = [&](auto* kind, std::function<void(CDialog&)> answer) {
    // Set up before the button is pressed: the press does not return until the dialog ends, so
    // only a timer running inside the dialog's loop can answer it. `answer` is captured by value
    // because this call is over by the time the timer fires.
    QTimer::singleShot(50, [&, kind, answer] {
      std::vector<int> keys;
      std::vector<HWND> dialogs;
      host_->windows.GetOpenDialogs(keys, dialogs);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* d = dynamic_cast<decltype(kind)>(CWnd::FromHandle(dialogs[i]));
        // Passes over windows registered under another key or of another class.
        if (keys[i] != V::kScreenId || !d) continue;
        caption = d->GetWindowTextString();
        // Read while the dialog is up; the end of the test checks that the help id is the screen's
        // again.
        helpId = host_->windows.GetHelpId();
        answer(*d);
      }
    });
  };
  answerWith(static_cast<CDlgExtFlexibleCO*>(nullptr), [&](CDialog& d) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDlgExtFlexibleCO::kKindList));
    // The list names the kind with text 10903, while the button shows it with its own caption,
    // 10875.
    list->SetCurSel(list->FindStringExact(-1, Text(10903).c_str()));  // hold
    // Posted rather than sent, so the dialog ends after this callback has returned and not in the
    // middle of it.
    d.PostMessage(WM_COMMAND, IDOK, 0);
  });
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::CoButton(2), BN_CLICKED));
  EXPECT_EQ(caption, "Flexible CO Button 2");
  EXPECT_EQ(helpId, CDlgExtFlexibleCO::kHelpIdCO);
  EXPECT_EQ(Caption(v, V::CoButton(2)), Text(10875));
  // The button pointed at jack 2 before, so the old label has to be removed with the change.
  EXPECT_EQ(Caption(v, V::CoDetailLabel(2)), "");
  answerWith(static_cast<CDlgExtFlexiblePF*>(nullptr), [&](CDialog& d) {
    // Typed in lower case to show that the dialog stores the letter as a capital.
    d.GetDlgItem(CDlgExtFlexiblePF::kEdit)->SetWindowText("12p3");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  });
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::PfButton(3), BN_CLICKED));
  EXPECT_EQ(caption, "PF Button F3");
  EXPECT_EQ(Caption(v, V::PfDetailLabel(3)), "12P3");
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  host_->windows.GetOpenDialogs(keys, dialogs);
  // A dialog still registered after its end would leave a handle to a window that is gone.
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(host_->windows.GetHelpId(), V::kScreenId);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
}

TEST_F(ExtFlexibleScreen, AFailedLoadShowsNoScreenAndReportsItsSite) {
  // Set before Open, since the load happens while the screen opens.
  host_->readResult = -1;
  EXPECT_EQ(Open(), nullptr);
  // The frame that was made for the screen must go as well, and it may do so later than Open
  // returns.
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  ASSERT_EQ(host_->commErrors.size(), 1u);
  // Load, save and number broadcast report different codes, 0x8B01, 0x8B02 and 0x8B03, so an error
  // tells which step failed.
  EXPECT_EQ(host_->commErrors[0].second, 0x8B01);
}

}  // namespace

namespace {

// The telephone lies behind the buttons: at 96 dpi the picture has its bitmap's size; at 144 dpi
// it grows as the screen places it (scaled right edge + 5, scaled bottom) and paints its bitmap
// at its own scale, and the buttons and labels on it keep their 96-dpi places at that scale, so
// that each stays on the key place drawn for it (the dialog units alone would drift off it).
TEST_F(ExtFlexibleScreen, TheButtonsStayOnTheirKeyPlacesOfThePictureAtEveryDisplay) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(145));
  const CSize size = bitmap.GetSize();
  const int on[] = {V::CoButton(1), V::CoButton(12), V::PfButton(1), V::PfDetailLabel(1), V::kMessageButton,
                    V::CoDetailLabel(12), V::kJackCombo};
  // Offsets from the picture's corner, filled by the 96-dpi pass and read by the 144-dpi pass, so
  // 96 has to come first in the loop.
  std::map<int, POINT> at96;
  for (unsigned int dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    // Both scale settings are made before the host and the screen are created, as the layout
    // depends on them.
    UiSetDisplayDpi(static_cast<int>(dpi));
    app_.scaleDpi = dpi;
    // A host of its own for each resolution. It borrows the fixture's data, main window and
    // document template, and has to be made current before the screen is opened.
    fwtest::FakeScreenHost host(dpi);
    host.store = host_->store;
    host.main = host_->main;
    host.docTemplate = host_->docTemplate;
    host.windows.SetScreenInfoPath((dir_ / "ScreenInfo.ini").string());
    CClsScreenHost::Set(&host);
    host.screens.OpenScreen(V::kScreenId, 0);
    Pump();
    auto* v = dynamic_cast<V*>(CWnd::FromHandle(host.windows.FindScreen(V::kScreenId)));
    ASSERT_NE(v, nullptr);
    CWnd* picture = v->GetDlgItem(1041);
    ASSERT_NE(picture, nullptr);
    RECT p;
    // Window rectangles are in screen coordinates; the differences taken below do not depend on
    // where the frame stands.
    picture->GetWindowRect(&p);
    const int w = p.right - p.left, h = p.bottom - p.top;
    if (dpi == 96) {
      EXPECT_EQ(w, size.cx);
      EXPECT_EQ(h, size.cy);
    } else {
      EXPECT_EQ(w, host.windows.Scale(size.cx) + 5);
      EXPECT_EQ(h, host.windows.Scale(size.cy));
    }
    // drawn.cx / w is the factor by which the picture paints its bitmap. If it is 1.5, a button 40
    // pixels from the edge at 96 dpi belongs at 60.
    const SIZE drawn = CTransparentStatic::ScaledSize(w, h);
    for (int id : on) {
      SCOPED_TRACE(id);
      RECT r;
      v->GetDlgItem(id)->GetWindowRect(&r);
      const POINT offset{r.left - p.left, r.top - p.top};
      if (dpi == 96) {
        at96[id] = offset;
        continue;
      }
      // One pixel of tolerance covers rounding to whole pixels.
      EXPECT_NEAR(offset.x, at96[id].x * drawn.cx / static_cast<double>(w), 1.0);
      EXPECT_NEAR(offset.y, at96[id].y * drawn.cy / static_cast<double>(h), 1.0);
    }
    host.screens.CloseAllScreens(TRUE);
    Pump();
    // The local host ends with this pass, so the fixture's host is made current again first and
    // the borrowed pointers are cleared.
    CClsScreenHost::Set(host_.get());
    host.main = nullptr;
    host.docTemplate = nullptr;
  }
  // Puts the display setting back so that tests running later do not lay out their screens at 144
  // dpi.
  UiSetDisplayDpi(96);
  app_.scaleDpi = 96;
}

}  // namespace
