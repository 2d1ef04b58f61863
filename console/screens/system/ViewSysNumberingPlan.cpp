// The numbering plan screen.
#include "console/screens/system/ViewSysNumberingPlan.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/ui/Controls.h"

// Shows and edits the plan, the jacks' numbers and names, the second plan and the operator
// assignment, with tables of grids, fields and gaps picked by model. The constructor reads the
// plan records, and AcceptLoadedItems turns the load down when that read failed. OnFilled builds
// one list of offered numbers per shown jack in m_offered and notes the number each cell shows in
// m_shownNumber. OnPlanChange and OnGridNotify must change those two together and then call
// SetNumberLists. On a save, OnCollected completes the buffer and OnSaved tells other screens
// about changed names.
IMPLEMENT_DYNCREATE(CViewSysNumberingPlan, CViewFormBase)

BEGIN_MESSAGE_MAP(CViewSysNumberingPlan, CViewFormBase)
  ON_CBN_SELCHANGE(1063, &CViewSysNumberingPlan::OnPlanChange)
  ON_CBN_SELCHANGE(1078, &CViewSysNumberingPlan::OnOperatorChange)
END_MESSAGE_MAP()

namespace {

using View = CViewSysNumberingPlan;

constexpr int kGridJacks = 100;
constexpr int kGridSecond = 101;
constexpr int kPlanCombo = 1063;
constexpr int kOperatorCombo = 1078;
// Program list keys: the plan and the jacks' numbers, names, second names; the second plan.
constexpr int kKeyNumbers = 102;
constexpr int kKeyNames = 103;
constexpr int kKeySecondNames = 104;
constexpr int kKeySecondPlan = 105;
constexpr int kNumberColumn = 1;
constexpr COLORREF kGreyText = 0x808080;

constexpr DWORD kItems[] = {View::kItemNumbers, View::kItemNames, View::kItemSecondNames, View::kItemOperator,
                            View::kItemSecondPlan};
constexpr DWORD kShared[] = {View::kItemNumbers, View::kItemOperator};

// The second-name column stands last so that JackGrid can drop it by taking only the first three
// entries.
constexpr SGridColumn kJackColumns[] = {
    {.header = TextNo(10325), .width = 63, .kind = EGridCell::Fixed},
    {.header = TextNo(10326), .width = 80, .kind = EGridCell::Combo, .noteKey = kKeyNumbers},
    {.header = TextNo(10327), .width = 130, .maxLength = 10, .noteKey = kKeyNames},
    {.header = TextNo(10328), .width = 129, .maxLength = 10, .noteKey = kKeySecondNames},
};
constexpr SGridColumn kSecondColumns[] = {
    {.width = 60, .kind = EGridCell::Fixed},
    {.width = 130, .filter = 0x3AD, .maxLength = 10},
};
// One row more than the shown jacks leaves row 0 for the headers, so jack j sits in row j. The
// wide form is 129 units wider (419 against 290), which is exactly the width of the fourth column;
// change both together.
constexpr SGridSpec JackGrid(bool wide) {
  return {.control = kGridJacks,
          .rect = {10, 100, wide ? 419 : 290, 275},
          .rows = View::kShownJacks + 1,
          .fixedRows = 1,
          .fixedColumns = 1,
          .rowHeight = 19,
          .columns = std::span<const SGridColumn>(kJackColumns, wide ? 4 : 3),
          .rowLabelBase = 0,
          .noteKey = 102};
}
// This grid has no header row: entry 1 is row 0, unlike the jacks' grid, where row 0 holds the
// headers.
constexpr SGridSpec kSecondGrid = {.control = kGridSecond,
                                   .rect = {10, 310, 206, 507},
                                   .rows = View::kSecondPlanEntries,
                                   .fixedRows = 0,
                                   .fixedColumns = 1,
                                   .rowHeight = 19,
                                   .columns = kSecondColumns,
                                   .rowLabelBase = 50,
                                   .copyMode = TRUE,
                                   .tableId = 103,
                                   .keepColumnWidths = FALSE,
                                   .noteKey = 105};
constexpr SGridSpec kGridsNarrow[] = {JackGrid(false), kSecondGrid};
constexpr SGridSpec kGridsWide[] = {JackGrid(true), kSecondGrid};

constexpr SChoice kOperator[] = {{0, TextNo(10322)}, {1, TextNo(10321)}};
constexpr SChoice kOperatorModel13[] = {{0, TextNo(10324)}, {1, TextNo(10323)}};

// The numbers block starts with the plan in its first 4 bytes, then 4 bytes per jack: jack 3 is at
// 4 + 4 * 2 = 12. Names take 10 bytes per jack. A second-plan entry uses 10 bytes of a 12-byte
// stride. The second names come last, so the second plan keeps index 2 in the narrow and wide
// lists alike, and kRules depends on that index.
constexpr SScreenField kJackFields[] = {
    {.item = View::kItemNumbers, .offset = 4, .width = 4, .codec = EFieldCodec::Text, .control = kGridJacks,
     .column = 1, .firstRow = 1, .rows = View::kShownJacks, .stride = 4},
    {.item = View::kItemNames, .offset = 0, .width = 10, .codec = EFieldCodec::Text, .control = kGridJacks,
     .column = 2, .firstRow = 1, .rows = View::kShownJacks, .stride = 10},
    {.item = View::kItemSecondPlan, .offset = 0, .width = 10, .codec = EFieldCodec::DialString, .control = kGridSecond,
     .column = 1, .firstRow = 0, .rows = View::kSecondPlanEntries, .stride = 12},
    {.item = View::kItemSecondNames, .offset = 0, .width = 10, .codec = EFieldCodec::Text, .control = kGridJacks,
     .column = 3, .firstRow = 1, .rows = View::kShownJacks, .stride = 10},
};
// The stored values are 0 and 1 on every model; only the texts passed in differ.
constexpr SScreenField OperatorField(std::span<const SChoice> choices) {
  return {.item = View::kItemOperator, .codec = EFieldCodec::Choice, .control = 1078, .choices = choices};
}
// Fields: jack numbers, names, second plan, [second names], operator.
constexpr SScreenField kFieldsNarrow[] = {kJackFields[0], kJackFields[1], kJackFields[2], OperatorField(kOperator)};
constexpr SScreenField kFieldsNarrow13[] = {kJackFields[0], kJackFields[1], kJackFields[2],
                                            OperatorField(kOperatorModel13)};
constexpr SScreenField kFieldsWide[] = {kJackFields[0], kJackFields[1], kJackFields[2], kJackFields[3],
                                        OperatorField(kOperator)};
// A second-plan entry that cannot be cleaned (field 2 of every list) refuses the save: Apply 02
// and 03, Cancel-Yes 04 and 05, OK 06 and 07 (a bad first character, a bracket left open).
constexpr SFieldRule kRules[] = {{.rule = ERule::DialString, .field = 2, .text = 10250, .text2 = 10249, .onOk = 0x06,
                                  .onApply = 0x02, .onCancel = 0x04}};

// Jacks 9 to 24 and the reserved bytes of the second plan are not compared; nor are second names
// on the models without them.
constexpr SCompareGap kGapsNarrow[] = {
    {.item = View::kItemNumbers, .offset = 4 + 4 * View::kShownJacks, .width = 4 * (kPlanJacks - View::kShownJacks)},
    {.item = View::kItemNames, .offset = 10 * View::kShownJacks, .width = 10 * (kPlanJacks - View::kShownJacks)},
    {.item = View::kItemSecondNames, .offset = 0, .width = 10 * kPlanJacks},
    {.item = View::kItemSecondPlan, .offset = 10, .width = 2, .stride = 12, .count = View::kSecondPlanEntries},
};
// Here the second names of jacks 1 to 8 are on screen, so they must be compared: the gap starts at
// byte 80, after eight names of 10 bytes, instead of covering the whole item as in the narrow
// list.
constexpr SCompareGap kGapsWide[] = {
    kGapsNarrow[0], kGapsNarrow[1],
    {.item = View::kItemSecondNames, .offset = 10 * View::kShownJacks, .width = 10 * (kPlanJacks - View::kShownJacks)},
    kGapsNarrow[3],
};

constexpr SCaption kCaptions[] = {{1062, TextNo(10305)}, {1080, TextNo(10316)}, {1076, TextNo(10315)},
                                  {1064, TextNo(10317)}, {1071, TextNo(10307)}, {1079, TextNo(10311)}};
constexpr SNoteKey kNoteKeys[] = {{kPlanCombo, kKeyNumbers}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, kPlanCombo, kGridJacks, kGridSecond, 1078};
// Ids 102 to 105 name a grid column and lead to its first editable cell: row 1 under the jacks'
// headers, but row 0 in the second grid, which has none.
constexpr SFocusTarget kTargets[] = {
    {.id = 102, .control = kGridJacks, .row = 1, .column = 1}, {.id = 103, .control = kGridJacks, .row = 1, .column = 2},
    {.id = 104, .control = kGridJacks, .row = 1, .column = 3}, {.id = 105, .control = kGridSecond, .row = 0, .column = 1},
    {.id = kPlanCombo, .control = kPlanCombo},                 {.id = 1078, .control = 1078},
};
// Model 1 has one plan and no second plan: only the jacks' grid and the buttons.
constexpr DWORD kModel1 = 1u << 1;
// The rules match on a bit mask in which kModel1 is bit 1. The plan combo is among the hidden
// controls, which is why FocusRequestedControl needs its own fallback for this model.
constexpr SLayoutRule kLayout[] = {
    {.control = 1062, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1063, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1076, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1078, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1064, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1071, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1070, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1069, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1072, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1079, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1073, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1074, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1075, .rule = ELayoutRule::Hide, .models = kModel1}, {.control = 1080, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = kGridSecond, .rule = ELayoutRule::Hide, .models = kModel1},
};

// Places of the controls beside the grids, layout units; the note block stands right of the
// jacks' grid (further right by the second-name column where there is one).
struct SPlace {
  int control;
  RECT rect;
  bool inNote;
};
// Ten units right of the narrow jacks' grid, which ends at 290. With the second names
// PlaceControls adds 129, giving 429, again ten units past the grid's edge at 419.
constexpr int kNoteLeft = 300;
// Rectangles marked true are measured from the left edge of the note block, the others from the
// window. Control 1071 with left 12 therefore lands at 312, or at 441 beside the wide grid.
constexpr SPlace kPlaces[] = {
    {1062, {10, 72, 120, 90}, false},  {kPlanCombo, {125, 70, 275, 92}, false},
    {1080, {10, 290, 210, 308}, false}, {1076, {230, 290, 470, 308}, false},
    {1078, {230, 310, 380, 332}, false}, {1064, {0, 95, 240, 275}, true},
    {1071, {12, 117, 222, 133}, true},  {1070, {12, 135, 222, 149}, true},
    {1069, {12, 150, 222, 164}, true},  {1072, {12, 165, 222, 179}, true},
    {1079, {12, 199, 222, 215}, true},  {1073, {12, 217, 222, 231}, true},
    {1074, {12, 232, 222, 246}, true},  {1075, {12, 247, 222, 261}, true},
};

}  // namespace

