// The extension main screen: the column tables per model and PBX kind, the jack limits (cells
// read-only, entries written back as stored, copied without a value), values shown and written
// back as the items' entries, the row labels and their reload, and the tab of a field.
#include <cstring>

#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {



class ExtMainScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    for (DWORD item : kExtMainSettingItems) host_->store[item].assign(96, 0);
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    for (int j = 0; j < 8; ++j) {
      const std::string number = std::to_string(1001 + j);
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), 4);
    }
    std::memcpy(host_->store[kItemExtNames].data(), "Reception", 9);
    std::memcpy(host_->store[kItemExtNames].data() + 10, "ABCDEFGHIJ", 10);  // fills its field
  }
  void SetEntry(int setting, int jack, std::int32_t value) {
    std::memcpy(host_->store[kExtMainSettingItems[setting]].data() + 4 * (jack - 1), &value, 4);
  }
  std::int32_t Entry(int setting, int jack) {
    std::int32_t v = 0;
    std::memcpy(&v, host_->store[kExtMainSettingItems[setting]].data() + 4 * (jack - 1), 4);
    return v;
  }
  CViewExtMain* Open(int model, int pbx, int field = 0) {
    app_.model = model;
    app_.pbxType = pbx;
    host_->screens.OpenScreen(CViewExtMain::kScreenId, field);
    Pump();
    return dynamic_cast<CViewExtMain*>(CWnd::FromHandle(host_->windows.FindScreen(CViewExtMain::kScreenId)));
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
};

TEST_F(ExtMainScreen, ColumnTablesFollowTheModel) {
  struct Case {
    int model;
    int columns[3];
    int widths[3];
    int lcdColumn;  // -1 when the model has none
  };
  const Case cases[] = {
      {0, {8, 6, 7}, {671, 506, 601}, -1},
      {1, {8, 6, 7}, {671, 536, 601}, 4},
      {2, {8, 7, 7}, {671, 591, 601}, 6},
      {14, {8, 7, 5}, {671, 591, 431}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    app_.model = c.model;
    CViewExtMain tables;
    for (int g = 1; g <= 3; ++g) {
      EXPECT_EQ(tables.ColumnMap(g).ColumnCount(), c.columns[g - 1]);
      EXPECT_EQ(tables.ColumnMap(g).TotalWidth(), c.widths[g - 1]);
    }
    const SJackColumn* lcd = tables.ColumnMap(2).Find(6);
    EXPECT_EQ(lcd ? lcd->column : -1, c.lcdColumn);
  }
  // The grids as the screen builds them, model 14: five columns on the third page.
  CViewExtMain* v = Open(14, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(v->GetGrid(101)->GetColumnCount(), 8);
  EXPECT_EQ(v->GetGrid(103)->GetColumnCount(), 5);
  EXPECT_EQ(v->ColumnMap(3).Find(3)->column, 2);
}

TEST_F(ExtMainScreen, JackLimitsOnKindTwoKeepStoredEntries) {
  // Settings by their index: limited to jacks 1 to 4 on PBX kind 2 (not model 22).
  const int limited[] = {1, 5, 7, 10, 12, 14, 16};  // 11 is model 1's only
  for (int s = 0; s < kExtMainSettings; ++s) SetEntry(s, 6, 7);  // values no cell shows
  CViewExtMain* v = Open(8, 2);
  ASSERT_NE(v, nullptr);
  for (int s : limited) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ExtMainJackLimit(s, 8, 2), 4);
    const SJackColumn* col = nullptr;
    int grid = 0;
    for (int g = 1; g <= 3 && !col; ++g) {
      const int key = v->ColumnMap(g).KeyOfField(101 + s);
      if (key >= 0) col = v->ColumnMap(g).Find(key), grid = g;
    }
    ASSERT_NE(col, nullptr);
    CGridCtrlEx* gr = v->GetGrid(100 + grid);
    for (int row = 7; row <= 10; ++row) {
      EXPECT_EQ(gr->GetItemText(row, col->column), Text(10256));
      EXPECT_TRUE(gr->GetItemState(row, col->column) & GVIS_READONLY);
      EXPECT_TRUE(gr->IsNoValueCell(row, col->column));
    }
    EXPECT_FALSE(gr->IsNoValueCell(6, col->column));
  }
  // On model 22 only the parallelled telephone stays limited by kind 2; three are limited there
  // on every kind.
  EXPECT_EQ(ExtMainJackLimit(5, 22, 2), 4);
  EXPECT_EQ(ExtMainJackLimit(1, 22, 2), 8);
  for (int s : {6, 9, 13}) EXPECT_EQ(ExtMainJackLimit(s, 22, 1), 4);

  // An edit of jack 1 writes the seventeen items; jack 6's unshown entries come back as stored
  // for the limited settings, and the shown ones as the cells say (7 is no check: off).
  CGridCellCheck* check = dynamic_cast<CGridCellCheck*>(v->GetGrid(101)->GetCell(3, 4));
  ASSERT_NE(check, nullptr);
  check->SetCheck(1);
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(Entry(2, 1), 1);
  for (int s : limited) EXPECT_EQ(Entry(s, 6), 7) << s;
  EXPECT_EQ(Entry(3, 6), 0);
  EXPECT_EQ(Entry(4, 6), 0);
}

