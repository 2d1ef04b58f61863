#include "console/screens/extension/ViewExtMain.h"

#include <algorithm>
#include <cstring>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/screens/extension/DlgExtMain.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewExtMain, CViewFormBase)

const DWORD kExtMainSettingItems[kExtMainSettings] = {
    0x1000025D, 0x1000025E, 0x1000025F, 0x10000260, 0x10000261, 0x10000262, 0x10000263, 0x10000264, 0x10000265,
    0x10000266, 0x10000267, 0x10000269, 0x1000026A, 0x1000026B, 0x1000026C, 0x100003C3, 0x10000272};

namespace {

constexpr int kItemBytes = 96;  // 24 entries of 32 bits, entry i for jack i + 1
constexpr int kFirstField = 101;
constexpr int kLastField = 117;
constexpr int kLcd = 10;        // settings by their index in the item list
constexpr UINT kTextNotApplicable = 10256;

constexpr DWORD kItems[] = {0x1000025D, 0x1000025E, 0x1000025F, 0x10000260, 0x10000261, 0x10000262, 0x10000263,
                            0x10000264, 0x10000265, 0x10000266, 0x10000267, 0x10000269, 0x1000026A, 0x1000026B,
                            0x1000026C, 0x100003C3, 0x10000272, kItemExtNumbers, kItemExtNames};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
constexpr UINT kTabTexts[] = {10602, 10602, 10602};  // "Page %d"
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

constexpr SChoice kAccountChoices[] = {{0, 10623}, {1, 10624}, {2, 10625}, {3, 10626}};
constexpr SChoice kWirelessChoices[] = {{0, 10643}, {1, 10644}};
constexpr SChoice kLcsChoices[] = {{0, 10645}, {1, 10646}};

bool IsChoice(int setting) { return setting == 0 || setting == kLcd || setting == 11 || setting == 14; }

bool In(int model, std::initializer_list<int> models) {
  return std::find(models.begin(), models.end(), model) != models.end();
}
bool InWide(int model) { return In(model, {8, 9, 10, 11, 12, 16, 21}); }

int Model() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetModel() : 0;
}
int PbxType() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetPbxType() : 0;
}

}  // namespace

// --- the record -----------------------------------------------------------------------------------
std::string SExtMainRecord::Name() const {
  char bytes[12];
  std::memcpy(bytes, name, sizeof bytes);
  return std::string(bytes, strnlen(bytes, kExtNameWidth));
}

void SExtMainRecord::SetName(const std::string& text) {
  char bytes[12] = {};
  std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), kExtNameWidth));
  std::memcpy(name, bytes, sizeof bytes);
}

// --- the tables -----------------------------------------------------------------------------------
int ExtMainJackLimit(int setting, int model, int pbxType) {
  const int kind2 = JackLimitOnKind2(model, pbxType);
  const int model22 = JackLimitOnModel22(model);
  switch (setting) {
    case 1: case 7: case 10: case 11: case 12: case 14: case 16:
      return kind2;
    case 5:
      return pbxType == 2 ? 4 : kJacks;
    case 6: case 9: case 13:
      return model22;
    default:
      return kJacks;
  }
}

std::vector<SChoice> ExtMainLcdChoices(int model, UINT firstText) {
  // Numbers with the text's distance from the list's first text and the models that offer them.
  struct Entry {
    int number;
    UINT offset;
    bool offered;
  };
  const Entry entries[] = {
      {0, 0, true},
      {2, 2, model == 3 || InWide(model)},
      {3, 3, model == 2 || model == 23},
      {4, 4, InWide(model)},
      {5, 5, InWide(model)},
      {6, 6, InWide(model)},
      {7, 7, InWide(model)},
      {8, 9, model == 1 || InWide(model) || In(model, {15, 19, 20})},
      {9, 8, InWide(model)},
      {10, 10, model == 14},
      {11, 11, InWide(model)},
      {12, 14, model == 23},
  };
  std::vector<SChoice> out;
  for (const Entry& e : entries) {
    if (e.offered) out.push_back({e.number, firstText + e.offset});
  }
  return out;
}

int ExtMainLcdDefault(int model) {
  switch (model) {
    case 2: return 3;
    case 3: return 2;
    case 10: return 7;
    case 11: case 15: case 16: case 19: case 20: return 8;
    case 14: return 10;
    case 21: return 4;
    case 23: return 12;
    default: return 0;
  }
}

CViewExtMain::CViewExtMain() : CViewFormBase(149), m_model(Model()), m_pbx(PbxType()) { BuildTables(); }

