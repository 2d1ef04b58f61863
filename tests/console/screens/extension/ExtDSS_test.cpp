// The DSS console screen: port and paired-telephone lists per PBX kind, key captions, labels and
// colours, the operator-key check with its message code, a save that writes only the screen's
// four items, and the copy of keys to the other console; the key dialogs with what they store
// and refuse, and the copy dialog.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstring>
#include <set>

#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/extension/DlgExtDss.h"
#include "console/screens/extension/DlgExtDssCopy.h"
#include "console/screens/extension/ViewExtDSS.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using V = CViewExtDSS;

// Fixture that lays out the store items the DSS screen reads, byte for byte, and offers helpers to
// open the screen, read its controls and answer its boxes. Consoles count from 0 in these helpers
// and keys from 1, so SetKey(1, 9, ...) is key 9 of the second console.
class ExtDssScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    // The sizes follow the record layout: ports and paired telephones are one 32-bit number per
    // console (2 x 4 = 8), keys are 2 consoles x 32 keys x 28 bytes = 1792, and PF keys are 2 x 16
    // x 28 = 896.
    host_->store[V::kItemPort].assign(8, 0);
    host_->store[V::kItemPaired].assign(8, 0);
    host_->store[V::kItemKeys].assign(1792, 0);
    host_->store[V::kItemPfKeys].assign(896, 0);
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    host_->store[V::kItemOperator].assign(4, 0);
    for (int i = 0; i < 8; ++i) {
      const std::string number = std::to_string(101 + i);
      // Jack n has its number in the four-byte slot at 4 * n, so jack 1 gets "101" at offset 4 and
      // slot 0 stays empty. Three digits leave the fourth byte zero, which ends the string.
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * i, number.data(), 3);
    }
    std::memcpy(host_->store[kItemExtNames].data() + 10, "Sales", 5);  // jack 2
    // Starting point for the list tests: console 1 on port 3 paired with jack 1, console 2 on port
    // 5 paired with jack 6. The operator item stays 0.
    Set(V::kItemPort, 0, 3);
    Set(V::kItemPaired, 0, 1);
    Set(V::kItemPort, 1, 5);
    Set(V::kItemPaired, 1, 6);
  }
  // byteOffset4 counts 32-bit slots, not bytes; for ports and paired telephones it is the console
  // index.
  void Set(DWORD item, int byteOffset4, std::int32_t v) { std::memcpy(host_->store[item].data() + 4 * byteOffset4, &v, 4); }
  // A record holds the kind in its first four bytes and the jack in the next four. Key 9 of
  // console 1 starts at (32 + 8) * 28 = 1120. The remaining 20 bytes are left as they are, so text
  // written there earlier by SetText is not cleared.
  void SetKey(int console, int key, std::int32_t kind, std::int32_t jack) {
    BYTE* r = host_->store[V::kItemKeys].data() + (console * 32 + key - 1) * 28;
    std::memcpy(r, &kind, 4);
    std::memcpy(r + 4, &jack, 4);
  }
  // Model and PBX kind are set before the screen opens, because its lists and dialogs depend on
  // them. The result is null when no such screen is found, hence the ASSERT_NE after each call.
  V* Open(int model, int pbx) {
    app_.model = model;
    app_.pbxType = pbx;
    host_->screens.OpenScreen(V::kScreenId, 0);
    Pump();
    return dynamic_cast<V*>(CWnd::FromHandle(host_->windows.FindScreen(V::kScreenId)));
  }
  // Reads the item data rather than the texts, so the lists compare as plain jack numbers whatever
  // the language. A missing control gives an empty vector.
  std::vector<DWORD_PTR> ListData(V* v, int id) {
    std::vector<DWORD_PTR> data;
    auto* list = dynamic_cast<CComboBox*>(v->GetDlgItem(id));
    for (int i = 0; list && i < list->GetCount(); ++i) data.push_back(list->GetItemData(i));
    return data;
  }
  std::string Caption(V* v, int id) {
    std::string s;
    if (CWnd* w = v->GetDlgItem(id)) s = w->GetWindowTextString();
    return s;
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
  // For one-touch kinds the 24 bytes after the kind hold text instead of a jack. They are cleared
  // first so that a shorter text leaves no tail of a longer one. The text must be at most 24
  // characters, as the length is not checked here; at exactly 24 it has no terminating zero.
  void SetText(DWORD item, int console, int key, const char* text, std::int32_t kind = 3) {
    const int keys = item == V::kItemKeys ? 32 : 16;
    BYTE* r = host_->store[item].data() + (console * keys + key - 1) * 28;
    std::memcpy(r, &kind, 4);
    std::memset(r + 4, 0, 24);
    std::memcpy(r + 4, text, std::strlen(text));
  }
  // Runs `act`, answering the message boxes it shows in turn with the buttons given (1007, 1006,
  // 1008); the texts of the boxes answered.
  std::vector<std::string> AnswerBoxes(const std::vector<int>& buttons, const std::function<void()>& act) {
    std::vector<std::string> texts;
    std::set<HWND> answered;
    // Owns the timer, so the polling ends when this function returns and the lambda never runs
    // with its captured locals gone.
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        // A box stays listed until it has handled the posted button, possibly for several ticks,
        // so answered handles are remembered and skipped. Once the buttons are used up, further
        // boxes get no answer.
        if (!box || answered.count(h) || texts.size() >= buttons.size()) continue;
        answered.insert(h);
        texts.push_back(box->GetText());
        // The text was pushed just before, so the first box sees a size of 1 and takes buttons[0].
        // Posting lets the timer handler return before the box closes.
        box->PostMessage(WM_COMMAND, static_cast<WPARAM>(buttons[texts.size() - 1]), 0);
        return;
      }
    });
    timer->start(10);
    // Blocks while a box is modal; the timer keeps firing from the box's own event loop, which is
    // why it must be started first.
    act();
    return texts;
  }
  // Calls `inside` once a dialog of the screen runs modally (registered under the screen id).
  template <typename D>
  void WhenRunning(std::function<void(D&)> inside, int attempts = 200) {
    // Must be called before the command that opens the dialog, since that command does not return
    // until the dialog ends. It looks again every 10 ms, about two seconds in all with 200
    // attempts, and guard_ as context drops a pending shot when the fixture goes.
    QTimer::singleShot(10, &guard_, [this, inside, attempts] {
      std::vector<int> keys;
      std::vector<HWND> dialogs;
      host_->windows.GetOpenDialogs(keys, dialogs);
      for (std::size_t i = 0; i < keys.size(); ++i)
        if (auto* d = dynamic_cast<D*>(CWnd::FromHandle(dialogs[i])); d && keys[i] == V::kScreenId && d->IsModal()) {
          inside(*d);
          return;
        }
      if (attempts > 0) {
        WhenRunning<D>(inside, attempts - 1);
      } else {
        ADD_FAILURE() << "the dialog never ran";
      }
    });
  }
  static void Choose(CListBox* list, const std::vector<int>& entries) {
    // Index -1 addresses all entries, so the old selection is cleared before the new one is built
    // up.
    list->SetSel(-1, FALSE);
    for (int e : entries) list->SetSel(e, TRUE);
    // Setting the selection from code does not stand for a user's click, so the notification is
    // sent by hand; the dialog enables or disables OK in response to it.
    list->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgExtDssCopy::kList, LBN_SELCHANGE),
                                   static_cast<LPARAM>(list->m_hWnd));
  }
  static std::vector<int> Selection(CListBox* list) {
    std::vector<int> chosen;
    // Walks the list from the top, so the result is ascending whatever order the entries were
    // chosen in: Choose(list, {4, 0}) reads back as {0, 4}.
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetSel(i) > 0) chosen.push_back(i);
    return chosen;
  }
  // Context object for the single shots of WhenRunning.
  QObject guard_;
};