TEST_F(ExtMainScreen, ValuesLabelsAndDefaultsOfChoices) {
  SetEntry(0, 2, 3);    // account code: Verified & Forced
  SetEntry(10, 1, 1);   // LCD language 1 is never offered
  SetEntry(10, 2, 12);  // offered on model 23 only
  SetEntry(10, 3, 4);
  SetEntry(2, 3, 2);    // a check other than 1 is off
  CViewExtMain* v = Open(21, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = v->GetGrid(101);
  CGridCtrlEx* g2 = v->GetGrid(102);
  EXPECT_EQ(g1->GetCellValue(4, 2), Text(10626));
  const int lcd = v->ColumnMap(2).Find(6)->column;
  EXPECT_EQ(g2->GetCellValue(3, lcd), Text(10631));  // model 21's default 4
  EXPECT_EQ(g2->GetCellValue(4, lcd), Text(10631));
  EXPECT_EQ(g2->GetCellValue(5, lcd), Text(10631));
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(g1->GetCell(5, 4))->IsChecked());
  // Labels: jack number; name and number, or the number alone; a name of ten characters whole.
  EXPECT_EQ(g1->GetItemText(3, 0), "1");
  EXPECT_EQ(g1->GetItemText(3, 1), "Reception (1001)");
  EXPECT_EQ(v->GetGrid(103)->GetItemText(4, 1), "ABCDEFGHIJ (1002)");
  EXPECT_EQ(g1->GetItemText(5, 1), "1003");
  // The defaults shown are written at once: the screen counts as changed.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Entry(10, 1), 4);
  EXPECT_EQ(Entry(10, 2), 4);
  EXPECT_EQ(Entry(2, 3), 0);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

}  // namespace

namespace {

TEST_F(ExtMainScreen, FieldIdsSelectTheirTabAndCell) {
  struct Case {
    int model;
    int field;
    int tab;     // tab after the request (from tab 1)
    int grid;    // grid with the focus cell, 0: the focus stays
    int column;
  };
  const Case cases[] = {
      {0, 0, 0, 101, 2},     {0, 104, 0, 101, 5},   {0, 108, 1, 102, 3}, {0, 116, 2, 103, 5},
      {1, 109, 0, 0, 0},     {0, 112, 0, 0, 0},     {14, 113, 0, 0, 0},  {14, 116, 2, 103, 3},
      {0, 111, 1, 102, 0},   {0, 130, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " field " << c.field);
    CViewExtMain* v = Open(c.model, 1);
    ASSERT_NE(v, nullptr);
    v->SelectTab(0);
    v->GetGrid(101)->SetFocusCell(5, 6);
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.field));
    EXPECT_EQ(v->CurrentTab(), c.tab);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(v->GetGrid(101 + g)->IsWindowVisible() != FALSE, g == c.tab);
    if (c.grid) {
      const CCellID focus = v->GetGrid(c.grid)->GetFocusCell();
      EXPECT_EQ(focus.row, 3);
      EXPECT_EQ(focus.col, c.column);
    } else if (c.tab == 0) {
      EXPECT_EQ(v->GetGrid(101)->GetFocusCell().row, 5);
    }
    v->SendMessage(WM_SCREEN_CLOSEREQUEST);
    ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtMain::kScreenId) == 0; }));
  }
}

