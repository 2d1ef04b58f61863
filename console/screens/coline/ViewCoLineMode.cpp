/*
 * Shows and edits a kind and a destination per line and mode, where the choice of destinations
 * depends on the kind beside it. The kind columns are ordinary screen fields, built in the
 * constructor because the kinds on offer depend on the model and PBX type. The destination columns
 * have no field: OnFilled turns stored numbers into names, and OnCollected finds the names again
 * and stores their positions. OnCollecting must run before the buffer is updated, since
 * OnCollected compares against the copy it takes. Edits and pastes pass through OnGridNotify,
 * which reshapes the destination cells to suit their kinds.
 */
#include "console/screens/coline/ViewCoLineMode.h"

#include <algorithm>

#include "console/core/AppTexts.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ScreenProtocol.h"

IMPLEMENT_DYNCREATE(CViewCoLineMode, CViewFormBase)

namespace {

using namespace coline;
using V = CViewCoLineMode;

// The model whose list of kinds leaves out kind 4.
constexpr int kModelNoKind4 = 1;
// The PBX type that has no kind 6; DestinationNames also gives no names for that kind there.
constexpr int kPbxNoKind6 = 2;
constexpr UINT kTextNotApplicable = 10256;
constexpr int kDisaDestinations = 8;
constexpr int kNumberedDestinations = 24;
// Both extension texts begin with the slot number, so two extensions of the same name still give
// different entries. OnCollected relies on this, as it finds the destination by its text.
constexpr UINT kDestNamed = 11080;    // "%d: %s (%d)": slot, name, number
constexpr UINT kDestUnnamed = 11081;  // "%d: %d": slot, number
constexpr UINT kDestNumbered = 11082;
constexpr UINT kDestDisa = 11083;

constexpr UINT kHeaderFormat = 0x35;  // centred on one line, vertically centred, no prefix
constexpr SGridColumn kColumns[] = {
    {.header = 11067, .width = 35, .kind = EGridCell::Fixed, .noteKey = kNoNote},
    {.header = 11068, .width = 100, .kind = EGridCell::Combo, .code = 1, .noteKey = 101},
    {.width = 140, .code = 2, .noteKey = 101},
    {.width = 100, .kind = EGridCell::Combo, .code = 1, .noteKey = 103},
    {.width = 140, .code = 2, .noteKey = 103},
    {.width = 100, .kind = EGridCell::Combo, .code = 1, .noteKey = 105},
    {.width = 140, .code = 2, .noteKey = 105},
};
// The three fixed rows hold a title over all modes, a title per mode, and the kind and destination
// headings. The line number heading takes the full height of column 0.
constexpr SCellMerge kMerges[] = {{0, 0, 2, 0}, {0, 1, 0, 6}, {1, 1, 1, 2}, {1, 3, 1, 4}, {1, 5, 1, 6}};
constexpr SHeaderCell kHeaderCells[] = {{1, 1, 11069}, {1, 3, 11070}, {1, 5, 11071}, {2, 1, 11072}, {2, 2, 11073},
                                        {2, 3, 11072}, {2, 4, 11073}, {2, 5, 11072}, {2, 6, 11073}};
// Left column of each kind and destination pair, the same columns that KindColumn gives for modes
// 0 to 2.
constexpr int kPairs[] = {1, 3, 5};
constexpr SGridSpec kGrids[] = {{.control = V::kGrid,
                                 .rect = {10, 65, 771, 179},
                                 .rows = V::kFirstRow + kLines,
                                 .fixedRows = V::kFirstRow,
                                 .fixedColumns = 1,
                                 .rowHeight = 19,
                                 .columns = kColumns,
                                 .rowLabelFormat = 0x25,
                                 .merges = kMerges,
                                 .copyMode = TRUE,
                                 .columnPairs = kPairs,
                                 .widthsIndex = 1,
                                 .headerHeight = 17,
                                 .headerCells = kHeaderCells,
                                 .showAllRows = TRUE,
                                 .headerFormat = kHeaderFormat}};

constexpr DWORD kItems[] = {kItemModeA, kItemModeB, kItemModeC, kItemExtNumbers, kItemExtNames};
constexpr DWORD kSaveItems[] = {kItemModeA, kItemModeB, kItemModeC};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kGrid};

// Has no fields of its own: the constructor works on a copy in m_spec and adds them there.
constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x80,
    .templateId = 141,
    .designSize = {785, 197},
    .items = kItems,
    .saveItems = kSaveItems,
    .labelItems = kLabelItems,
    .grids = kGrids,
    .tabOrder = kTabOrder,
    .siteLoad = 0x02,
    .siteSave = 0x03,
    .siteReload = 0x04,
    .invalidInputMessage = 0x01,
};

}  // namespace

