#include "console/screens/coline/ViewSpeedDial.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/CsvString.h"
#include "console/core/TextFormat.h"
#include "console/shell/GridCtrlEx.h"

IMPLEMENT_DYNCREATE(CViewSpeedDial, CViewFormBase)

namespace {

using V = CViewSpeedDial;

constexpr UINT kDialFilter = 0x3AD;  // digits, * # P - F [ ] (S is typed as brackets)

constexpr SGridColumn kColumns[] = {
    {.header = 11285, .width = 40, .kind = EGridCell::Fixed, .noteKey = kNoNote},
    {.header = 11286, .width = 200, .maxLength = V::kNameBytes, .noteKey = 101},
    {.header = 11287, .width = 292, .filter = kDialFilter, .maxLength = V::kDialBytes, .noteKey = 102},
};

constexpr auto kGrids = [] {
  std::array<SGridSpec, V::kPages> grids{};
  for (int p = 0; p < V::kPages; ++p) {
    grids[static_cast<std::size_t>(p)] = {.control = V::kFirstGrid + p,
                                          .rect = {26, 120, 564, 524},
                                          .rows = V::kPerPage + 1,
                                          .fixedRows = 1,
                                          .fixedColumns = 1,
                                          .rowHeight = 19,
                                          .columns = kColumns,
                                          .rowLabelBase = 0,  // "00" to "99", set when built
                                          .copyMode = TRUE,
                                          .tableId = V::kScreenId,
                                          .widthsIndex = p + 1,
                                          .headerHeight = 17,
                                          .showAllRows = TRUE,
                                          .headerFormat = 0x25};
  }
  return grids;
}();

// Names and dial strings of a page; a dial string with a character outside the dial set is
// refused, not cleaned.
constexpr auto kFields = [] {
  std::array<SScreenField, 2 * V::kPages> fields{};
  for (int p = 0; p < V::kPages; ++p) {
    const int first = p * V::kPerPage;
    fields[static_cast<std::size_t>(2 * p)] =
        InGrid(TextField(V::kItemNames, 0, first * V::kNameBytes, V::kNameBytes), V::kFirstGrid + p, V::kColName, 1,
               V::kPerPage, V::kNameBytes);
    fields[static_cast<std::size_t>(2 * p + 1)] =
        InGrid({.item = V::kItemDials, .offset = first * V::kDialBytes, .width = V::kDialBytes,
                .codec = EFieldCodec::DialString, .options = kFieldDialStrict},
               V::kFirstGrid + p, V::kColDial, 1, V::kPerPage, V::kDialBytes);
  }
  return fields;
}();

// The first entry in error (in entry order) is reported: a character outside the set, then the
// first character, then a bracket left open; codes 0F, 01, 02 on OK, 1F, 11, 12 on Cancel-Yes,
// 2F, 21, 22 on Apply.
constexpr auto kRules = [] {
  std::array<SFieldRule, V::kPages> rules{};
  for (int p = 0; p < V::kPages; ++p)
    rules[static_cast<std::size_t>(p)] = {.rule = ERule::DialString, .field = 2 * p + 1, .text = 11299, .text2 = 11298,
                                          .text3 = 11249, .onOk = 0x01, .onApply = 0x21, .onCancel = 0x11};
  return rules;
}();

constexpr DWORD kItems[] = {V::kItemDials, V::kItemNames};
constexpr UINT kTabTexts[] = {11275, 11276, 11277, 11278, 11279};
constexpr SCaption kCaptions[] = {{V::kImport, 11280}, {V::kExport, 11281}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kTabs, 100, 101, 102, 103, 104, V::kImport, V::kExport};
constexpr SNoteKey kNoteKeys[] = {{V::kImport, 0}, {V::kExport, 0}};

constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x92,
    .templateId = V::kTemplateId,
    .designSize = {588, 547},
    .items = kItems,
    .fields = kFields,
    .grids = kGrids,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .siteLoad = 0x51,
    .siteSave = 0x52,
    .siteReload = 0x51,
    .invalidInputMessage = 0x51,
    // Another screen's change of these items is not followed: the edits stay.
    .ignoreItemChanges = TRUE,
    .tabControl = V::kTabs,
    .tabTexts = kTabTexts,
    .rules = kRules,
};

constexpr SCsvFileSpec kFile = {.folderValue = "SpeedDialPathName",
                                .filterText = 11288,
                                .dialogKey = V::kScreenId,
                                .importOpen = 0x01009231,
                                .importRead = 0x01009232,
                                .exportOpen = 0x01009241,
                                .exportWrite = 0x01009242,
                                .noSpace = 0x01069243,
                                .codeWithResult = true};