void CViewExtMain::BuildTables() {
  const int m = m_model;
  for (CGridColumnMap& map : m_maps) {
    map.Add(0, {0, 35, 0, 10603, kJacks});
    map.Add(1, {1, 165, 0, 10604, kJacks});
  }
  // Key k of a grid edits the setting of field id `field`.
  auto add = [&](int grid, int key, int column, int width, int field) {
    const int setting = field - kFirstField;
    const int limit = ExtMainJackLimit(setting, m_model, m_pbx);
    m_maps[static_cast<std::size_t>(grid - 1)].Add(key, {column, width, field, static_cast<UINT>(10605 + setting), limit});
    m_settings[static_cast<std::size_t>(setting)] = {grid, column, limit};
  };
  add(1, 2, 2, 90, 101);
  for (int k = 3; k <= 7; ++k) add(1, k, k, 75, 99 + k);
  add(2, 2, 2, 75, 107);
  add(2, 3, 3, 75, 108);
  if (m == 1) {
    add(2, 6, 4, 85, 111);
    add(2, 7, 5, 95, 112);
  } else {
    add(2, 4, 4, 75, 109);
    add(2, 5, 5, 75, 110);
    if (In(m, {2, 3, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21, 23})) add(2, 6, 6, 85, 111);
  }
  if (m == 14) {
    add(3, 3, 2, 75, 114);
    add(3, 5, 3, 75, 116);
    add(3, 6, 4, 75, 117);
  } else {
    add(3, 2, 2, 75, 113);
    add(3, 3, 3, 75, 114);
    add(3, 4, 4, 95, 115);
    add(3, 5, 5, 75, 116);
    add(3, 6, 6, 75, 117);
  }
  m_lcdChoices = ExtMainLcdChoices(m, 10627);

  for (int g = 0; g < 3; ++g) {
    const CGridColumnMap& map = m_maps[static_cast<std::size_t>(g)];
    std::vector<SGridColumn>& cols = m_columns[static_cast<std::size_t>(g)];
    cols.assign(static_cast<std::size_t>(map.ColumnCount()), SGridColumn{});
    for (const auto& [key, c] : map.Columns()) {
      SGridColumn& col = cols[static_cast<std::size_t>(c.column)];
      col.header = c.header;
      col.width = c.width;
      if (c.column < 2) {
        col.kind = EGridCell::Fixed;
      } else {
        const int setting = c.fieldId - kFirstField;
        col.kind = IsChoice(setting) ? EGridCell::Combo : EGridCell::Check;
      }
      m_merges[static_cast<std::size_t>(g)].push_back({0, c.column, 2, c.column});
    }
    const int control = 101 + g;
    m_gridSpecs.push_back({.control = control,
                           .rect = {10, 95, map.TotalWidth() + 10, 304},
                           .rows = 11,
                           .fixedRows = 3,
                           .fixedColumns = 2,
                           .rowHeight = 19,
                           .columns = cols,
                           .rowLabelBase = 0,
                           .merges = m_merges[static_cast<std::size_t>(g)],
                           .copyMode = TRUE,
                           .tableId = kScreenId,
                           .widthsIndex = g + 1});
  }
  for (int s = 0; s < kExtMainSettings; ++s) {
    const SSetting& st = m_settings[static_cast<std::size_t>(s)];
    if (st.grid == 0) continue;
    m_fields.push_back({.item = kExtMainSettingItems[s],
                        .codec = IsChoice(s) ? EFieldCodec::Choice : EFieldCodec::Flag,
                        .control = 100 + st.grid,
                        .column = st.column,
                        .firstRow = kFirstJackRow,
                        .rows = st.limit,
                        .stride = 4,
                        .choices = ChoicesOf(s)});
    m_targets.push_back({.id = kFirstField + s, .control = 100 + st.grid, .row = kFirstJackRow, .column = st.column});
  }
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8D,
            .templateId = 149,
            .designSize = {691, 316},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kExtMainSettings),
            .labelItems = kLabelItems,
            .fields = m_fields,
            .grids = m_gridSpecs,
            .focusTargets = m_targets,
            .siteLoad = 0x02,
            .siteSave = 0x03,
            .siteReload = 0x04,
            .invalidInputMessage = 0x01,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts};
}

const std::vector<SChoice>& CViewExtMain::ChoicesOf(int setting) const {
  static const std::vector<SChoice> account(std::begin(kAccountChoices), std::end(kAccountChoices));
  static const std::vector<SChoice> wireless(std::begin(kWirelessChoices), std::end(kWirelessChoices));
  static const std::vector<SChoice> lcs(std::begin(kLcsChoices), std::end(kLcsChoices));
  static const std::vector<SChoice> none;
  switch (setting) {
    case 0: return account;
    case kLcd: return m_lcdChoices;
    case 11: return wireless;
    case 14: return lcs;
    default: return none;
  }
}