TEST_F(ExtDssScreen, PortListsLeaveOutTheOtherJacksAndStopAtTheKindsLimit) {
  struct Case {
    int model, pbx;
    std::vector<DWORD_PTR> ports, paired;
  };
  // Console 1 is shown. Its port list drops 1, its own paired telephone, and 5 and 6, both used by
  // console 2, but keeps its current port 3. The paired list drops 3 instead of 1. Entry 0 is
  // always offered. PBX kind 2 stops at jack 4 with model 0 but at 8 with model 22.
  const Case cases[] = {
      {0, 1, {0, 2, 3, 4, 7, 8}, {0, 1, 2, 4, 7, 8}},
      {0, 2, {0, 2, 3, 4}, {0, 1, 2, 4}},
      {22, 2, {0, 2, 3, 4, 7, 8}, {0, 1, 2, 4, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " pbx " << c.pbx);
    V* v = Open(c.model, c.pbx);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    EXPECT_EQ(ListData(v, V::kPortList), c.ports);
    EXPECT_EQ(ListData(v, V::kPairedList), c.paired);
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
}

TEST_F(ExtDssScreen, KeyCaptionsAndLabels) {
  SetKey(0, 1, 2, 2);   // DSS on a named jack
  SetKey(0, 2, 11, 4);  // VM on a jack without a name
  SetKey(0, 3, 7, 0);
  SetKey(0, 4, 3, 0);   // one-touch without text
  SetKey(0, 5, 2, 0);
  SetKey(0, 6, 99, 3);  // an unknown kind
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  // KeyButton(n) is the button with the caption of the kind; the control with the next id is the
  // label beside it.
  EXPECT_EQ(Caption(v, V::KeyButton(1)), Text(10999));
  EXPECT_EQ(Caption(v, V::KeyButton(1) + 1), "Sales (102)");
  // Jack 4 has a number but no name, so the label is a fixed text followed by "104" instead of the
  // "name (number)" form.
  EXPECT_EQ(Caption(v, V::KeyButton(2) + 1), Text(11004) + "104");
  EXPECT_EQ(Caption(v, V::KeyButton(3)), Text(10989));
  EXPECT_EQ(Caption(v, V::KeyButton(3) + 1), "");
  EXPECT_EQ(Caption(v, V::KeyButton(4)), Text(10988));
  EXPECT_EQ(Caption(v, V::KeyButton(5) + 1), Text(10982));
  EXPECT_EQ(Caption(v, V::KeyButton(6)), "");
  EXPECT_EQ(Caption(v, V::KeyButton(6) + 1), "");
  // A one-touch text is cut to 24 characters; an empty PF text is still a one-touch key.
  v->SetKey(7, 3, 0, "0123456789012345678901234567");
  // The text passed has 28 characters; 24 is what fits in the record after the kind, so "4567" is
  // lost.
  EXPECT_EQ(Caption(v, V::KeyButton(7)), Text(11000));
  EXPECT_EQ(Caption(v, V::KeyButton(7) + 1), "012345678901234567890123");
  v->SetPfText(2, "");
  EXPECT_EQ(Caption(v, V::PfButton(2)), Text(10988));
  // 28 is a byte offset: the record of PF key 2 of console 1, whose first number is the kind.
  EXPECT_EQ(v->ItemBuffer().GetNum(V::kItemPfKeys, 28), 3u);
}

TEST_F(ExtDssScreen, OperatorKeysNeedJackOneOrTheOperatorJack) {
  struct Case {
    std::int32_t paired2, op;
    bool valid;
  };
  // Console 2 holds a hold key; console 1 (paired with jack 1) may hold any.
  const Case cases[] = {{6, 0, false}, {6, 6, true}, {1, 6, true}, {0, 0, false}};
  int writes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "paired " << c.paired2 << " op " << c.op);
    SetKey(0, 4, 8, 0);
    SetKey(1, 9, 8, 0);
    SetKey(0, 1, 0, 0);  // what the previous case saved
    Set(V::kItemPaired, 1, c.paired2);
    Set(V::kItemOperator, 0, c.op);
    V* v = Open(0, 1);
    ASSERT_NE(v, nullptr);
    // Needed because an unchanged screen runs no check and writes nothing. Key 1 was reset in the
    // store above for the same reason: after a saved case it would already hold 7, and this call
    // would change nothing.
    v->SetKey(1, 7, 0, "");  // a change
    const std::string box = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, 1006); Pump(); });
    if (c.valid) {
      EXPECT_EQ(box, "");
      EXPECT_EQ(host_->writes, ++writes);
    } else {
      EXPECT_NE(box.find("00218A04"), std::string::npos) << box;
      EXPECT_EQ(host_->writes, writes);
      // The screen was opened on console 0; the refusal switches it to console 1, which holds the
      // offending key.
      EXPECT_EQ(v->Console(), 1);
      // A screen without changes answers 1 here. The refused edit is still pending, so the answer
      // is -1.
      EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), -1);
    }
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
}