// The model is fixed here for the life of the screen: every table that depends on it is chosen
// once, and the later methods look only at m_model and m_secondNames.
CViewSysNumberingPlan::CViewSysNumberingPlan() : CViewFormBase(142) {
  m_model = AppModel();
  m_secondNames = m_model == 2 || m_model == 23;
  // The spec refers to the tables above rather than owning them; they have static storage and so
  // outlast the screen. The span casts give both branches of each choice one type, as arrays of
  // different lengths have none in common.
  m_spec = SScreenSpec{
      .screenId = 103,
      .moduleCode = 0x99,
      .templateId = 142,
      .designSize = {m_secondNames ? 678 : 558, 522},
      .items = kItems,
      .sharedItems = kShared,
      .fields = m_secondNames ? std::span<const SScreenField>(kFieldsWide)
                              : m_model == 13 ? std::span<const SScreenField>(kFieldsNarrow13)
                                              : std::span<const SScreenField>(kFieldsNarrow),
      .grids = m_secondNames ? std::span<const SGridSpec>(kGridsWide) : std::span<const SGridSpec>(kGridsNarrow),
      .captions = kCaptions,
      .tabOrder = kTabOrder,
      .focusTargets = kTargets,
      .noteKeys = kNoteKeys,
      .layout = kLayout,
      .compareGaps = m_secondNames ? std::span<const SCompareGap>(kGapsWide) : std::span<const SCompareGap>(kGapsNarrow),
      .siteLoad = 0x09,
      .siteSave = 0x10,
      .siteReload = 0x09,
      .invalidInputMessage = 0x08,
      .ignoreItemChanges = TRUE,
      .rules = kRules,
  };
  // The plans' ranges, from the install folder's file of that fixed name only.
  const std::string path = DefaultPlanPath();
  // An empty path is recorded as -1, not 0, so that AcceptLoadedItems refuses the screen. The
  // records then keep their zero values and must not be used as ranges.
  m_planFileResult = path.empty() ? -1 : ReadDefaultPlans(path, m_model, m_records);
}

