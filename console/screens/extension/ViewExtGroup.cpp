#include "console/screens/extension/ViewExtGroup.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ItemPatch.h"
#include "console/shell/JackLabels.h"

IMPLEMENT_DYNCREATE(CViewExtGroup, CViewFormBase)

namespace {

constexpr int kGroups = 8;
constexpr int kModelNoPickup = 1;
// A nonzero hunting kind shows the second kind (and is written so).
constexpr SChoice kKinds[] = {{0, 11063}, {1, 11064}};

constexpr DWORD kItems[] = {CViewExtGroup::kItemGroups, kItemExtNumbers, kItemExtNames, CViewExtGroup::kItemHunting,
                            CViewExtGroup::kItemHuntingKind, CViewExtGroup::kItemPickup};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
constexpr DWORD kShared[] = {CViewExtGroup::kItemGroups};
constexpr SCellMerge kGroupMerges[] = {{0, 0, 1, 0}, {0, 1, 0, 2}, {0, 3, 1, 3}};
constexpr SCellMerge kGroupMergesNoPickup[] = {{0, 0, 1, 0}, {0, 1, 0, 2}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, CViewExtGroup::kJackGrid, CViewExtGroup::kGroupGrid};
constexpr SCaption kCaptions[] = {{1157, 11054}};
// The kind cell is a list while its group's hunting is on, a grey plain cell otherwise.
constexpr SCellSwitch kSwitches[] = {{CViewExtGroup::kGroupGrid, 1, 2}};

constexpr int kJackGrid = CViewExtGroup::kJackGrid;
constexpr int kGroupGrid = CViewExtGroup::kGroupGrid;
constexpr SGridColumn kJackColumns[] = {{.header = 11055, .width = 63, .kind = EGridCell::Fixed},
                                        {.header = 11056, .width = 165, .kind = EGridCell::Fixed},
                                        {.header = 11057, .width = 90}};  // a list of the group numbers, made when filled
// The groups' grid has a note per column: 110 hunting, 111 kind, 112 pickup (the last column,
// which the model without pickup lacks).
constexpr SGridColumn kGroupColumns[] = {{.header = 11057, .width = 55, .kind = EGridCell::Fixed, .noteKey = kNoNote},
                                         {.header = 11059, .width = 110, .kind = EGridCell::Check, .noteKey = 110},
                                         {.width = 75, .kind = EGridCell::Combo, .noteKey = 111},
                                         {.header = 11062, .width = 88, .kind = EGridCell::Check, .noteKey = 112}};
constexpr SGridSpec kJackGridSpec = {.control = kJackGrid, .rect = {10, 70, 334, 245}, .rows = 9, .fixedRows = 1,
                                     .fixedColumns = 2, .rowHeight = 19, .columns = kJackColumns, .rowLabelBase = 0,
                                     .copyMode = TRUE, .tableId = CViewExtGroup::kScreenId, .noteKey = 100};
constexpr SGridSpec GroupGrid(bool pickup) {
  return {.control = kGroupGrid, .rect = {20, 274, pickup ? 354 : 266, 466}, .rows = 10, .fixedRows = 2,
          .fixedColumns = 1, .rowHeight = 19, .columns = std::span(kGroupColumns).first(pickup ? 4 : 3),
          .rowLabelBase = 0, .merges = pickup ? std::span<const SCellMerge>(kGroupMerges) : std::span<const SCellMerge>(kGroupMergesNoPickup),
          .copyMode = TRUE, .tableId = CViewExtGroup::kScreenId};
}
constexpr SGridSpec kGridsWithPickup[] = {kJackGridSpec, GroupGrid(true)};
constexpr SGridSpec kGridsWithoutPickup[] = {kJackGridSpec, GroupGrid(false)};

constexpr SScreenField KindField() {
  SScreenField f = InGrid(WithOptions(ChoiceField(CViewExtGroup::kItemHuntingKind, 0, kKinds), kFieldWriteShown), kGroupGrid, 2, 2, kGroups, 4);
  f.fallback = 1;
  return f;
}
// The group of each jack is shown as its number; a hunting or pickup value other than 1 is off;
// the pickup field last (the model without pickup has none).
constexpr SScreenField kFields[] = {
    InGrid(NumberField(CViewExtGroup::kItemGroups, 0), kJackGrid, 2, 1, kJacks, 4),
    InGrid(FlagField(CViewExtGroup::kItemHunting, 0, 0, kFieldOnlyOne), kGroupGrid, 1, 2, kGroups, 4),
    KindField(),
    InGrid(FlagField(CViewExtGroup::kItemPickup, 0, 0, kFieldOnlyOne), kGroupGrid, 3, 2, kGroups, 4),
};
constexpr SFocusTarget kTargets[] = {{.id = 100, .control = kJackGrid, .row = 1, .column = 2},
                                     {.id = 110, .control = kGroupGrid, .row = 2, .column = 1},
                                     {.id = 111, .control = kGroupGrid, .row = 2, .column = 2},
                                     {.id = 112, .control = kGroupGrid, .row = 2, .column = 3}};
// The screen writes only the items it owns, never the numbers and names it shows.
constexpr DWORD kSaveItems[] = {CViewExtGroup::kItemGroups, CViewExtGroup::kItemHunting, CViewExtGroup::kItemHuntingKind,
                                CViewExtGroup::kItemPickup};

constexpr SScreenSpec Spec(bool pickup) {
  return {.screenId = CViewExtGroup::kScreenId,
          .moduleCode = 0x8C,
          .templateId = 211,
          .designSize = {482, 506},
          .items = kItems,
          .saveItems = kSaveItems,
          .labelItems = kLabelItems,
          .sharedItems = kShared,
          .fields = std::span(kFields).first(pickup ? 4 : 3),
          .grids = pickup ? std::span<const SGridSpec>(kGridsWithPickup) : std::span<const SGridSpec>(kGridsWithoutPickup),
          .captions = kCaptions,
          .tabOrder = kTabOrder,
          .focusTargets = std::span(kTargets).first(pickup ? 4 : 3),
          .siteLoad = 0x02,
          .siteSave = 0x03,
          .siteReload = 0x04,
          .invalidInputMessage = 0x01,
          .cellSwitches = kSwitches};
}
constexpr SScreenSpec kSpecWithPickup = Spec(true);
constexpr SScreenSpec kSpecWithoutPickup = Spec(false);

}  // namespace