TEST_F(ExtDssScreen, SaveWritesOnlyItsFourItems) {
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  const auto numbers = host_->store[kItemExtNumbers];
  const auto names = host_->store[kItemExtNames];
  v->ShowConsole(1);
  auto* ports = dynamic_cast<CComboBox*>(v->GetDlgItem(V::kPortList));
  ASSERT_NE(ports, nullptr);
  // Looked up by text, because the jacks left out of the list make the index differ from the jack
  // number.
  ports->SetCurSel(ports->FindStringExact(-1, app_.GetTextTable().FormatText(10981, 7).c_str()));
  // The notification makes the screen take over the port and rebuild the paired list. Jack 5,
  // which console 2 has just given up, is offered again, while 1 and 3 stay out because console 1
  // uses them.
  v->SendMessage(WM_COMMAND, MAKEWPARAM(V::kPortList, CBN_SELCHANGE), 0);
  v->SetKey(32, 16, 2, "");
  // Port 7 taken by console 2 is no longer offered as its paired telephone.
  EXPECT_EQ(ListData(v, V::kPairedList), (std::vector<DWORD_PTR>{0, 2, 4, 5, 6, 8}));
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  ASSERT_EQ(host_->writes, 1);
  std::int32_t port2 = 0, kind = 0, jack = 0;
  std::memcpy(&port2, host_->store[V::kItemPort].data() + 4, 4);
  // Key 32 of console 2 is record 32 + 31 = 63, the last one: 63 * 28 = 1764, with the jack at
  // 1768.
  std::memcpy(&kind, host_->store[V::kItemKeys].data() + 63 * 28, 4);
  std::memcpy(&jack, host_->store[V::kItemKeys].data() + 63 * 28 + 4, 4);
  EXPECT_EQ(port2, 7);
  EXPECT_EQ(kind, 16);
  EXPECT_EQ(jack, 2);
  // Names and numbers are read for the labels but belong to other screens' data, so the save must
  // leave them byte for byte.
  EXPECT_EQ(host_->store[kItemExtNumbers], numbers);
  EXPECT_EQ(host_->store[kItemExtNames], names);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(ExtDssScreen, NameChangeRelabelsTheKeysWithoutMarkingTheScreenChanged) {
  SetKey(0, 1, 2, 2);
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  v->SetKey(3, 8, 0, "");  // an edit of the user's, kept
  // The fifth byte is the zero that overwrites the last letter of "Sales"; without it the name
  // would read "Desks".
  std::memcpy(host_->store[kItemExtNames].data() + 10, "Desk\0", 5);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNames);
  Pump();
  EXPECT_EQ(Caption(v, V::KeyButton(1) + 1), "Desk (102)");
  EXPECT_EQ(v->KeyKind(3), 8);
  // Taking the edit back must leave the screen unchanged. If the refreshed names counted as a
  // change, the query below would not answer 1.
  v->SetKey(3, 0, 0, "");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(ExtDssScreen, KeyDialogOffersKindsPerModel) {
  for (auto [model, count] : {std::pair{0, 13}, {14, 8}}) {
    V* v = Open(model, 1);
    ASSERT_NE(v, nullptr);
    // The kinds are ready once the dialog is constructed, without a window, and depend on the
    // model set by Open.
    CDlgExtDss d(*v, 1);
    EXPECT_EQ(static_cast<int>(d.Kinds().size()), count) << model;
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
}

TEST_F(ExtDssScreen, TheKindListCarriesEachKindAsItsItemData) {
  SetKey(0, 2, 2, 5);
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  CDlgExtDss d(*v, 2);
  ASSERT_TRUE(d.Create(CDlgExtDss::kTemplateId, host_->main));
  auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDlgExtDss::kKindList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), static_cast<int>(d.Kinds().size()));
  for (int i = 0; i < list->GetCount(); ++i)
    EXPECT_EQ(list->GetItemData(i), static_cast<DWORD_PTR>(d.Kinds()[static_cast<std::size_t>(i)])) << "entry " << i;
  // The dialog works on the open screen, so its window goes before the screen is closed.
  d.DestroyWindow();
  host_->screens.CloseAllScreens(TRUE);
  Pump();
}