TEST_F(ExtMainScreen, NumberBroadcastRelabelsAndKeepsEdits) {
  CViewExtMain* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  auto* check = dynamic_cast<CGridCellCheck*>(v->GetGrid(101)->GetCell(3, 3));
  check->SetCheck(1);
  std::memcpy(host_->store[kItemExtNumbers].data() + 4, "2001", 4);
  std::memcpy(host_->store[kItemExtNames].data(), "Front\0\0\0\0", 9);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNumbers);
  EXPECT_EQ(v->GetGrid(102)->GetItemText(3, 1), "Front (2001)");
  EXPECT_TRUE(check->IsChecked());
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);  // the edit, not the labels
  check->SetCheck(0);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  host_->readResult = -1;
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNumbers);
  ASSERT_FALSE(host_->commErrors.empty());
  EXPECT_EQ(host_->commErrors.back().second, 0x8D04);
}

TEST_F(ExtMainScreen, RowCopySkipsCellsAJackLacks) {
  SetEntry(1, 1, 1);  // call transfer to CO, jack 1
  SetEntry(5, 1, 1);  // parallelled telephone, jack 1
  CViewExtMain* v = Open(8, 2);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = v->GetGrid(101);
  const std::string record = g->BuildRowRecord(3, 2, 7);
  EXPECT_NE(record.find("\t32\tON\t"), std::string::npos) << record;
  ASSERT_TRUE(g->PasteRowRecord(record, CCellRange(7, 2, 7, 7)));  // onto jack 5
  EXPECT_EQ(g->GetItemText(7, 3), Text(10256));
  EXPECT_EQ(g->GetItemText(7, 7), Text(10256));
  // A record of another width from outside is refused with the screen's report.
  BOOL pasted = TRUE;
  const std::string box = AnswerBox(1007, [&] { pasted = g->PasteRowRecord("201\t2\t22\tON", CCellRange(8, 2, 8, 7)); });
  EXPECT_FALSE(pasted);
  EXPECT_NE(box.find("01208D01"), std::string::npos) << box;
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Entry(1, 5), 0);
  EXPECT_EQ(Entry(5, 5), 0);
}

}  // namespace

#include <fstream>

#include "tests/platform/ui/UiTestMain.h"

namespace {

TEST_F(ExtMainScreen, ANewLanguageKeepsUnsavedEdits) {
  CViewExtMain* v = Open(8, 2);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = v->GetGrid(101);
  dynamic_cast<CGridCellCheck*>(g1->GetCell(3, 3))->SetCheck(1);
  g1->SetCellValue(4, 2, Text(10626));
  // The same texts with three of them translated.
  std::ifstream in(ui_test::SourceDir() / "console/res/English/Language.ini");
  const std::string path = Dir() + "/Language.ini";
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("10626,", 0) == 0) line = "10626,Verifie et force";
    if (line.rfind("10256,", 0) == 0) line = "10256,--";
    if (line.rfind("10622,", 0) == 0) line = "10622,%s [%d]";
    if (line.rfind("10602,", 0) == 0) line = "10602,Seite %d";
    out << line << "\n";
  }
  out.close();
  app_.GetTextTable().Load(path);
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(g1->GetCellValue(4, 2), "Verifie et force");
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(g1->GetCell(3, 3))->IsChecked());
  EXPECT_EQ(g1->GetItemText(7, 3), "--");
  EXPECT_EQ(g1->GetItemText(3, 1), "Reception [1001]");
  auto* tabs = dynamic_cast<CTabCtrl*>(v->GetDlgItem(CViewExtMain::kTabControl));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetItemCount(), 3);
  TCITEM item;
  item.mask = TCIF_TEXT;
  tabs->GetItem(2, &item);
  EXPECT_EQ(item.text, "Seite 3");
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Entry(0, 2), 3);
  EXPECT_EQ(Entry(1, 1), 1);
}

}  // namespace