// Report texts of the import, each with its line number.
constexpr UINT kTextBadEntry = 11290;
constexpr UINT kTextNameCut = 11291;
constexpr UINT kTextDialCut = 11292;
constexpr UINT kTextNameRemoved = 11293;
constexpr UINT kTextDialRemoved = 11294;
constexpr UINT kTextDialOpen = 11296;
constexpr UINT kTextDialFirst = 11297;
constexpr char kDialPrefix[] = "Dial=";
constexpr std::size_t kDialPrefixLength = sizeof(kDialPrefix) - 1;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool HasDialPrefix(const std::string& field) {
  if (field.size() < kDialPrefixLength) return false;
  for (std::size_t i = 0; i < kDialPrefixLength; ++i)
    if (std::tolower(static_cast<unsigned char>(field[i])) != std::tolower(static_cast<unsigned char>(kDialPrefix[i]))) return false;
  return true;
}

}  // namespace

CViewSpeedDial::CViewSpeedDial() : CViewFormBase(kTemplateId), m_file(*this, kFile) {}

const SScreenSpec* CViewSpeedDial::GetScreenSpec() const { return &kSpec; }

void CViewSpeedDial::OnScreenBuilt() {
  for (int entry = 0; entry < kEntries; ++entry) {
    if (CGridCtrlEx* grid = GetGrid(GridOf(entry))) {
      char label[8];
      std::snprintf(label, sizeof(label), "%02d", entry);
      grid->SetItemText(RowOf(entry), 0, label);
      grid->SetItemFormat(RowOf(entry), 0, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

void CViewSpeedDial::OnCollecting() {
  for (int entry = 0; entry < kEntries; ++entry) {
    CGridCtrlEx* grid = GetGrid(GridOf(entry));
    if (!grid) continue;
    const std::string name = grid->GetItemText(RowOf(entry), kColName);
    const std::string kept = TrimRight(name);
    if (kept != name) grid->SetItemText(RowOf(entry), kColName, kept);
  }
}

int CViewSpeedDial::FocusRequestedControl(int id, bool) {
  // The page shown stays; its first name or first dial string takes the focus.
  if (id != 0 && id != 101 && id != 102) return kKeepNoteLine;
  if (CGridCtrlEx* grid = GetGrid(kFirstGrid + CurrentTab())) grid->SelectCellAndFocus(1, id == 102 ? kColDial : kColName);
  return id == 102 ? 102 : 101;
}

BOOL CViewSpeedDial::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kImport) {
    Import();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kExport) {
    Export();
    return TRUE;
  }
  return CViewFormBase::OnCommand(wParam, lParam);
}

void CViewSpeedDial::Export() {
  std::string path;
  if (m_file.ChooseFile(ECsvDirection::Export, path)) ExportTo(path);
}

void CViewSpeedDial::Import() {
  std::string path;
  if (m_file.ChooseFile(ECsvDirection::Import, path)) ImportFrom(path);
}

// One line per entry, empty ones too: its number, its name and "Dial=" with its dial string, as
// the cells show them.
bool CViewSpeedDial::ExportTo(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  for (int entry = 0; entry < kEntries; ++entry) {
    const CGridCtrlEx* grid = GetGrid(GridOf(entry));
    if (!grid) return false;
    lines.push_back({grid->GetItemText(RowOf(entry), 0), grid->GetItemText(RowOf(entry), kColName),
                     kDialPrefix + grid->GetItemText(RowOf(entry), kColDial)});
  }
  return m_file.Export(path, lines);
}

// Each line names its entry in its first field (each entry once); the name is cut to 16 and
// cleaned of what the PBX cannot show, the dial string cleaned as the screen's check does. The
// entries go into the grids only: OK or Apply saves them, after the screen's check.
bool CViewSpeedDial::ImportFrom(const std::string& path) {
  std::array<bool, kEntries> taken{};
  return m_file.Import(path, [&](const SCsvLine& line, CCsvImport& in) {
    int entry = 0;
    if (!ParseDigits(line.Field(0), entry) || entry >= kEntries || taken[static_cast<std::size_t>(entry)]) {
      in.Refuse(line, kTextBadEntry);
      return;
    }
    CGridCtrlEx* grid = GetGrid(GridOf(entry));
    if (!grid) return;
    taken[static_cast<std::size_t>(entry)] = true;
    const int row = RowOf(entry);
    auto report = [&](int field, UINT text) { in.Report(line, field, FormatText(AppText(text), line.number)); };
    in.PutCell(*grid, row, kColName, line.Field(1), line, 2, {.cut = kTextNameCut, .removed = kTextNameRemoved});
    grid->SetItemText(row, kColName, TrimRight(grid->GetItemText(row, kColName)));

    std::string dial = line.Field(2);
    if (HasDialPrefix(dial)) dial.erase(0, kDialPrefixLength);
    const int flags = NormalizeDialString(dial, kDialBytes);
    if (flags & kDialTooLong) report(3, kTextDialCut);
    if (flags & kDialCharsRemoved) report(3, kTextDialRemoved);
    if (flags & kDialBadFirst) report(3, kTextDialFirst);
    if (flags & kDialBracketOpen) report(3, kTextDialOpen);
    if (flags & (kDialBadFirst | kDialBracketOpen)) dial.clear();
    grid->SetItemText(row, kColDial, dial);
  });
}