TEST_F(ExtDssScreen, AnUnchangedApplyRunsNoCheckAndWritesNothing) {
  // Paired with jack 6 and no operator set, this key would fail the check if the check ran; with
  // no edit made, apply must pass over it.
  SetKey(1, 9, 8, 0);  // console 2 holds a key the operator check refuses
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  const std::string box = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, 1006); Pump(); });
  EXPECT_EQ(box, "") << "no 00218A04";
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(ExtDssScreen, KeyDialogStoresTheChosenKind) {
  struct Case {
    int kind, jackSel;
    const char* text;
    const char* refused;  // message code, or "" when stored
    int storedKind;
    DWORD storedJack;
    const char* storedText;
  };
  // Each case starts from kind 2 on jack 5, and a refusal leaves exactly that. Kind 0 is stored as
  // 3 with empty text. In "12s3s4" the first s becomes the opening bracket and the second the
  // closing one, giving "12[3]4". Empty text, a leading hyphen and an unclosed bracket each have
  // their own message code.
  const Case cases[] = {
      {0, 0, "", "", 3, 0, ""},  // not stored: one-touch without text
      {6, 3, "", "", 6, 4, ""},
      {8, 0, "", "", 8, 0, ""},  // the jack of the former kind is cleared
      {3, 0, "12s3s4", "", 3, 0, "12[3]4"},
      {3, 0, "", "01202701", 2, 5, ""},
      {3, 0, "-123", "01202702", 2, 5, ""},
      {3, 0, "12[3", "01202703", 2, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text " << c.text);
    SetKey(0, 2, 2, 5);
    V* v = Open(0, 1);
    ASSERT_NE(v, nullptr);
    CDlgExtDss d(*v, 2);
    ASSERT_TRUE(d.Create(CDlgExtDss::kTemplateId, host_->main));
    // Entries start at jack 1 here, so jack 5 is index 4, and the jackSel of 3 in the second case
    // stores jack 4.
    EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgExtDss::kJackList))->GetCurSel(), 4);
    d.SelectKind(c.kind);
    // A jackSel of 0 means the list is left alone, not that its first entry is chosen.
    if (auto* jacks = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgExtDss::kJackList)); c.jackSel) jacks->SetCurSel(c.jackSel);
    d.GetDlgItem(CDlgExtDss::kEdit)->SetWindowText(c.text);
    const std::string box = AnswerBox(1007, [&] { d.OnOK(); });
    if (*c.refused) {
      EXPECT_NE(box.find(c.refused), std::string::npos) << box;
    } else {
      EXPECT_EQ(box, "");
    }
    EXPECT_EQ(v->KeyKind(2), c.storedKind);
    // Jack and text share the same bytes of the record, so the kind decides which of the two can
    // be compared.
    if (c.storedKind != 3) {
      EXPECT_EQ(v->KeyJack(2), c.storedJack);
    } else {
      EXPECT_EQ(v->KeyLabel(2), c.storedText);
    }
    d.DestroyWindow();
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
  // A key left not stored shows the not-stored caption.
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  v->SetKey(2, 3, 0, "");
  EXPECT_EQ(Caption(v, V::KeyButton(2)), Text(10988));
}