namespace {

TEST_F(ExtMainScreen, TheTabStripShowsOneGridAndTellsItsFocus) {
  CViewExtMain* v = Open(8, 2);
  ASSERT_NE(v, nullptr);
  auto* tabs = dynamic_cast<CTabCtrl*>(v->GetDlgItem(CViewExtMain::kTabControl));
  ASSERT_NE(tabs, nullptr);
  // A page chosen on the strip shows its grid alone and ends a pending row copy.
  v->GetGrid(101)->m_nCopyState = 2;
  tabs->SetCurSel(2);
  NMHDR hdr{tabs->m_hWnd, static_cast<UINT_PTR>(CViewExtMain::kTabControl), TCN_SELCHANGE};
  v->SendMessage(WM_NOTIFY, CViewExtMain::kTabControl, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(v->CurrentTab(), 2);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(v->GetGrid(101 + g)->IsWindowVisible() != FALSE, g == 2);
  EXPECT_EQ(v->GetGrid(101)->m_nCopyState, 1);
  // The strip taking the keyboard empties the note line.
  v->SetNoteLine(100);
  ASSERT_NE(v->GetDlgItem(1013)->GetWindowTextString(), "");
  tabs->SetFocus();
  Pump();
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "");
  // Choices are centred; a setting a jack lacks is centred both ways.
  EXPECT_TRUE(v->GetGrid(101)->GetItemFormat(3, 2) & DT_CENTER);
  const UINT lacking = v->GetGrid(101)->GetItemFormat(7, 3);
  EXPECT_TRUE((lacking & DT_CENTER) && (lacking & DT_VCENTER) && (lacking & DT_SINGLELINE));
}

}  // namespace

namespace {

TEST_F(ExtMainScreen, ColumnWidthsAreKeptUnderGridIndexesOneToThree) {
  host_->windows.SaveGridColumnWidths({40, 170, 95, 80, 80, 80, 80, 80}, 1, CViewExtMain::kScreenId);
  CViewExtMain* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetGrid(101)->GetColumnWidth(1), 170);
  v->GetGrid(103)->SetColumnWidth(2, 111);
  v->SendMessage(WM_SCREEN_CLOSEREQUEST);
  ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtMain::kScreenId) == 0; }));
  std::vector<int> widths;
  host_->windows.LoadGridColumnWidths(widths, 3, CViewExtMain::kScreenId);
  ASSERT_EQ(widths.size(), 7u);
  EXPECT_EQ(widths[2], 111);
}

}  // namespace

namespace {

TEST_F(ExtMainScreen, HeadersGetTheLinesTheirTextsWrapInto) {
  CViewExtMain* v = Open(0, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g3 = v->GetGrid(103);
  CClientDC dc(g3);
  CFont* old = dc.SelectObject(v->GetLanguageFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  // "SLT Message Waiting Assign" wraps into four lines in its 75 units.
  int header = 0;
  for (int r = 0; r < CViewExtMain::kFirstJackRow; ++r) header += g3->GetRowHeight(r);
  EXPECT_GE(header, 4 * tm.tmHeight);
  int rows = 0;
  for (int r = 0; r < g3->GetRowCount(); ++r) rows += g3->GetRowHeight(r);
  RECT w;
  g3->GetWindowRect(&w);
  EXPECT_GT(w.bottom - w.top, rows) << "every jack's row is shown without scrolling";
}

}  // namespace