void CViewSysNumberingPlan::OnScreenBuilt() {
  PlaceControls();
  // The jacks' header row is lower than the rows under it.
  CClsScreenHost* host = CClsScreenHost::Get();
  if (CGridCtrlEx* grid = GetGrid(kGridJacks); grid && host) grid->SetRowHeight(0, host->GetWindowManager().Scale(17));
}

// The entries go in plan order, so index i means plan i + 1. The list is emptied first, or a
// second fill would append the three texts again. Emptying also drops the selection, so ShowPlan
// has to run afterwards.
void CViewSysNumberingPlan::FillPlanCombo() {
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPlanCombo))) {
    combo->ResetContent();
    for (UINT t : {10318u, 10319u, 10320u}) combo->AddString(AppText(t).c_str());
  }
}

void CViewSysNumberingPlan::PlaceControls() {
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!host) return;
  CClsWindowManager& wm = host->GetWindowManager();
  // The shift is worked out in scaled pixels, because it is added to rectangles that ScaleRect has
  // already converted.
  const int noteLeft = wm.Scale(kNoteLeft) + (m_secondNames ? wm.Scale(kJackColumns[3].width) : 0);
  for (const SPlace& p : kPlaces) {
    CWnd* control = GetDlgItem(p.control);
    // A control missing from the template is skipped, and the rest are still placed.
    if (!control) continue;
    RECT r = wm.ScaleRect(p.rect);
    if (p.inNote) {
      r.left += noteLeft;
      r.right += noteLeft;
    }
    control->MoveWindow(r);
  }
}