TEST_F(ExtDssScreen, PfDialogAcceptsEmptyAndRefusesBadNumbers) {
  struct Case {
    const char* text;
    const char* refused;
    const char* kept;
  };
  // Unlike the key dialog, an empty number is accepted here. A lower-case p is stored as P, and a
  // refused text leaves the former number in GetOneTouch.
  const Case cases[] = {{"", "", ""}, {"9p123", "", "9P123"}, {"-5", "01202901", "old"}, {"5[1", "01202902", "old"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDlgExtDssPF d;
    d.SetCaption("F1");
    d.SetOneTouch("old");
    ASSERT_TRUE(d.Create(CDlgExtDssPF::kTemplateId, host_->main));
    EXPECT_EQ(d.GetDlgItem(CDlgExtDssPF::kEdit)->GetWindowTextString(), "old");
    d.GetDlgItem(CDlgExtDssPF::kEdit)->SetWindowText(c.text);
    const std::string box = AnswerBox(1007, [&] { d.OnOK(); });
    if (*c.refused) {
      EXPECT_NE(box.find(c.refused), std::string::npos) << box;
    } else {
      EXPECT_EQ(box, "");
    }
    EXPECT_EQ(d.GetOneTouch(), c.kept);
    d.DestroyWindow();
  }
}

TEST_F(ExtDssScreen, KeyAndPfCaptionColoursFollowTheAssignment) {
  const COLORREF plain = GetSysColor(COLOR_BTNTEXT);
  struct Case {
    std::int32_t kind, jack;
    const char* text;
    COLORREF colour;
  };
  // The complete colour needs a whole assignment: a jack for the extension kinds, text for
  // one-touch, and nothing more for kind 7. One-touch without text gets the not-stored colour,
  // while no kind or an unknown one keeps the system's button text colour.
  const Case cases[] = {
      {2, 2, "", V::kColourComplete},   {2, 0, "", plain},  // an extension key names no jack yet
      {16, 8, "", V::kColourComplete},  {7, 0, "", V::kColourComplete},
      {3, 0, "123", V::kColourComplete}, {3, 0, "", V::kColourNotStored},
      {0, 0, "", plain},                 {99, 1, "", plain},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    if (cases[i].kind == 3) {
      SetText(V::kItemKeys, 0, i + 1, cases[i].text);
    } else {
      SetKey(0, i + 1, cases[i].kind, cases[i].jack);
    }
  }
  SetText(V::kItemPfKeys, 0, 1, "55");
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(testing::Message() << "kind " << cases[i].kind << " jack " << cases[i].jack << " text " << cases[i].text);
    EXPECT_EQ(v->KeyButtonOf(i + 1).GetColor(CIconButton::kTextNormal), cases[i].colour);
    EXPECT_EQ(v->KeyButtonOf(i + 1).GetColor(CIconButton::kTextHover), cases[i].colour);
  }
  EXPECT_EQ(v->PfButtonOf(1).GetColor(CIconButton::kTextNormal), V::kColourComplete);
  // A PF key with an all-zero record counts as not stored, whereas an ordinary key of kind 0 is
  // plain.
  EXPECT_EQ(v->PfButtonOf(2).GetColor(CIconButton::kTextNormal), V::kColourNotStored);  // never assigned
  // The colours follow an edit, and the other console's keys when it is shown.
  v->SetKey(6, 3, 0, "9");
  EXPECT_EQ(v->KeyButtonOf(6).GetColor(CIconButton::kTextNormal), V::kColourComplete);
  v->SetPfText(1, "");
  EXPECT_EQ(v->PfButtonOf(1).GetColor(CIconButton::kTextNormal), V::kColourNotStored);
  v->ShowConsole(1);
  // Key 1 of console 2 has no kind, so the colour that key 1 of console 1 gave the same button
  // must be gone.
  EXPECT_EQ(v->KeyButtonOf(1).GetColor(CIconButton::kTextNormal), plain);
}