// Modes 0 and 1 are tested, and any other value gives the item of the third mode, so callers must
// keep within 0 to 2.
DWORD CViewCoLineMode::ModeItem(int mode) { return mode == 0 ? kItemModeA : mode == 1 ? kItemModeB : kItemModeC; }

// The list of kinds must be complete before the fields are made from it, and the fields before
// they are put into m_spec.
CViewCoLineMode::CViewCoLineMode() : CViewFormBase(141), m_spec(kSpec) {
  m_kinds = {{0, 11074}, {1, 11075}, {2, 11076}};
  if (AppModel() != kModelNoKind4) m_kinds.push_back({4, 11077});
  m_kinds.push_back({5, 11079});
  if (AppPbxType() != kPbxNoKind6) m_kinds.push_back({6, 11078});
  // A stored kind the list does not offer shows no name and is kept, with its destination.
  for (int mode = 0; mode < kModes; ++mode)
    m_fields.push_back(InGrid(ChoiceField(ModeItem(mode), 0, m_kinds), kGrid, KindColumn(mode), kFirstRow, kLines, kRecordBytes));
  m_spec.fields = m_fields;
}

void CViewCoLineMode::OnScreenBuilt() {
  // A pasted destination takes the kind its row has then.
  if (CGridCtrlEx* grid = GetGrid(kGrid))
    for (int mode = 0; mode < kModes; ++mode) grid->SetDependentColumn(KindColumn(mode) + 1, TRUE);
}

// The position in the returned list is the stored value less one, so the order of the entries is
// part of the data format. Kinds 0, 4 and 5 give an empty list, as does -1 from ShownKind.
std::vector<std::string> CViewCoLineMode::DestinationNames(int kind) const {
  std::vector<std::string> names;
  if (kind == kKindExtension) {
    for (int slot = 1; slot <= kJacks; ++slot) names.push_back(JackEntryLabel(kDestNamed, kDestUnnamed, ItemBuffer(), slot));
  } else if (kind == kKindDisa) {
    for (int n = 1; n <= kDisaDestinations; ++n) names.push_back(AppFormat(kDestDisa, n));
  } else if (kind == kKindNumbered && AppPbxType() != kPbxNoKind6) {
    for (int n = 1; n <= kNumberedDestinations; ++n) names.push_back(AppFormat(kDestNumbered, n));
  }
  return names;
}

// Works back from the cell's text to the number of the kind, because the grid holds only the text.
// An empty cell or a missing grid gives -1.
int CViewCoLineMode::ShownKind(int row, int mode) const {
  const CGridCtrlEx* grid = GetGrid(kGrid);
  const std::string text = grid ? grid->GetItemText(row, KindColumn(mode)) : std::string();
  for (const SChoice& k : m_kinds)
    if (!text.empty() && AppText(k.text) == text) return k.number;
  return -1;
}

void CViewCoLineMode::ShowDestination(int row, int mode, int kind, const std::string& name) {
  CGridCtrlEx* grid = GetGrid(kGrid);
  if (!grid) return;
  const int col = KindColumn(mode) + 1;
  const std::vector<std::string> names = DestinationNames(kind);
  if (!names.empty()) {
    // The cell is replaced only when its type is wrong, and is fetched again below because the
    // earlier pointer may no longer be the cell in the grid.
    if (!dynamic_cast<CGridCellCombo*>(grid->GetCell(row, col))) grid->SetCellType<CGridCellCombo>(row, col);
    if (auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(row, col))) {
      cell->SetStyle(CBS_DROPDOWNLIST);
      cell->SetOptions(names);
    }
    // Clears the read-only state left behind if the row last had a kind without destinations.
    grid->SetItemState(row, col, 0);
    const bool listed = std::find(names.begin(), names.end(), name) != names.end();
    grid->SetItemText(row, col, listed ? name : names.front());
  } else {
    if (dynamic_cast<CGridCellCombo*>(grid->GetCell(row, col))) grid->SetCellType<CGridCell>(row, col);
    grid->SetItemText(row, col, AppText(kTextNotApplicable));
    grid->SetItemState(row, col, GVIS_READONLY);
  }
}

void CViewCoLineMode::OnFilled() {
  for (int mode = 0; mode < kModes; ++mode) {
    for (int line = 0; line < kLines; ++line) {
      const int offset = line * kRecordBytes;
      const int kind = static_cast<int>(ItemBuffer().GetNum(ModeItem(mode), offset));
      const int value = static_cast<int>(ItemBuffer().GetNum(ModeItem(mode), offset + 4));
      const std::vector<std::string> names = DestinationNames(kind);
      ShowDestination(kFirstRow + line, mode, kind,
                      value >= 1 && value <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(value - 1)] : std::string());
    }
  }
  if (CGridCtrlEx* grid = GetGrid(kGrid)) grid->Refresh();
}