CViewExtGroup::CViewExtGroup() : CViewFormBase(211), m_model(AppModel()) {}

const SScreenSpec* CViewExtGroup::GetScreenSpec() const {
  return m_model == kModelNoPickup ? &kSpecWithoutPickup : &kSpecWithPickup;
}

void CViewExtGroup::OnInitialUpdate() {
  CViewFormBase::OnInitialUpdate();
  // The group box frames the groups' grid, whose place is in layout lengths.
  CWnd* box = GetDlgItem(1157);
  CGridCtrlEx* groups = GetGrid(kGroupGrid);
  if (!box || !groups) return;
  RECT g;
  groups->GetWindowRect(&g);
  ScreenToClient(&g);
  const RECT margin = DialogToPixels(RECT{0, 0, 7, 12});
  box->MoveWindow(g.left - margin.right, g.top - margin.bottom, (g.right - g.left) + 2 * margin.right,
                  (g.bottom - g.top) + margin.bottom + margin.right);
}

int CViewExtGroup::FocusRequestedControl(int fieldId, bool atLoad) {
  const auto& targets = GetScreenSpec()->focusTargets;
  const bool own = std::any_of(targets.begin(), targets.end(), [&](const SFocusTarget& t) { return t.id == fieldId; });
  if (own || fieldId == 0) {
    FocusControl(fieldId);
    return RequestedNote(fieldId, atLoad);
  }
  // The pickup column of a model without it: the focus stays, the note line empties.
  if (fieldId == 112) return 0;
  FocusControl(kJackGrid);
  return 100;
}