TEST_F(ExtDssScreen, KeyDialogsOpenTheirHelpByButtonAndF1) {
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  // The key press goes to a child control, not to the dialog, so it also shows that F1 reaches the
  // dialog from there. Sent straight to the widget, it needs no focus.
  auto pressF1 = [](CWnd* control) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(control->GetWidget(), &press);
  };
  CDlgExtDss key(*v, 1);
  ASSERT_TRUE(key.Create(CDlgExtDss::kTemplateId, host_->main));
  key.SendMessage(WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  pressF1(key.GetDlgItem(CDlgExtDss::kKindList));
  CDlgExtDssPF pf;
  ASSERT_TRUE(pf.Create(CDlgExtDssPF::kTemplateId, host_->main));
  pf.SendMessage(WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  pressF1(pf.GetDlgItem(CDlgExtDssPF::kEdit));
  // Each dialog appears twice, first by its help button and then by F1: 2009 for the key dialog,
  // 2010 for the PF dialog.
  EXPECT_EQ(host_->helpShown, (std::vector<int>{2009, 2009, 2010, 2010}));
  key.DestroyWindow();
  pf.DestroyWindow();
}

TEST_F(ExtDssScreen, CopyDialogSelectsTheRangeAndAsksBeforeItHandsBackTheChoice) {
  const std::vector<std::string> entries = {"Key 1", "Key 2", "Key 3", "F1", "F2"};
  struct Range {
    int first, last;
    std::vector<int> selected;
  };
  // First and last are inclusive indices and are clipped to the five entries: -2..1 selects 0 and
  // 1, and 3..9 selects 3 and 4. A last below the first selects nothing, which leaves OK disabled.
  const Range ranges[] = {{1, 3, {1, 2, 3}}, {-2, 1, {0, 1}}, {3, 9, {3, 4}}, {0, -1, {}}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.first << ".." << r.last);
    CDlgExtDssCopy d;
    d.SetEntries(entries, r.first, r.last);
    ASSERT_TRUE(d.Create(CDlgExtDssCopy::kTemplateId, host_->main));
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDlgExtDssCopy::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 5);
    std::string second;
    list->GetText(1, second);
    EXPECT_EQ(second, "Key 2");
    EXPECT_EQ(Selection(list), r.selected);
    EXPECT_EQ(d.GetDlgItem(IDOK)->IsWindowEnabled(), r.selected.empty() ? FALSE : TRUE);
    d.DestroyWindow();
  }

  CDlgExtDssCopy d;
  d.SetEntries(entries, 0, 4);
  ASSERT_TRUE(d.Create(CDlgExtDssCopy::kTemplateId, host_->main));
  d.ShowWindow(SW_SHOW);
  EXPECT_EQ(d.GetDlgItem(CDlgExtDssCopy::kPrompt)->GetWindowTextString(), Text(11028));
  EXPECT_EQ(d.GetDlgItem(IDOK)->GetWindowTextString(), Text(11048));
  auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDlgExtDssCopy::kList));
  Choose(list, {});
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  // OnOK is called directly, so the dialog itself has to refuse an empty choice; the disabled
  // button does not cover this path.
  EXPECT_TRUE(AnswerBoxes({1007}, [&] { d.OnOK(); }).empty());  // Enter with nothing chosen asks nothing
  Choose(list, {4, 0});
  EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  // No keeps the dialog with its choice; Yes hands the choice back and tells that it is done.
  EXPECT_EQ(AnswerBoxes({1006}, [&] { d.OnOK(); }), (std::vector<std::string>{Text(11050)}));
  // -1 means the dialog has not ended. The choice is not handed out either until the question is
  // answered with Yes.
  EXPECT_EQ(d.GetModalResult(), -1);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_TRUE(d.GetSelected().empty());
  EXPECT_EQ(Selection(list), (std::vector<int>{0, 4}));
  // Two buttons are needed, as Yes to the question is followed by a second box that reports the
  // copy as done.
  EXPECT_EQ(AnswerBoxes({1007, 1007}, [&] { d.OnOK(); }), (std::vector<std::string>{Text(11050), Text(11051)}));
  EXPECT_EQ(d.GetModalResult(), IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(d.GetSelected(), (std::vector<int>{0, 4}));
  d.DestroyWindow();
}

