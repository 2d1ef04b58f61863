// The SMDR screen: the eight items into their controls (the baud rate stored as index + 4, the
// language as the PBX's code), the checks with each button's message code and focus, the page
// fields corrected while typing, and a stored language the model lacks.
#include "console/screens/system/ViewSysSMDR.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

using namespace systest;

namespace {

constexpr DWORD kPort = CViewSysSMDR::kItemPort;
constexpr DWORD kPage = CViewSysSMDR::kItemPage;
constexpr DWORD kLanguage = CViewSysSMDR::kItemLanguage;

struct Field {
  DWORD item;
  int offset;
  int control;
  DWORD stored;
  UINT shownText;  // list entry; 0: a check box or number field showing `shown`
  const char* shown;
};
constexpr Field kFields[] = {
    {kPort, 0, 1107, 3, 10502, ""},    {kPort, 4, 1101, 1, 10489, ""},  {kPort, 8, 1105, 0, 10497, ""},
    {kPort, 12, 1049, 1, 10505, ""},   {kPort, 16, 1103, 7, 10496, ""}, {0x10000323, 0, 1114, 1, 0, "1"},
    {kPage, 0, 1036, 66, 0, "66"},     {kPage, 4, 1037, 6, 0, "6"},     {0x10000322, 0, 1111, 2, 10508, ""},
    {0x10000322, 4, 1113, 1, 10510, ""}, {0x10000325, 0, 1050, 0, 10511, ""}, {kLanguage, 0, 1051, 9, 10520, ""},
    {0x1000039F, 0, 1089, 0, 0, "0"},  {0x100003A1, 0, 1082, 1, 10527, ""},
};

class SmdrScreen : public SystemScreenFixture {
 protected:
  void SetUp() override {
    SystemScreenFixture::SetUp();
    Item(kPort, 20);
    Item(kPage, 8);
    Item(0x10000322, 8);
    for (DWORD id : {0x10000323u, 0x10000325u, kLanguage, 0x1000039Fu, 0x100003A1u}) Item(id, 4);
    for (const Field& f : kFields) SetNum(f.item, f.offset, f.stored);
    app_.model = 8;
  }
  CViewSysSMDR* OpenSmdr() { return OpenView<CViewSysSMDR>(107); }
  void SetText(CWnd* v, int id, const char* text) { v->GetDlgItem(id)->SetWindowText(text); }
};

TEST_F(SmdrScreen, LoadShowsTheItemsAndApplyWritesExactlyTheEdits) {
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  ExpectScrollReachesEveryControl(v);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.control);
    if (f.shownText) {
      EXPECT_EQ(SelectedText(v, f.control), Text(f.shownText));
    } else if (auto* box = Button(v, f.control)) {
      EXPECT_EQ(std::to_string(box->GetCheck()), f.shown);
    } else {
      EXPECT_EQ(v->GetDlgItem(f.control)->GetWindowTextString(), f.shown);
    }
  }
  EXPECT_EQ(Combo(v, 1051)->GetCount(), 9) << "model 8 prints in nine languages";
  Apply(v);
  EXPECT_EQ(host_->writes, 0);

  Combo(v, 1103)->SetCurSel(0);  // the first baud rate: stored 4
  Combo(v, 1051)->SetCurSel(2);  // the third language: code 4
  Button(v, 1089)->SetCheck(1);
  SetText(v, 1036, "50");
  Apply(v);
  ASSERT_EQ(host_->writes, 1);
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.control);
    DWORD expected = f.stored;
    if (f.control == 1103) expected = 4;
    if (f.control == 1051) expected = 4;
    if (f.control == 1089) expected = 1;
    if (f.control == 1036) expected = 50;
    EXPECT_EQ(Num(f.item, f.offset), expected);
  }
}