// Only a result of 0 from reading the plans lets the load go on; without records there would be no
// ranges to offer numbers from.
bool CViewSysNumberingPlan::AcceptLoadedItems() {
  if (m_planFileResult == 0) return true;
  // The open result in the code (00 when no install folder is set).
  char code[16];
  // For example, result 2 gives "01029901" and a negative result "01009901". The mask keeps the
  // middle part at two hex digits, so the code is always eight characters and fits the buffer.
  std::snprintf(code, sizeof code, "01%02x9901", m_planFileResult < 0 ? 0 : m_planFileResult & 0xFF);
  ShowMessage(CDlgMessageDialog::kIconStop, 0, 0, AppText(10227), code);
  return false;
}

// Reads the plan from the item buffer, not from the combo. The value is raw and may lie outside 1
// to 3, so callers pass it through ShownPlan for the list or through Record, which clamps it, for
// the ranges.
int CViewSysNumberingPlan::SelectedPlan() const {
  return static_cast<int>(ItemBuffer().GetNum(kItemNumbers, 0));
}

// A stored plan that is none of the three shows plan 1 (and is kept until one is chosen).
int CViewSysNumberingPlan::ShownPlan(int plan) { return plan >= 1 && plan <= 3 ? plan : 1; }

// Takes the raw plan number. Setting the selection from code sends no CBN_SELCHANGE, so this does
// not start OnPlanChange and its question.
void CViewSysNumberingPlan::ShowPlan(int plan) {
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPlanCombo))) combo->SetCurSel(ShownPlan(plan) - 1);
  CGridCtrlEx* second = GetGrid(kGridSecond);
  // The second plan can be edited only under plans 2 and 3. The test uses the plan passed in, not
  // the one shown in its place.
  const bool enabled = plan == 2 || plan == 3;
  if (second) {
    second->EnableWindow(enabled);
    for (int r = 0; r < second->GetRowCount(); ++r) {
      // CLR_DEFAULT takes the grey off again when the user moves away from plan 1.
      for (int c = 0; c < second->GetColumnCount(); ++c) second->SetItemFgColour(r, c, plan == 1 ? kGreyText : CLR_DEFAULT);
    }
    second->Refresh();
  }
  if (CWnd* label = GetDlgItem(1080)) label->EnableWindow(enabled);
}