TEST_F(ExtDssScreen, CopyWritesExactlyTheChosenKeyRecordsToTheOtherConsole) {
  SetKey(0, 1, 2, 2);
  SetText(V::kItemKeys, 0, 5, "0123");
  SetKey(0, 32, 6, 1);
  SetText(V::kItemPfKeys, 0, 1, "999");
  SetKey(1, 1, 7, 0);
  SetKey(1, 2, 8, 0);
  SetKey(1, 3, 13, 0);
  SetText(V::kItemPfKeys, 1, 2, "555");
  // The copied records are taken from this snapshot later, so the expectation does not depend on
  // what the save writes.
  const auto before = host_->store;
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  const std::vector<std::string> entries = v->CopyEntries();
  // Entries 0 to 31 are keys 1 to 32 and entries 32 to 47 are F1 to F16, so the choice {0, 1, 4,
  // 32} below means keys 1, 2 and 5 and F1.
  ASSERT_EQ(entries.size(), 48u);
  EXPECT_EQ(entries[0], "Key 1 [" + Text(10999) + "] Sales (102)");
  EXPECT_EQ(entries[4], "Key 5 [" + Text(11000) + "] 0123");
  // A key without a kind shows just its name, while an unassigned PF key carries the not-stored
  // caption.
  EXPECT_EQ(entries[5], "Key 6");
  EXPECT_EQ(entries[32], "F1 [" + Text(11000) + "] 999");
  EXPECT_EQ(entries[47], "F16 [" + Text(10988) + "]");

  auto copy = [&](const std::vector<int>& chosen, bool yes) {
    // Scheduled before the copy command, which blocks until the dialog ends; the captured
    // references therefore stay valid while the dialog is handled.
    WhenRunning<CDlgExtDssCopy>([&](CDlgExtDssCopy& d) {
      auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDlgExtDssCopy::kList));
      EXPECT_EQ(d.GetWindowTextString(), app_.GetTextTable().FormatText(11027, 1, 2));
      EXPECT_EQ(Selection(list).size(), 48u);  // all offered, all chosen at start
      if (!yes) {
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      Choose(list, chosen);
      AnswerBoxes({1007, 1007}, [&] { d.OnOK(); });
    });
    v->SendMessage(WM_COMMAND, MAKEWPARAM(V::kCopy, BN_CLICKED), 0);
    Pump();
  };
  copy({0, 1, 4, 32}, false);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);  // cancelled: nothing copied
  // Key 2 of console 1 was never assigned: its empty record replaces the hold key.
  copy({0, 1, 4, 32}, true);
  // This apply also depends on the copy of the empty key 2: console 2 is paired with jack 6 and no
  // operator is set, so a hold key left there would be refused.
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  ASSERT_EQ(host_->writes, 1);
  auto expected = before;
  // The source is the record in console 1, the target the same key one console further on. Key 5
  // goes from 4 * 28 = 112 to 36 * 28 = 1008, and F1 from 0 to 16 * 28 = 448.
  for (auto [item, keys, key] : {std::tuple{V::kItemKeys, 32, 1}, {V::kItemKeys, 32, 2}, {V::kItemKeys, 32, 5},
                                 {V::kItemPfKeys, 16, 1}})
    std::memcpy(expected[item].data() + (keys + key - 1) * 28, before.at(item).data() + (key - 1) * 28, 28);
  // Compares all items of the store in full, so a stray byte in a key not chosen, or in an
  // unrelated item, fails the test.
  for (const auto& [item, bytes] : expected) EXPECT_EQ(host_->store[item], bytes) << std::hex << item;
  EXPECT_EQ(v->Console(), 0);

  // From console 2 the copy goes the other way.
  v->ShowConsole(1);
  // Index 2 is key 3. The copy always runs from the console shown to the other, so kind 13 arrives
  // in console 1.
  v->CopyKeys({2});
  v->ShowConsole(0);
  EXPECT_EQ(v->KeyKind(3), 13);
}

}  // namespace