std::string CViewExtMain::ChoiceName(int setting, int number) const {
  CClsAppServices* app = CClsAppServices::Get();
  if (!app) return {};
  const std::vector<SChoice>& list = ChoicesOf(setting);
  for (const SChoice& c : list) {
    if (c.number == number) return app->GetTextTable().GetText(c.text);
  }
  // A value the list does not offer shows the list's default.
  const int fallback = setting == kLcd ? ExtMainLcdDefault(m_model) : 0;
  for (const SChoice& c : list) {
    if (c.number == fallback) return app->GetTextTable().GetText(c.text);
  }
  return {};
}

int CViewExtMain::ChoiceNumber(int setting, const std::string& name) const {
  CClsAppServices* app = CClsAppServices::Get();
  if (!app) return 0;
  for (const SChoice& c : ChoicesOf(setting)) {
    if (app->GetTextTable().GetText(c.text) == name) return c.number;
  }
  return 0;
}

// --- life -----------------------------------------------------------------------------------------
void CViewExtMain::OnFilled() {
  CClsAppServices* app = CClsAppServices::Get();
  const CItemBuffer& items = ItemBuffer();
  for (int s = 0; s < kExtMainSettings; ++s) {
    const SSetting& st = m_settings[static_cast<std::size_t>(s)];
    CGridCtrlEx* grid = st.grid ? GetGrid(100 + st.grid) : nullptr;
    if (!grid) continue;
    for (int j = 0; j < st.limit; ++j) {
      const int value = static_cast<int>(items.GetNum(kExtMainSettingItems[s], 4 * j));
      const int row = kFirstJackRow + j;
      if (IsChoice(s)) {
        grid->SetCellValue(row, st.column, ChoiceName(s, value));
        grid->SetItemFormat(row, st.column, kCentred);
      } else if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, st.column))) {
        check->SetCheck(value == 1 ? 1 : 0);  // anything but 1 is off
      }
    }
    for (int row = kFirstJackRow + st.limit; row < kFirstJackRow + kJacks && app; ++row) {
      if (!m_limitsShown) {
        grid->SetCellType<CGridCell>(row, st.column);
        grid->SetItemFormat(row, st.column, kCentred);
        grid->SetItemState(row, st.column, GVIS_READONLY);
      }
      grid->SetItemText(row, st.column, app->GetTextTable().GetText(kTextNotApplicable));
    }
    if (!m_limitsShown && st.limit < kJacks)
      grid->SetNoValueCells(kFirstJackRow + st.limit, st.column, kFirstJackRow + kJacks - 1, st.column, TRUE);
  }
  if (!m_limitsShown) {
    for (int g = 1; g <= 3; ++g) {
      CGridCtrlEx* grid = GetGrid(100 + g);
      if (!grid) continue;
      for (int c = 0; c < grid->GetColumnCount(); ++c)
        grid->SetItemFormat(0, c, c < 2 ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_CENTER | DT_WORDBREAK);
      // The header rows are lower than the jack rows.
      CClsScreenHost* host = CClsScreenHost::Get();
      // (not below one line of the screen's font, which grows faster than layout lengths).
      const int line = DialogToPixels(RECT{0, 0, 0, 9}).bottom;
      const int header = std::max(host ? host->GetWindowManager().Scale(17) : 17, line);
      for (int r = 0; r < kFirstJackRow; ++r) grid->SetRowHeight(r, header);
    }
  }
  m_limitsShown = true;
  for (int g = 1; g <= 3; ++g) FitHeaderRows(100 + g);
  LabelRows();
  for (const auto& g : Grids()) g->Refresh();
}