// Hands the lists in m_offered to the number cells, jack j taking index j - 1. It has to follow
// every change of m_offered, or the cells go on offering the earlier numbers.
void CViewSysNumberingPlan::SetNumberLists() {
  CGridCtrlEx* grid = GetGrid(kGridJacks);
  if (!grid) return;
  for (int j = 1; j <= kShownJacks; ++j) {
    if (auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(j, kNumberColumn))) {
      cell->SetOptions(m_offered[static_cast<std::size_t>(j - 1)]);
    }
  }
}

void CViewSysNumberingPlan::OnFilled() {
  CClsTextTable* texts = AppTexts();
  CGridCtrlEx* grid = GetGrid(kGridJacks);
  if (!texts || !grid) return;
  for (int j = 1; j <= kShownJacks; ++j) {
    grid->SetItemText(j, 0, texts->FormatText(10240, j));
    // The jack number is kept as data of the label cell; OnGridNotify reads it back to learn which
    // jack was edited.
    grid->SetItemData(j, 0, static_cast<LPARAM>(j));
  }
  // The controls are listed in plan order, which is not their numeric order: plan 1 uses 1070 and
  // plan 2 uses 1069.
  const int ranges[] = {1070, 1069, 1072};
  const int defaults[] = {1073, 1074, 1075};
  for (int p = 0; p < 3; ++p) {
    const SPlanRecord& r = m_records[static_cast<std::size_t>(p)];
    // The texts run in step with the plans, so plan 2 (p = 1) takes 10309 for its range and 10313
    // for its defaults.
    if (CWnd* w = GetDlgItem(ranges[p])) w->SetWindowText(texts->FormatText(static_cast<UINT>(10308 + p), r.lowest, r.highest));
    if (CWnd* w = GetDlgItem(defaults[p]))
      w->SetWindowText(texts->FormatText(static_cast<UINT>(10312 + p), r.firstDefault, r.lastDefault));
  }
  const int plan = SelectedPlan();
  FillPlanCombo();
  ShowPlan(plan);
  // A stored assignment that is neither entry shows as the first; it is kept until one is chosen.
  m_operatorPicked = false;
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kOperatorCombo)); combo && combo->GetCurSel() < 0)
    combo->SetCurSel(0);
  // All eight numbers are gathered before any list is built, because OfferedOnLoad needs the whole
  // set as well as the jack's own number.
  std::vector<std::string> jacks;
  for (int j = 0; j < kShownJacks; ++j) jacks.push_back(ItemBuffer().GetText(kItemNumbers, 4 + 4 * j, 4));
  for (int j = 0; j < kShownJacks; ++j) {
    m_offered[static_cast<std::size_t>(j)] = OfferedOnLoad(jacks[static_cast<std::size_t>(j)], jacks, Record(plan));
    m_shownNumber[static_cast<std::size_t>(j)] = jacks[static_cast<std::size_t>(j)];
  }
  SetNumberLists();
}