// Keeps the kinds and destinations as they were stored, since OnCollected has to tell a changed
// kind from an unchanged one.
void CViewCoLineMode::OnCollecting() { m_beforeCollect = ItemBuffer(); }

void CViewCoLineMode::OnCollected() {
  const CGridCtrlEx* grid = GetGrid(kGrid);
  if (!grid) return;
  for (int mode = 0; mode < kModes; ++mode) {
    for (int line = 0; line < kLines; ++line) {
      const int row = kFirstRow + line;
      const int kind = ShownKind(row, mode);
      if (kind < 0) continue;  // a kind not offered: kept as stored, with its destination
      const std::vector<std::string> names = DestinationNames(kind);
      const auto at = std::find(names.begin(), names.end(), grid->GetItemText(row, KindColumn(mode) + 1));
      // Turns the list position into the stored number, counted from 1; 0 stands for no
      // destination.
      const int value = at == names.end() ? 0 : static_cast<int>(at - names.begin()) + 1;
      // A stored destination the kind does not offer (it shows the first one, or none) is kept
      // while the kind and what it shows stay.
      const int offset = line * kRecordBytes;
      const int storedKind = static_cast<int>(m_beforeCollect.GetNum(ModeItem(mode), offset));
      const int stored = static_cast<int>(m_beforeCollect.GetNum(ModeItem(mode), offset + 4));
      const bool offered = stored >= 1 && stored <= static_cast<int>(names.size());
      // Example: kind 2 offers 8 destinations, so a stored 9 is shown as the first one. If the row
      // is left alone, value is 1 and the 9 stays; if the second entry is picked, 2 is written.
      // When the kind changes, the new destination is always written, which is 0 for a kind
      // without any.
      if (kind == storedKind && !offered && value == (names.empty() ? 0 : 1)) continue;
      ItemBuffer().SetNum(ModeItem(mode), offset + 4, static_cast<DWORD>(value));
    }
  }
}

void CViewCoLineMode::OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) {
  if (grid.GetDlgCtrlID() != kGrid) return;
  // Kinds are in the odd columns, and col / 2 gives the mode: 1, 3 and 5 become 0, 1 and 2. Edits
  // in the even destination columns need no reshaping.
  if (code == GVN_ENDLABELEDIT && col >= 1 && col % 2 == 1 && row >= kFirstRow) {
    // A new kind starts at its first destination.
    ShowDestination(row, col / 2, ShownKind(row, col / 2), std::string());
    grid.RedrawWindow();
  } else if (code == GVN_ROWPASTED) {
    // A pasted destination stays where the pasted kind offers it.
    for (int r = kFirstRow; r < kFirstRow + kLines; ++r)
      for (int mode = 0; mode < kModes; ++mode) ShowDestination(r, mode, ShownKind(r, mode), grid.GetItemText(r, KindColumn(mode) + 1));
  }
}

// Compares the kinds before and after the save. Going from kind 1 to 2 or from 2 to 0 counts; a
// new destination within kind 2 does not.
void CViewCoLineMode::OnSaved(const CItemBuffer& previous) {
  // Any line that went to or from the DISA kind is announced (the DISA screens list them).
  bool changed = false;
  // Both loops stop at the first change found, as one is enough for the announcement.
  for (int mode = 0; mode < kModes && !changed; ++mode)
    for (int line = 0; line < kLines && !changed; ++line) {
      const int offset = line * kRecordBytes;
      changed = (previous.GetNum(ModeItem(mode), offset) == kKindDisa) != (ItemBuffer().GetNum(ModeItem(mode), offset) == kKindDisa);
    }
  // A single broadcast under kItemModeA stands for a change in any of the three modes.
  if (changed)
    if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetScreenManager().BroadcastItemChanged(kItemModeA, 0);
}

int CViewCoLineMode::FocusRequestedControl(int id, bool) {
  const int mode = id == 103 || id == 104 ? 1 : id == 105 || id == 106 ? 2 : 0;
  if (CGridCtrlEx* grid = GetGrid(kGrid)) grid->SelectCellAndFocus(kFirstRow, KindColumn(mode));
  return 101 + 2 * mode;
}

std::string CViewCoLineMode::NoteText(int noteKey) {
  // A destination's key shows the note of its mode's kind.
  return CViewFormBase::NoteText(noteKey == 102 || noteKey == 104 || noteKey == 106 ? noteKey - 1 : noteKey);
}
