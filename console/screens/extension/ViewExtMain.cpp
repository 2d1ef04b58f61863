#include "console/screens/extension/ViewExtMain.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console/screens/extension/DlgExtMain.h"
#include "console/shell/AppModel.h"

IMPLEMENT_DYNCREATE(CViewExtMain, CViewFormBase)

namespace {

constexpr int kLcd = 10;  // settings by their index in the item list
constexpr DWORD kItems[] = {0x1000025D, 0x1000025E, 0x1000025F, 0x10000260, 0x10000261, 0x10000262, 0x10000263,
                            0x10000264, 0x10000265, 0x10000266, 0x10000267, 0x10000269, 0x1000026A, 0x1000026B,
                            0x1000026C, 0x100003C3, 0x10000272, kItemExtNumbers, kItemExtNames};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
constexpr UINT kTabTexts[] = {10602, 10602, 10602};  // "Page %d"

constexpr SChoice kAccountChoices[] = {{0, 10623}, {1, 10624}, {2, 10625}, {3, 10626}};
constexpr SChoice kWirelessChoices[] = {{0, 10643}, {1, 10644}};
constexpr SChoice kLcsChoices[] = {{0, 10645}, {1, 10646}};

constexpr DWORD kModel1 = Models({1});
constexpr DWORD kModel14 = Models({14});
constexpr DWORD kNotModel1 = kAllModels & ~kModel1;
constexpr DWORD kNotModel14 = kAllModels & ~kModel14;
constexpr DWORD kLcdOn6 = Models({2, 3, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21, 23});
constexpr int kRecordSettings = offsetof(SExtMainRecord, settings);

// A setting's check or choice: a check on only when its entry is 1 (and
// written back 0 or 1), a value no choice offers shown as the list's default and written so.
constexpr SScreenField Check(int s) { return FlagField(kExtMainSettingItems[s], 0, 0, kFieldOnlyOne); }
constexpr SScreenField Choice(int s, std::span<const SChoice> choices) {
  SScreenField f = WithOptions(ChoiceField(kExtMainSettingItems[s], 0, choices), kFieldWriteShown);
  f.fallback = 0;
  return f;
}

// A setting's column: grid, column, width and where the model has it; its key in the grid's
// column map, its field id (101 + its index), header text (10605 + its index) and jack limit
// follow from the setting.
constexpr EJackLimit LimitOf(int s) {
  switch (s) {
    case 1: case 7: case 10: case 11: case 12: case 14: case 16: return EJackLimit::Kind2;
    case 5: return EJackLimit::AnyKind2;
    case 6: case 9: case 13: return EJackLimit::Model22;
    default: return EJackLimit::All;
  }
}
constexpr SJackColumnSpec Column(int s, int grid, int key, int column, int width, SScreenField field, DWORD models = 0) {
  return {.key = key, .grid = grid, .column = column, .width = width, .fieldId = 101 + s,
          .header = static_cast<UINT>(10605 + s), .limit = LimitOf(s), .models = models, .field = field};
}

const SJackColumnSpec kColumns[] = {
    Column(0, 1, 2, 2, 90, Choice(0, kAccountChoices)),
    Column(1, 1, 3, 3, 75, Check(1)),
    Column(2, 1, 4, 4, 75, Check(2)),
    Column(3, 1, 5, 5, 75, Check(3)),
    Column(4, 1, 6, 6, 75, Check(4)),
    Column(5, 1, 7, 7, 75, Check(5)),
    Column(6, 2, 2, 2, 75, Check(6)),
    Column(7, 2, 3, 3, 75, Check(7)),
    Column(8, 2, 4, 4, 75, Check(8), kNotModel1),
    Column(9, 2, 5, 5, 75, Check(9), kNotModel1),
    Column(kLcd, 2, 6, 6, 85, Choice(kLcd, {}), kLcdOn6),  // its choices by model
    Column(kLcd, 2, 6, 4, 85, Choice(kLcd, {}), kModel1),
    Column(11, 2, 7, 5, 95, Choice(11, kWirelessChoices), kModel1),
    Column(12, 3, 2, 2, 75, Check(12), kNotModel14),
    Column(13, 3, 3, 3, 75, Check(13), kNotModel14),
    Column(13, 3, 3, 2, 75, Check(13), kModel14),
    Column(14, 3, 4, 4, 95, Choice(14, kLcsChoices), kNotModel14),
    Column(15, 3, 5, 5, 75, Check(15), kNotModel14),
    Column(15, 3, 5, 3, 75, Check(15), kModel14),
    Column(16, 3, 6, 6, 75, Check(16), kNotModel14),
    Column(16, 3, 6, 4, 75, Check(16), kModel14),
};

// Field ids past the last select the last tab.
constexpr SFieldTab kFieldTabs[] = {{118, INT_MAX, 2}};

constexpr SJackTableShape kShape = {.screenId = CViewExtMain::kScreenId,
                                    .grids = 3,
                                    .fixedRows = CViewExtMain::kFirstJackRow,
                                    .left = 10,
                                    .top = 95,
                                    .bottom = 304,
                                    .rowHeight = 19,
                                    .headerHeight = 17,
                                    .jackHeader = 10603,
                                    .extHeader = 10604,
                                    .namedText = 10622,
                                    .tabs = kFieldTabs};

// The record of the one-extension dialog: the settings, each put back only where the model has
// it and the jack is within its limit.
constexpr std::array<SRecordValue, kExtMainSettings> RecordValues() {
  std::array<SRecordValue, kExtMainSettings> out{};
  for (int s = 0; s < kExtMainSettings; ++s) {
    out[static_cast<std::size_t>(s)] = {.recordOffset = kRecordSettings + 4 * s, .item = kExtMainSettingItems[s],
                                        .offset = 0, .stride = 4, .limit = LimitOf(s)};
  }
  out[8].models = out[9].models = kNotModel1;
  out[kLcd].models = kLcdOn6 | kModel1;
  out[11].models = kModel1;
  out[12].models = out[14].models = kNotModel14;
  return out;
}
constexpr auto kRecordValues = RecordValues();

bool In(int model, std::initializer_list<int> models) {
  return std::find(models.begin(), models.end(), model) != models.end();
}
bool InWide(int model) { return In(model, {8, 9, 10, 11, 12, 16, 21}); }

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
int ExtMainJackLimit(int setting, int model, int pbxType) { return JackLimit(LimitOf(setting), model, pbxType); }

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

CViewExtMain::CViewExtMain()
    : CViewFormBase(149), m_columns(std::begin(kColumns), std::end(kColumns)), m_lcdChoices(ExtMainLcdChoices(AppModel(), 10627)) {
  for (SJackColumnSpec& c : m_columns) {
    if (c.fieldId != 101 + kLcd) continue;
    c.field.choices = m_lcdChoices;
    c.field.fallback = ExtMainLcdDefault(AppModel());
  }
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8D,
            .templateId = 149,
            .designSize = {691, 316},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kExtMainSettings),
            .labelItems = kLabelItems,
            .siteLoad = 0x02,
            .siteSave = 0x03,
            .siteReload = 0x04,
            .invalidInputMessage = 0x01,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts};
  SJackTableShape shape = kShape;
  shape.columns = m_columns;
  m_table.Build(shape, m_spec);
}

int CViewExtMain::FocusRequestedControl(int asked, bool atLoad) {
  if (asked == 101 + kLcd && !m_table.ColumnOfField(asked)) {
    SelectTab(1);
    if (CGridCtrlEx* grid = GetGrid(102)) {
      grid->SelectCellAndFocus(kFirstJackRow, 0);
      grid->SetFocus();
    }
    return RequestedNote(asked, atLoad);
  }
  return CViewFormBase::FocusRequestedControl(asked, atLoad);
}

SExtMainRecord CViewExtMain::CollectRow(int jack) {
  SExtMainRecord r;
  m_table.RowToRecord(*this, jack, kRecordValues, {reinterpret_cast<BYTE*>(&r), sizeof r});
  return r;
}

void CViewExtMain::PutRow(const SExtMainRecord& record) {
  m_table.RecordToRow(*this, kRecordValues, {reinterpret_cast<const BYTE*>(&record), sizeof record});
}

bool CViewExtMain::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtMain dialog(this);
  dialog.SetRecord(CollectRow(jack));
  if (RunModalDialog(dialog, CDlgExtMain::kHelpId) == IDOK) PutRow(dialog.GetRecord());
  return true;
}