// Returns the note key that belongs to the place focused, or 0 when nothing was. The plan combo
// answers with 102, the key it shares with the number column in kNoteKeys.
int CViewSysNumberingPlan::FocusRequestedControl(int id, bool) {
  auto planCombo = [this] {
    if (CWnd* combo = GetDlgItem(kPlanCombo)) combo->SetFocus();
    return kKeyNumbers;
  };
  switch (id) {
    case kKeyNumbers:
    case kKeyNames:
      FocusControl(id);
      return id;
    case kKeySecondNames:
      if (!m_secondNames) return 0;  // no such column: only the note line is emptied
      FocusControl(id);
      return id;
    case kKeySecondPlan:
      // Under plan 1 the second grid is disabled and cannot take the focus, so the request goes to
      // the combo that would enable it.
      if (SelectedPlan() == 1) return planCombo();
      FocusControl(id);
      return id;
    case kPlanCombo:
      return planCombo();
    case kOperatorCombo:
      FocusControl(id);
      return id;
    default:
      // Model 1 shows the jacks' grid alone.
      if (m_model == 1) {
        // The plan combo is hidden on this model, so the first number cell takes its place.
        FocusControl(kKeyNumbers);
        return kKeyNumbers;
      }
      return planCombo();
  }
}

void CViewSysNumberingPlan::OnOperatorChange() { m_operatorPicked = true; }

void CViewSysNumberingPlan::OnPlanChange() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPlanCombo));
  if (!combo) return;
  // With nothing selected GetCurSel gives -1, so chosen becomes 0 and the test below treats it
  // like a refusal.
  const int chosen = combo->GetCurSel() + 1;
  const int stored = SelectedPlan();
  const int answer = ShowMessage(CDlgMessageDialog::kIconQuestion, 4, 0, AppText(10329) + AppText(10330), "");
  if (answer != IDYES || chosen < 1) {
    // The combo already shows the new entry when the message arrives, so a refusal has to put the
    // stored plan back.
    combo->SetCurSel(ShownPlan(stored) - 1);
    return;
  }
  // The plan goes into the buffer at once, before any save, so SelectedPlan and the focus logic
  // follow the new plan from here on.
  ItemBuffer().SetNum(kItemNumbers, 0, static_cast<DWORD>(chosen));
  ShowPlan(chosen);
  CGridCtrlEx* grid = GetGrid(kGridJacks);
  for (int j = 1; j <= kShownJacks; ++j) {
    // Each jack starts again from the new plan: the first number of its fresh list becomes both
    // the cell's text and the value the next edit is compared with. The list must not be empty,
    // since front() needs an element.
    m_offered[static_cast<std::size_t>(j - 1)] = OfferedAfterPlanChange(j, Record(chosen));
    m_shownNumber[static_cast<std::size_t>(j - 1)] = m_offered[static_cast<std::size_t>(j - 1)].front();
    if (grid) grid->SetItemText(j, kNumberColumn, m_shownNumber[static_cast<std::size_t>(j - 1)]);
  }
  SetNumberLists();
  if (grid) grid->Refresh();
  combo->SetFocus();
}

// Keeps a number taken by one jack out of the other jacks' lists. If jack 1 goes from 201 to 205,
// the other seven lists lose 205 and gain 201 at the end. The edited jack's own list stays as it
// was.
void CViewSysNumberingPlan::OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) {
  if (code != GVN_ENDLABELEDIT || grid.GetDlgCtrlID() != kGridJacks || col != kNumberColumn) return;
  const int jack = static_cast<int>(grid.GetItemData(row, 0));
  // Rows without a shown jack's number as data are ignored; the value is used as an array index
  // below.
  if (jack < 1 || jack > kShownJacks) return;
  const std::string now = grid.GetItemText(row, col);
  std::string& before = m_shownNumber[static_cast<std::size_t>(jack - 1)];
  // A jack that had no number counts as having held the first one offered to it, so that number is
  // what the other jacks get back.
  if (before.empty() && !m_offered[static_cast<std::size_t>(jack - 1)].empty())
    before = m_offered[static_cast<std::size_t>(jack - 1)].front();
  if (now == before) return;
  for (int other = 0; other < kShownJacks; ++other) {
    if (other == jack - 1) continue;
    std::vector<std::string>& list = m_offered[static_cast<std::size_t>(other)];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == now) {
        // Erasing invalidates the iterator, so the search must stop here; at most one copy is
        // removed from each list.
        list.erase(it);
        break;
      }
    }
    list.push_back(before);
  }
  // This is a reference into m_shownNumber, so it may be overwritten only after the loop has given
  // the old number to the other lists.
  before = now;
  SetNumberLists();
}