namespace {

// A key or PF button that takes the focus shows its program's note line and is scrolled into a
// view too small to show it; the screen's own buttons stay the base's (an empty note line).
TEST_F(ExtDssScreen, KeyButtonsShowTheirNoteLineAndScrollIntoView) {
  V* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  // Small enough that the last key and the last PF key lie outside the view both to the right and
  // below, so focus has to scroll in both directions.
  v->GetParentFrame()->MoveWindow(0, 0, 260, 200);
  Pump();
  v->ScrollToPosition(POINT{0, 0});
  struct Case {
    int tab;
    int control;
    int key;
  };
  const Case cases[] = {{0, V::KeyButton(32), V::kNoteKeys}, {1, V::PfButton(16), V::kNotePfKeys}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The tab comes first, so that the button is on show when it takes the focus. The position is
    // then reset, as the previous case left the view scrolled.
    v->ShowTab(c.tab);
    v->ScrollToPosition(POINT{0, 0});
    // Cleared right before the focus moves, so the list compared below holds just what this one
    // focus change asked for.
    host_->noteKeysAsked.clear();
    v->GetDlgItem(c.control)->SetFocus();
    Pump();
    EXPECT_EQ(host_->noteKeysAsked, (std::vector<int>{c.key}));
    const CPoint at = v->GetScrollPosition();
    EXPECT_GT(at.x, 0);
    EXPECT_GT(at.y, 0);
    RECT button, view;
    v->GetDlgItem(c.control)->GetWindowRect(&button);
    v->GetWindowRect(&view);
    EXPECT_GE(button.left, view.left);
    EXPECT_LE(button.bottom, view.bottom);
  }
  host_->noteKeysAsked.clear();
  // One of the screen's own buttons: no note is asked for, and the note line, control 1013, is
  // emptied of the PF key's text.
  v->GetDlgItem(1007)->SetFocus();
  Pump();
  EXPECT_TRUE(host_->noteKeysAsked.empty());
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "");
}

}  // namespace