void CViewExtMain::LabelRows() {
  CClsAppServices* app = CClsAppServices::Get();
  if (!app) return;
  const CClsTextTable& texts = app->GetTextTable();
  for (int j = 1; j <= kJacks; ++j) {
    const SExtMainRecord r = CollectRow(j);
    const std::string jack = texts.FormatText(10240, j);
    const std::string name = r.Name();
    const std::string ext = name.empty() ? texts.FormatText(10243, r.extNumber) : texts.FormatText(10622, name, r.extNumber);
    for (int g = 1; g <= 3; ++g) {
      if (CGridCtrlEx* grid = GetGrid(100 + g)) {
        grid->SetItemText(kFirstJackRow + j - 1, 0, jack);
        grid->SetItemText(kFirstJackRow + j - 1, 1, ext);
        grid->SetItemFormat(kFirstJackRow + j - 1, 0, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        grid->SetItemFormat(kFirstJackRow + j - 1, 1, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      }
    }
  }
}

SExtMainRecord CViewExtMain::CollectRow(int jack) const {
  SExtMainRecord r;
  r.jack = jack;
  const CItemBuffer& items = ItemBuffer();
  const int at = 4 + 4 * (jack - 1);
  int number = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = items.Contains(kItemExtNumbers, at + i, 1) ? static_cast<char>(items.Data()[items.OffsetOf(kItemExtNumbers) + at + i]) : 0;
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  r.extNumber = number;
  r.SetName(items.GetText(kItemExtNames, (jack - 1) * kExtNameWidth, kExtNameWidth));
  for (int s = 0; s < kExtMainSettings; ++s) {
    r.settings[s] = static_cast<std::int32_t>(items.GetNum(kExtMainSettingItems[s], 4 * (jack - 1)));
    const SSetting& st = m_settings[static_cast<std::size_t>(s)];
    CGridCtrlEx* grid = st.grid ? GetGrid(100 + st.grid) : nullptr;
    if (!grid || jack > st.limit) continue;
    const int row = kFirstJackRow + jack - 1;
    if (IsChoice(s)) {
      r.settings[s] = ChoiceNumber(s, grid->GetCellValue(row, st.column));
    } else if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, st.column))) {
      r.settings[s] = check->IsChecked() ? 1 : 0;
    }
  }
  return r;
}

void CViewExtMain::PutRow(const SExtMainRecord& record) {
  if (record.jack < 1 || record.jack > kJacks) return;
  for (int s = 0; s < kExtMainSettings; ++s) {
    const SSetting& st = m_settings[static_cast<std::size_t>(s)];
    CGridCtrlEx* grid = st.grid ? GetGrid(100 + st.grid) : nullptr;
    if (!grid || record.jack > st.limit) continue;
    const int row = kFirstJackRow + record.jack - 1;
    if (IsChoice(s)) {
      grid->SetCellValue(row, st.column, ChoiceName(s, record.settings[s]));
    } else if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, st.column))) {
      check->SetCheck(record.settings[s] == 1 ? 1 : 0);
    }
  }
  for (const auto& g : Grids()) g->Refresh();
}

int CViewExtMain::FocusRequestedControl(int asked, bool atLoad) {
  const int fieldId = asked == 0 ? kFirstField : asked;
  if (fieldId > kLastField) {
    SelectTab(2);
    return RequestedNote(asked, atLoad);
  }
  if (fieldId < kFirstField) return RequestedNote(asked, atLoad);
  const int setting = fieldId - kFirstField;
  const SSetting& st = m_settings[static_cast<std::size_t>(setting)];
  const int tab = fieldId <= 106 ? 0 : fieldId <= 112 ? 1 : 2;
  // Only the LCD language of a model without it still selects its tab (and the jack's label).
  if (st.grid == 0 && setting != kLcd) return RequestedNote(asked, atLoad);
  if (tab != CurrentTab()) SelectTab(tab);
  if (CGridCtrlEx* grid = GetGrid(101 + tab)) {
    grid->SelectCellAndFocus(kFirstJackRow, st.grid ? st.column : 0);
    grid->SetFocus();
  }
  return RequestedNote(asked, atLoad);
}

bool CViewExtMain::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtMain dialog(this);
  dialog.SetRecord(CollectRow(jack));
  if (RunModalDialog(dialog, CDlgExtMain::kHelpId) == IDOK) PutRow(dialog.GetRecord());
  return true;
}

bool CViewExtMain::EditRowOfLabel(CGridCtrlEx& grid, int row) {
  (void)grid;
  return EditJack(row - kFirstJackRow + 1);
}

BOOL CViewExtMain::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  CGridCtrlEx* grid = hdr ? GetGrid(static_cast<int>(hdr->idFrom)) : nullptr;
  if (grid) {
    const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    const int g = grid->GetDlgCtrlID() - 100;
    if (hdr->code == GVN_SELCHANGED) {
      if (g - 1 != CurrentTab() || gv->iRow < 0 || gv->iColumn < 0) return TRUE;
      const CGridColumnMap& map = ColumnMap(g);
      const SJackColumn* c = map.Find(map.KeyOfColumn(gv->iColumn));
      SetNoteLine(c ? c->fieldId : 0);
      ScrollCellIntoView(*grid, gv->iRow, gv->iColumn);
      return TRUE;
    }
  }
  return CViewFormBase::OnNotify(wParam, lParam, result);
}
