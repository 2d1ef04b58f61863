// The resource script parser: statements, styles, names and the handling of bad scripts.
#include "platform/ui/ResourceScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"
#include "tests/platform/ui/UiTestMain.h"
#include "tests/support/TempFolder.h"

namespace {

// The fourteen control statements stand in the order of the table that the first test indexes, so
// a control added here needs a row at the same place there. In a raw string, \t and \n stay as a
// backslash and a letter, which leaves their decoding to the parser.
const char* const kScript = R"(
// a comment
#define IDD_SAMPLE 300
#define IDC_NAME   1001
/* a block
   comment */
IDD_SAMPLE DIALOGEX 10, 20, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Sample ""quoted"""
FONT 9, "Arial", 700, 1, 0x0
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 7, 80, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 60, 80, 50, 14, NOT WS_TABSTOP
    LTEXT           "&Name:", IDC_STATIC, 7, 7, 40, 8
    RTEXT           "Right", 1002, 50, 7, 40, 8
    EDITTEXT        IDC_NAME, 7, 20, 100, 12, ES_PASSWORD | ES_AUTOHSCROLL
    COMBOBOX        1003, 7, 35, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL
    LISTBOX         1004, 120, 7, 70, 40, LBS_SORT | LBS_EXTENDEDSEL
    GROUPBOX        "Group", 1005, 5, 50, 190, 25
    AUTOCHECKBOX    "Check", 1006, 10, 58, 40, 10
    AUTORADIOBUTTON "One", 1007, 60, 58, 30, 10, WS_GROUP
    RADIOBUTTON     "Two", 1008, 95, 58, 30, 10
    ICON            145, 1009, 150, 55
    SCROLLBAR       1010, 120, 50, 70, 8
    CONTROL         "", 1011, "SysDateTimePick32", DTS_RIGHTALIGN | WS_TABSTOP, 7, 95, 55, 12, WS_EX_CLIENTEDGE
END

128 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N", 32815
        MENUITEM SEPARATOR
        MENUITEM "E&xit", 57665, GRAYED
    END
    MENUITEM "&Help", 32934
END

128 ACCELERATORS
BEGIN
    VK_F1, 32934, VIRTKEY
    "N", 32815, VIRTKEY, CONTROL
    VK_F6, 57681, VIRTKEY, SHIFT
    "^P", 32774
END

STRINGTABLE
BEGIN
    128, "VR-LMD420 Maintenance Console\nLine two"
END

137 ICON "images/ok.png"
128 TOOLBAR 16, 15
BEGIN
    BUTTON 32815
    SEPARATOR
    BUTTON 32816
END
)";

TEST(ResourceScript, ReadsDialogsMenusAcceleratorsStringsAndImages) {
  CResourceScript rc;
  // The second argument is the name that errors carry, the third the folder that relative image
  // paths are joined to. The conditional keeps front() from being called on an empty list if
  // parsing fails without a message.
  ASSERT_TRUE(rc.ParseText(kScript, "sample.rc", "/res")) << (rc.Errors().empty() ? "" : rc.Errors().front());
  const DialogTemplate* d = rc.FindDialog(300);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->extended);
  EXPECT_EQ(d->x, 10);
  EXPECT_EQ(d->cy, 100);
  EXPECT_EQ(d->caption, "Sample \"quoted\"");
  EXPECT_EQ(d->fontFace, "Arial");
  EXPECT_EQ(d->fontPoint, 9);
  EXPECT_EQ(d->fontWeight, 700);
  EXPECT_TRUE(d->fontItalic);
  EXPECT_EQ(d->style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  // Fatal on a mismatch, because the loop below reads controls[i] for each row of the table and
  // would run past the end of a shorter list.
  ASSERT_EQ(d->controls.size(), 14u);

  // Every bit of mustHave has to be set and every bit of mustNotHave clear; bits named in neither
  // are left open. That covers styles a statement implies as well as those it spells out.
  struct Expect {
    int id;
    const char* className;
    DWORD mustHave;
    DWORD mustNotHave;
    int x, y, cx, cy;
  };
  // Rows follow script order. IDC_NAME arrives as 1001 through its #define and IDC_STATIC as -1.
  // The Cancel row shows NOT WS_TABSTOP taking away a style the OK button has without asking for
  // it, and the ICON row shows that an omitted size reads as 0 by 0.
  const Expect table[] = {
      {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_CHILD, 0, 7, 80, 50, 14},
      {IDCANCEL, "Button", BS_PUSHBUTTON, WS_TABSTOP, 60, 80, 50, 14},
      {-1, "Static", SS_LEFT | WS_GROUP, 0, 7, 7, 40, 8},
      {1002, "Static", SS_RIGHT, 0, 50, 7, 40, 8},
      {1001, "Edit", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 7, 20, 100, 12},
      {1003, "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 7, 35, 60, 80},
      {1004, "ListBox", LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER, 0, 120, 7, 70, 40},
      {1005, "Button", BS_GROUPBOX, WS_TABSTOP, 5, 50, 190, 25},
      {1006, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10, 58, 40, 10},
      {1007, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 0, 60, 58, 30, 10},
      {1008, "Button", BS_RADIOBUTTON, 0, 95, 58, 30, 10},
      {1009, "Static", SS_ICON, 0, 150, 55, 0, 0},
      {1010, "ScrollBar", WS_CHILD, SBS_VERT, 120, 50, 70, 8},
      {1011, "SysDateTimePick32", DTS_RIGHTALIGN | WS_TABSTOP | WS_VISIBLE, 0, 7, 95, 55, 12},
  };
  for (size_t i = 0; i < std::size(table); ++i) {
    const Expect& e = table[i];
    const DialogControl& c = d->controls[i];
    SCOPED_TRACE(c.statement + " " + std::to_string(e.id));
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(c.className, e.className);
    // Comparing with the mask itself demands all of its bits; a plain truth test would pass with
    // just one of them set.
    EXPECT_EQ(c.style & e.mustHave, e.mustHave);
    EXPECT_EQ(c.style & e.mustNotHave, 0u);
    EXPECT_EQ(c.x, e.x);
    EXPECT_EQ(c.y, e.y);
    EXPECT_EQ(c.cx, e.cx);
    EXPECT_EQ(c.cy, e.cy);
  }
  EXPECT_EQ(d->controls[2].text, "&Name:");
  // An icon control keeps the image it refers to as text, so the number 145 in the script comes
  // back as a string.
  EXPECT_EQ(d->controls[11].text, "145");
  EXPECT_EQ(d->controls[13].exStyle, WS_EX_CLIENTEDGE);

  // Menu, accelerators, string, icon and toolbar are looked up by kind as well as id: 128 names
  // four different resources in this script without a clash.
  const MenuTemplate* m = rc.FindMenu(128);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->items.size(), 2u);
  EXPECT_TRUE(m->items[0].flags & MF_POPUP);
  ASSERT_EQ(m->items[0].children.size(), 3u);
  // The expected text holds a real tab, while the script holds a backslash and a t.
  EXPECT_EQ(m->items[0].children[0].text, "&New\tCtrl+N");
  EXPECT_EQ(m->items[0].children[0].id, 32815u);
  // A separator takes a place among the children, which is why "E&xit" is found at index 2.
  EXPECT_TRUE(m->items[0].children[1].flags & MF_SEPARATOR);
  EXPECT_TRUE(m->items[0].children[2].flags & MF_GRAYED);
  EXPECT_EQ(m->items[1].id, 32934u);

  const AcceleratorTable* a = rc.FindAccelerators(128);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->entries.size(), 4u);
  EXPECT_EQ(a->entries[0].key, 0x70u);
  EXPECT_EQ(a->entries[1].key, static_cast<UINT>('N'));
  EXPECT_EQ(a->entries[1].flags, FVIRTKEY | FCONTROL);
  EXPECT_EQ(a->entries[2].flags, FVIRTKEY | FSHIFT);
  // The caret form "^P" is split into the plain letter as key and the control flag, rather than
  // kept as a control character.
  EXPECT_EQ(a->entries[3].key, static_cast<UINT>('P'));
  EXPECT_TRUE(a->entries[3].flags & FCONTROL);

  ASSERT_NE(rc.FindString(128), nullptr);
  EXPECT_EQ(*rc.FindString(128), "VR-LMD420 Maintenance Console\nLine two");
  ASSERT_NE(rc.FindImage(ImageKind::Icon, 137), nullptr);
  EXPECT_EQ(*rc.FindImage(ImageKind::Icon, 137), "/res/images/ok.png");
  SIZE size{};
  const std::vector<UINT>* tb = rc.FindToolbar(128, &size);
  ASSERT_NE(tb, nullptr);
  // A separator is held as 0 between the button ids, so positions in the list match those in the
  // script.
  EXPECT_EQ(*tb, (std::vector<UINT>{32815, 0, 32816}));
  EXPECT_EQ(size.cx, 16);
}

TEST(ResourceScript, BadStatementsAreReportedWithTheirLineAndSkipped) {
  struct Case {
    const char* script;
    const char* messagePart;
    int line;
  };
  const Case cases[] = {
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"A\", UNKNOWN_ID, 1, 1, 1, 1\nEND\n", "unknown name UNKNOWN_ID", 3},
      {"\n\n5 ICON \"../outside.png\"\n", "inside the resource folder", 3},
      {"5 ICON \"/etc/passwd\"\n", "inside the resource folder", 1},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FROB \"A\", 1, 1, 1, 1, 1\nEND\n", "unknown control statement FROB", 3},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"never ends, 1, 1, 1, 1, 1\nEND\n", "unterminated string", 3},
      // A statement no reader starts with is skipped, never read again and again.
      {"\nFOO\n", "unknown resource name FOO", 2},
      {"2 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n}\n", "a resource id was expected", 4},
      {"\n\nIDD_NOT_DEFINED DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"A\", 1, 1, 1, 1, 1\nEND\n",
       "unknown resource name IDD_NOT_DEFINED", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    CResourceScript rc;
    // The good dialog 9 goes into the same text, so the parser has to find its way back after the
    // error. The result is still false: it tells whether the text had errors, not whether anything
    // was read.
    EXPECT_FALSE(rc.ParseText(std::string(c.script) + "\n9 DIALOG 0, 0, 5, 5\nBEGIN\nEND\n", "bad.rc", "/res"));
    ASSERT_FALSE(rc.Errors().empty());
    EXPECT_NE(rc.Errors().front().find(c.messagePart), std::string::npos) << rc.Errors().front();
    if (c.line > 0) {
      EXPECT_EQ(rc.Errors().front().rfind("bad.rc:" + std::to_string(c.line) + ":", 0), 0u) << rc.Errors().front();
    }
    // What follows the bad statement is still read.
    EXPECT_NE(rc.FindDialog(9), nullptr);
  }
}

TEST(ResourceScript, DeepNestingIsRefusedAndExtremeNumbersAreRead) {
  // Deep enough that a reader recursing once per level without a limit could use up its stack.
  constexpr int kDeep = 40000;
  // The brackets balance, so depth is the only thing wrong with this number.
  std::string brackets = "1 DIALOG 0, 0, " + std::string(kDeep, '(') + "1" + std::string(kDeep, ')') + ", 10\nBEGIN\nEND\n";
  std::string menus = "2 MENU\nBEGIN\n";
  for (int i = 0; i < kDeep; ++i) menus += "POPUP \"p\"\nBEGIN\n";
  menus += "MENUITEM \"x\", 5\n";
  // One END more than there are popups, 40001 in all, since the menu's own BEGIN has to be closed
  // too.
  for (int i = 0; i <= kDeep; ++i) menus += "END\n";
  for (const std::string& deep : {brackets, menus}) {
    CResourceScript rc;
    // Dialog 9 is found only if the whole refused block is passed over, down to its last END.
    EXPECT_FALSE(rc.ParseText(deep + "9 DIALOG 0, 0, 5, 5\nBEGIN\nEND\n", "deep.rc", "/res"));
    ASSERT_FALSE(rc.Errors().empty());
    EXPECT_NE(rc.Errors().front().find("nested too deeply"), std::string::npos) << rc.Errors().front();
    EXPECT_NE(rc.FindDialog(9), nullptr);
  }
  // Nesting the console's scripts use is read.
  CResourceScript rc;
  ASSERT_TRUE(rc.ParseText("3 DIALOG 0, 0, ((((7)))), 10\nBEGIN\nEND\n", "ok.rc", "/res")) << rc.Errors().front();
  EXPECT_EQ(rc.FindDialog(3)->cx, 7);

  // The most negative numbers, in a definition and in place, wrap instead of overflowing.
  CResourceScript big;
  // -9223372036854775808 is the lowest signed 64-bit value. Its magnitude has no signed 64-bit
  // form, so reading or negating it in signed arithmetic would overflow.
  ASSERT_TRUE(big.ParseText("#define LOW -9223372036854775808\n"
                            "4 DIALOG -9223372036854775808, LOW, -2147483648, 10\nBEGIN\nEND\n",
                            "big.rc", "/res"))
      << big.Errors().front();
  ASSERT_NE(big.FindDialog(4), nullptr);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal has its type.
  EXPECT_EQ(big.FindDialog(4)->cx, -2147483647 - 1);
  EXPECT_EQ(big.FindDialog(4)->cy, 10);
}

// A folder's scripts are read when first needed, and the set is what reading them all at once
// in name order gives: the later of two scripts with one resource wins, a script given by text
// after the load wins over the folder's, string tables and defines are there at once, and every
// script's errors are reported.
TEST(ResourceScript, AFolderLoadsAsIfEveryScriptWereReadInNameOrder) {
  // Declared before the script objects and therefore destroyed after them, so the files exist for
  // as long as a script may still be read.
  const TempFolder temp("vrlm-res");
  auto write = [&](const char* name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before anything loads the folder.
    std::ofstream(temp.File(name)) << text;
  };
  // Dialog 100 is also in c.rc with caption "C", which has to win. The comments ahead of its id
  // must not hide the dialog from the load.
  write("a.rc", "/* the first */ // of them\n100 DIALOG 0, 0, 10, 10\nCAPTION \"A\"\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5, 5\nEND\n"
                "5 ICON \"images/a.png\"\n300 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"&New\", 7\n"
                "  END\nEND\n");
  write("b.rc", "#define IDD_B 101\nSTRINGTABLE\nBEGIN\n  9, \"nine\"\nEND\nIDD_B DIALOG 0, 0, 20, 20\nBEGIN\nEND\n");
  write("c.rc", "100 DIALOG 0, 0, 30, 30\nCAPTION \"C\"\nBEGIN\nEND\n6 ICON \"images/c.png\"\n");
  // Dialog 102 fails on its unknown control, yet 103 behind it must still be found. The lone brace
  // in the button's text would upset a search that counted braces inside strings.
  write("d.rc", "102 DIALOG 0, 0, 40, 40\nBEGIN\n  NOSUCHCONTROL 1, 2\nEND\n"
                "103 DIALOGEX 0, 0, 50, 50\nSTYLE WS_CHILD | WS_BORDER\nBEGIN\n  PUSHBUTTON \"{\", 1, 0, 0, 5, 5\nEND\n");
  CResourceScript rc;
  EXPECT_EQ(rc.LoadFolder(temp.String()), 4);
  // Given before the first lookup, when the folder's scripts may still be unread. Icon 6 must come
  // from here even if c.rc, which also has one, is read later. The error waiting in d.rc does not
  // make this call fail.
  ASSERT_TRUE(rc.ParseText("6 ICON \"images/given.png\"\n", "given.rc", "/given"));
  ASSERT_NE(rc.FindDialog(100), nullptr);
  EXPECT_EQ(rc.FindDialog(100)->caption, "C");
  ASSERT_NE(rc.FindDialog(101), nullptr);
  EXPECT_EQ(rc.FindDialog(101)->cx, 20);
  ASSERT_NE(rc.FindString(9), nullptr);
  EXPECT_EQ(*rc.FindString(9), "nine");
  ASSERT_NE(rc.FindImage(ImageKind::Icon, 5), nullptr);
  EXPECT_EQ(*rc.FindImage(ImageKind::Icon, 5), temp.File("images/a.png"));
  ASSERT_NE(rc.FindImage(ImageKind::Icon, 6), nullptr);
  EXPECT_EQ(*rc.FindImage(ImageKind::Icon, 6), "/given/images/given.png");
  ASSERT_NE(rc.FindMenu(300), nullptr);
  ASSERT_EQ(rc.FindMenu(300)->items.size(), 1u);
  ASSERT_NE(rc.FindDialog(103), nullptr);
  EXPECT_EQ(rc.FindDialog(103)->controls.size(), 1u) << "a brace in a string opens no block";
  EXPECT_EQ(rc.FindDialog(104), nullptr);
  // The same scripts read one by one at once.
  CResourceScript all;
  // Results are ignored because d.rc is meant to fail. The names must stay in this order, as the
  // later script wins for dialog 100.
  for (const char* name : {"a.rc", "b.rc", "c.rc", "d.rc"}) all.ParseFile(temp.File(name));
  EXPECT_EQ(rc.DialogIds(), all.DialogIds());
  // Ids come in ascending order, and 100 appears once although two scripts define it.
  EXPECT_EQ(rc.DialogIds(), (std::vector<UINT>{100, 101, 103})) << "the bad dialog is left out";
  ASSERT_EQ(rc.Errors().size(), 1u);
  EXPECT_EQ(rc.Errors(), all.Errors());
  EXPECT_NE(rc.Errors().front().find("d.rc"), std::string::npos) << rc.Errors().front();
}

TEST(ResourceScript, TheConsoleScriptsLoadWithoutErrors) {
  CResourceScript rc;
  // A wrong or empty folder would give no errors either, so the count has to be above zero for the
  // next check to mean anything.
  EXPECT_GT(rc.LoadFolder(UiTestResourceDir()), 0);
  for (const auto& e : rc.Errors()) ADD_FAILURE() << e;
  // The common settings-view template, exactly as the screens rely on it.
  const DialogTemplate* d = rc.FindDialog(141);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cx, 264);
  EXPECT_EQ(d->cy, 143);
  EXPECT_EQ(d->fontFace, "Arial");
  EXPECT_EQ(d->fontPoint, 9);
  EXPECT_TRUE(d->style & WS_CHILD);
  EXPECT_TRUE(d->style & WS_BORDER);
  struct Place {
    int id;
    const char* statement;
    int x, y, cx, cy;
  };
  const Place places[] = {{1007, "DEFPUSHBUTTON", 7, 2, 56, 14}, {1008, "PUSHBUTTON", 66, 2, 56, 14},
                          {1006, "PUSHBUTTON", 125, 2, 56, 14},  {1012, "PUSHBUTTON", 201, 2, 56, 14},
                          {1013, "LTEXT", 7, 20, 250, 12}};
  // With the lookups by id below, an equal count rules out extra controls while leaving the order
  // in the template free.
  ASSERT_EQ(d->controls.size(), std::size(places));
  for (const Place& p : places) {
    const DialogControl* c = d->FindControl(p.id);
    ASSERT_NE(c, nullptr) << p.id;
    EXPECT_EQ(c->statement, p.statement);
    EXPECT_EQ(c->x, p.x);
    EXPECT_EQ(c->y, p.y);
    EXPECT_EQ(c->cx, p.cx);
    EXPECT_EQ(c->cy, p.cy);
  }
}

}  // namespace