TEST_F(SmdrScreen, TheChecksRefuseWithTheButtonsCodeAndFocusTheField) {
  struct Case {
    const char* name;
    int word, parity, stop;
    const char* page;
    const char* skip;
    int button;
    const char* code;
    UINT text;
    int focus;
  } cases[] = {
      {"7 bit, mark, 2 stop bits, OK", 1, 1, 1, "66", "6", 1007, "01209A01", 10251, 1105},
      {"7 bit, space, 1 stop bit, Apply", 1, 2, 0, "66", "6", 1006, "01209A07", 10251, 1105},
      {"difference 3, OK", 0, 0, 0, "10", "7", 1007, "01209A03", 10247, 1037},
      {"difference 3, Apply", 0, 0, 0, "10", "7", 1006, "01209A09", 10247, 1037},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* v = OpenSmdr();
    ASSERT_NE(v, nullptr);
    Combo(v, 1105)->SetCurSel(c.word);
    Combo(v, 1107)->SetCurSel(c.parity);
    Combo(v, 1049)->SetCurSel(c.stop);
    SetText(v, 1036, c.page);
    SetText(v, 1037, c.skip);
    const std::string text = AnswerBox(1007, [&] { v->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.button)); });
    EXPECT_NE(text.find(Text(c.text)), std::string::npos) << text;
    EXPECT_NE(text.find(c.code), std::string::npos) << text;
    EXPECT_EQ(host_->writes, 0);
    Pump(80);
    ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(107)), v) << "the screen stays";
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(c.focus));
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
  // Page length 10 with skip 6 passes.
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  SetText(v, 1036, "10");
  Apply(v);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Num(kPage, 0), 10u);
  EXPECT_EQ(CViewSysSMDR::CheckSettings(0, 0, 0, 3, 0), 2) << "a page length below 4 from the file";
}

TEST_F(SmdrScreen, PageFieldsAreCorrectedWhileTyping) {
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  struct Case {
    int control;
    const char* typed;
    const char* shown;
  } cases[] = {{1036, "150", "99"}, {1036, "2", "4"}, {1036, "", "4"}, {1036, "40", "40"},
               {1037, "96", "95"}, {1037, "0", "0"}, {1037, "12", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetText(v, c.control, c.typed);
    EXPECT_EQ(v->GetDlgItem(c.control)->GetWindowTextString(), c.shown);
  }
}

TEST_F(SmdrScreen, AStoredLanguageTheModelLacksKeepsTheScreenClosed) {
  app_.model = 0;
  SetNum(kLanguage, 0, 8);
  std::string text;
  text = AnswerBox(1007, [&] { EXPECT_EQ(OpenSmdr(), nullptr); });
  EXPECT_NE(text.find("01209A12"), std::string::npos) << text;
  EXPECT_NE(text.find(Text(13012)), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  EXPECT_EQ(host_->windows.FindScreen(107), 0u);
  EXPECT_TRUE(host_->notices.empty()) << "never announced as open";

  SetNum(kLanguage, 0, 0);
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Combo(v, 1051)->GetCount(), 1);
}

}  // namespace

namespace {

// The controls of one program show that program's note: the port parameters, the page format and
// the calls printed are one program each.
TEST_F(SmdrScreen, EveryControlShowsItsProgramsNote) {
  for (int key : {1101, 1036, 1111, 1114, 1089, 1051}) host_->noteTitles[{107, key}] = "T" + std::to_string(key);
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  const std::pair<int, int> cases[] = {{1107, 1101}, {1105, 1101}, {1049, 1101}, {1103, 1101}, {1101, 1101},
                                       {1037, 1036}, {1113, 1111}, {1114, 1114}, {1089, 1089}, {1051, 1051}};
  for (auto [control, key] : cases) {
    SCOPED_TRACE(control);
    v->GetDlgItem(1013)->SetWindowText("");
    v->GetDlgItem(control)->SetFocus();
    Pump();
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[107-" + std::to_string(key) + "] T" + std::to_string(key));
  }
}

}  // namespace

namespace {

// Opened without a control named, the first field takes the focus and the note line shows its
// program (the load must not empty the line the focus has just set).
TEST_F(SmdrScreen, TheFieldFocusedOnLoadShowsItsNote) {
  host_->noteTitles[{107, 1101}] = "RS-232C";
  auto* v = OpenSmdr();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[107-1101] RS-232C");
  // Loading again on a shown screen, where the focus arrives at once.
  v->GetDlgItem(IDC_SCREEN_HELP)->SetFocus();
  Pump();
  ASSERT_EQ(v->LoadItems(), 1);
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1101));
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[107-1101] RS-232C");
}

}  // namespace