void CViewExtGroup::OnFilled() {
  CGridCtrlEx* jacks = GetGrid(kJackGrid);
  CGridCtrlEx* groups = GetGrid(kGroupGrid);
  if (!jacks || !groups) return;
  CClsScreenHost* host = CClsScreenHost::Get();
  const int header = host ? host->GetWindowManager().Scale(17) : 17;
  jacks->SetRowHeight(0, header);
  groups->SetRowHeight(0, header);
  groups->SetRowHeight(1, header);
  groups->SetItemText(1, 1, AppText(11060));
  groups->SetItemText(1, 2, AppText(11061));
  // Headers (a merged one over the two hunting columns) and the row numbers stand centred.
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  for (CGridCtrlEx* grid : {jacks, groups}) {
    for (int r = 0; r < grid->GetRowCount(); ++r) {
      for (int c = 0; c < grid->GetColumnCount(); ++c) {
        if (r < grid->GetFixedRowCount() || c == 0) grid->SetItemFormat(r, c, kCentred);
      }
    }
  }
  // The group of a jack is its number, chosen from the group list.
  std::vector<std::string> names;
  for (int g = 1; g <= kGroups; ++g) names.push_back(AppFormat(10241, g));
  for (int j = 1; j <= kJacks; ++j) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d", j);
    jacks->SetItemText(j, 0, label);
    jacks->SetItemText(j, 1, JackLabel(11058, 10243, ItemBuffer(), j));
    if (!dynamic_cast<CGridCellCombo*>(jacks->GetCell(j, 2))) {
      const std::string shown = jacks->GetItemText(j, 2);
      jacks->SetCellType<CGridCellCombo>(j, 2);
      if (auto* combo = dynamic_cast<CGridCellCombo*>(jacks->GetCell(j, 2))) combo->SetStyle(CBS_DROPDOWNLIST);
      jacks->SetItemText(j, 2, shown);
    }
    if (auto* combo = dynamic_cast<CGridCellCombo*>(jacks->GetCell(j, 2))) combo->SetOptions(names);
  }
  for (int g = 1; g <= kGroups; ++g) groups->SetItemText(g + 1, 0, std::to_string(g));
  jacks->Refresh();
  groups->Refresh();
}

void CViewExtGroup::OnScreenBuilt() {
  // The kind cell is a list or a grey plain cell by its row's hunting: a pasted row brings its
  // kind as text whatever the cell is, and the cell is shaped again from the row.
  if (CGridCtrlEx* groups = GetGrid(kGroupGrid)) groups->SetDependentColumn(2, TRUE);
}

void CViewExtGroup::OnCollecting() {
  // A kind text that is no kind (of the names the cells show: field 2) counts as the first kind;
  // the other groups are collected all the same.
  CGridCtrlEx* groups = GetGrid(kGroupGrid);
  const CClsNameNumberMap* kinds = Binder().ChoiceMap(2);
  int kind = 0;
  for (int g = 1; g <= kGroups && groups && kinds; ++g) {
    if (!kinds->LookupByName(groups->GetItemText(g + 1, 2), kind)) ItemBuffer().SetNum(kItemHuntingKind, 4 * (g - 1), 0);
  }
}

void CViewExtGroup::OnItemChange(const SItemChange& change) {
  if (change.itemId != 0x10000082 && change.itemId != 0x10000083) return;
  const std::vector<SItemPatchEntry> patches = DecodeItemPatchRecord(change.bytes);
  if (patches.empty()) return;
  CollectControls();  // the user's edits stay
  for (const SItemPatchEntry& p : patches) {
    const bool groups = p.itemId == kItemGroups;
    if (!groups && p.itemId != kItemHunting && p.itemId != kItemHuntingKind) continue;
    const auto& values = groups ? p.first : p.second;
    for (int i = 0; i < 8; ++i) {
      if (values[static_cast<std::size_t>(i)] != -1)
        SetLoadedNum(p.itemId, 4 * i, static_cast<DWORD>(values[static_cast<std::size_t>(i)]));
    }
  }
  FillControls();
}