void CViewSysNumberingPlan::OnCollected() {
  const CItemBuffer& loaded = LoadedItemBuffer();
  // Without a choice by the user the loaded value is written back, because the combo may be
  // showing its first entry in place of a stored value it has no text for.
  if (!m_operatorPicked) ItemBuffer().SetNum(kItemOperator, 0, loaded.GetNum(kItemOperator, 0));
  const int plan = SelectedPlan();
  bool numbersChanged = plan != static_cast<int>(loaded.GetNum(kItemNumbers, 0));
  for (int j = 0; j < kShownJacks && !numbersChanged; ++j) {
    numbersChanged = ItemBuffer().GetText(kItemNumbers, 4 + 4 * j, 4) != loaded.GetText(kItemNumbers, 4 + 4 * j, 4);
  }
  // With the plan and the eight shown numbers unchanged, the hidden jacks keep exactly what was
  // loaded.
  if (!numbersChanged) return;
  // RenumberUpperJacks gets the numbers of every jack, shown ones included, in jack order. Only
  // the entries from index 8 on are written back, starting at byte 4 + 4 * 8 = 36, so the user's
  // own numbers stay untouched.
  std::vector<std::string> jacks;
  for (int j = 0; j < kPlanJacks; ++j) jacks.push_back(ItemBuffer().GetText(kItemNumbers, 4 + 4 * j, 4));
  RenumberUpperJacks(jacks, Record(plan));
  for (int j = kShownJacks; j < kPlanJacks; ++j) ItemBuffer().SetText(kItemNumbers, 4 + 4 * j, 4, jacks[static_cast<std::size_t>(j)]);
}

void CViewSysNumberingPlan::OnSaved(const CItemBuffer& previous) {
  // The extension screens label their jacks by number and name and re-read both when the numbers
  // item is announced: a save that changed only names of jacks 1 to 8 announces it too (a change
  // of the numbers block itself has been announced with the shared items).
  const CItemBuffer& now = ItemBuffer();
  // Whole blocks are compared here, so a change confined to the plan or to a hidden jack also
  // counts as already announced.
  if (now.Block(kItemNumbers) != previous.Block(kItemNumbers)) return;
  bool names = false;
  for (int j = 0; j < kShownJacks && !names; ++j) names = now.GetText(kItemNames, 10 * j, 10) != previous.GetText(kItemNames, 10 * j, 10);
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!names || !host) return;
  SItemChange change;
  // The announcement carries the id and the unchanged bytes of the numbers item although it was a
  // name that changed, since that is the item the listeners react to.
  change.itemId = kItemNumbers;
  change.senderScreenId = m_spec.screenId;
  change.bytes = now.Block(kItemNumbers);
  host->GetScreenManager().BroadcastItemChanged(change);
}

// The copy marks are cleared before the base handler runs, and OnApply and OnCancel keep the same
// order.
void CViewSysNumberingPlan::OnOK() {
  ClearCopyMarks();
  CViewFormBase::OnOK();
}

void CViewSysNumberingPlan::OnApply() {
  ClearCopyMarks();
  CViewFormBase::OnApply();
}

void CViewSysNumberingPlan::OnCancel() {
  ClearCopyMarks();
  CViewFormBase::OnCancel();
}
