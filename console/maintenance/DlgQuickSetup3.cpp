// Quick Setup, step 3: extension numbers and names.
#include "console/maintenance/DlgQuickSetup3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/core/AppTexts.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/grid/GridCellCombo.h"

namespace {

constexpr auto Scaled = CClsAppServices::ScaleLength;  // layout lengths for the display

using Page = CDlgQuickSetup3;
using Setup = CClsQuickSetup;

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {Page::kNumbering, TextNo(13061)},
    {CDlgQuickSetupPage::kBackButton, TextNo(13066)}, {CDlgQuickSetupPage::kNextButton, TextNo(13067)},
    {CDlgQuickSetupPage::kCancelButton, TextNo(13065)}, {CDlgQuickSetupPage::kHelpButton, TextNo(13068)},
};
constexpr UINT kHeaders[] = {TextNo(13062), TextNo(13063), TextNo(13064)};

// The grid in layout units: its place, column widths and row heights (the header's lower).
constexpr RECT kGridRect = {95, 70, 396, 245};
constexpr int kColumnWidths[] = {40, 65, 190};
constexpr int kHeaderHeight = 17;
constexpr int kRowHeight = 19;
constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

constexpr UINT kBadDigits = TextNo(10246);
constexpr UINT kOutOfRange = TextNo(10245);
constexpr UINT kGivenTwice = TextNo(13395);

std::string Decimal(int v) { return std::to_string(v); }

int Digits(int v) { return static_cast<int>(Decimal(v).size()); }

}  // namespace

CDlgQuickSetup3::CDlgQuickSetup3(CClsQuickSetup& setup) : CDlgQuickSetupPage(kTemplateId, setup, 3, kHelpId) {}

CDlgQuickSetup3::~CDlgQuickSetup3() = default;

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup3::Texts() const { return kTexts; }

int CDlgQuickSetup3::NumberOf(int extension) const {
  return std::atoi(m_setup.Work().GetText(Setup::kItemNumbers, 4 * extension, 4).c_str());
}

BOOL CDlgQuickSetup3::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  MakeGrid();
  CheckDlgButton(kNumbering, m_numbering != 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowBox();
  PlanRecords plans;
  if (!ReadPlans(kSitePlans, plans)) {
    EndDialog(kCancelled);
    return TRUE;
  }
  const DWORD plan = m_setup.Work().GetNum(Setup::kItemNumbers, 0);
  m_plan = plans[plan == 1 ? 0 : plan == 2 ? 1 : 2];
  m_candidates.clear();
  for (int n = m_plan.lowest; n <= m_plan.highest; ++n) m_candidates.push_back(n);
  for (int row = 1; row <= kRows; ++row) AssignNumber(row, NumberOf(row));
  for (int row = 1; row <= kRows; ++row) {
    m_grid->SetItemText(row, kNumberColumn, m_setup.Work().GetText(Setup::kItemNumbers, 4 * row, 4));
    m_grid->SetItemText(row, kNameColumn, m_names[static_cast<std::size_t>(row - 1)]);
  }
  m_grid->Refresh();
  return TRUE;
}

void CDlgQuickSetup3::MakeGrid() {
  m_grid = std::make_unique<CGridCtrlEx>(kRows + 1, 3, 1, 1);
  const RECT r = {Scaled(kGridRect.left), Scaled(kGridRect.top), Scaled(kGridRect.right), Scaled(kGridRect.bottom)};
  m_grid->Create(r, this, kGrid, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_grid->SetFont(DialogFont());
  SetTabOrder({GetDlgItem(kNumbering), m_grid.get()});
  m_grid->SetEditable(TRUE);
  m_grid->EnableDragAndDrop(FALSE);
  m_grid->SetColumnResize(FALSE);
  m_grid->SetRowResize(FALSE);
  for (int c = 0; c < 3; ++c) {
    m_grid->SetColumnWidth(c, Scaled(kColumnWidths[c]));
    m_grid->SetItemText(0, c, AppText(kHeaders[c]));
    m_grid->SetItemFormat(0, c, kCentred);
  }
  m_grid->SetRowHeight(0, Scaled(kHeaderHeight));
  for (int row = 1; row <= kRows; ++row) {
    m_grid->SetRowHeight(row, Scaled(kRowHeight));
    char label[8];
    std::snprintf(label, sizeof label, "%02d", row);
    m_grid->SetItemText(row, 0, label);
    m_grid->SetItemFormat(row, 0, kCentred);
    m_grid->SetCellType<CGridCellCombo>(row, kNumberColumn);
    if (auto* combo = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, kNumberColumn)))
      combo->SetStyle(CBS_DROPDOWNLIST | CBS_SORT);
    m_grid->SetItemFormat(row, kNumberColumn, kCentred);
    if (CGridCell* name = m_grid->GetCell(row, kNameColumn)) name->SetMaxLength(kNameLength);
  }
  GrowToCells(*m_grid, true);
}

void CDlgQuickSetup3::ShowBox() {
  const bool on = IsDlgButtonChecked(kNumbering) == BST_CHECKED;
  for (int row = 0; row <= kRows; ++row)
    for (int c = 0; c < 3; ++c) m_grid->SetItemFgColour(row, c, on ? CLR_DEFAULT : kGreyText);
  m_grid->EnableWindow(on ? TRUE : FALSE);
  m_grid->Refresh();
}

BOOL CDlgQuickSetup3::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kNumbering && HIWORD(wParam) == BN_CLICKED) {
    ShowBox();
    return TRUE;
  }
  return CDlgQuickSetupPage::OnCommand(wParam, lParam);
}

BOOL CDlgQuickSetup3::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr == nullptr || hdr->idFrom != kGrid) return CDlgQuickSetupPage::OnNotify(wParam, lParam, result);
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
  switch (hdr->code) {
    case GVN_ENDLABELEDIT:
      if (cell->iColumn == kNumberColumn && cell->iRow >= 1 && cell->iRow <= kRows)
        AssignNumber(cell->iRow, std::atoi(m_grid->GetItemText(cell->iRow, kNumberColumn).c_str()));
      break;
    case GVN_TABNEXT:
      GotoDlgCtrl(GetDlgItem(kBackButton));
      break;
    case GVN_TABPREV:
      GotoDlgCtrl(GetDlgItem(kNumbering));
      break;
    default:
      return CDlgQuickSetupPage::OnNotify(wParam, lParam, result);
  }
  if (result != nullptr) *result = 0;
  return TRUE;
}

int CDlgQuickSetup3::FirstFreeNumber() const {
  for (int candidate : m_candidates) {
    bool held = false;
    for (int e = 1; e <= Setup::kJacks && !held; ++e) held = NumberOf(e) == candidate;
    if (!held) return candidate;
  }
  return 0;
}

void CDlgQuickSetup3::RefreshNumberChoices() {
  if (!m_grid) return;
  std::vector<std::string> offered;
  for (int candidate : m_candidates) offered.push_back(Decimal(candidate));
  for (int row = 1; row <= kRows; ++row) {
    auto* combo = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, kNumberColumn));
    if (combo == nullptr) continue;
    std::vector<std::string> options = offered;
    options.push_back(Decimal(NumberOf(row)));
    combo->SetOptions(options);
  }
}

void CDlgQuickSetup3::ResolveDuplicateNumber(int row, int number) {
  (void)row;
  for (int e = kRows + 1; e <= Setup::kJacks; ++e) {
    if (NumberOf(e) != number) continue;
    m_setup.Work().SetText(Setup::kItemNumbers, 4 * e, 4, Decimal(FirstFreeNumber()));
    return;
  }
}

void CDlgQuickSetup3::AssignNumber(int row, int v) {
  const auto found = std::find(m_candidates.begin(), m_candidates.end(), v);
  if (found != m_candidates.end()) m_candidates.erase(found);
  const int old = NumberOf(row);
  if (old != 0 && old != v) m_candidates.push_back(old);
  m_setup.Work().SetText(Setup::kItemNumbers, 4 * row, 4, Decimal(v));
  RefreshNumberChoices();
  ResolveDuplicateNumber(row, v);
}

// A number cell changed by other means than its list (pasted, emptied by Delete) must still be
// a number of the plan that no other of the eight jacks has; it is taken as if chosen then.
bool CDlgQuickSetup3::CheckNumbers() {
  const int digits = Digits(m_plan.highest);
  std::array<int, kRows + 1> typed{};
  auto refuse = [this](int row, UINT message, const std::string& text, const char* code) {
    Message(48, 0, message == kGivenTwice ? AppFormat(message, text.c_str()) : AppText(message), code);
    m_grid->SelectCellAndFocus(row, kNumberColumn);
    return false;
  };
  for (int row = 1; row <= kRows; ++row) {
    const std::string text = m_grid->GetItemText(row, kNumberColumn);
    const bool isNumber = !text.empty() && static_cast<int>(text.size()) <= digits &&
                          std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!isNumber) return refuse(row, kBadDigits, text, "01204001");
    const int v = std::atoi(text.c_str());
    if (v < m_plan.lowest || v > m_plan.highest) return refuse(row, kOutOfRange, text, "01204002");
    typed[static_cast<std::size_t>(row)] = v;
  }
  // A number twice: the row changed outside its list is the one to mend.
  for (int row = 1; row <= kRows; ++row) {
    const int v = typed[static_cast<std::size_t>(row)];
    if (v == NumberOf(row)) continue;
    for (int other = 1; other <= kRows; ++other)
      if (other != row && typed[static_cast<std::size_t>(other)] == v)
        return refuse(row, kGivenTwice, m_grid->GetItemText(row, kNumberColumn), "01204003");
  }
  for (int row = 1; row <= kRows; ++row)
    if (typed[static_cast<std::size_t>(row)] != NumberOf(row)) AssignNumber(row, typed[static_cast<std::size_t>(row)]);
  // The eight numbers may have been swapped among the jacks: none of them is free.
  std::erase_if(m_candidates, [&](int n) { return std::find(typed.begin() + 1, typed.end(), n) != typed.end(); });
  RefreshNumberChoices();
  return true;
}

bool CDlgQuickSetup3::StoreGrid() {
  m_numbering = IsDlgButtonChecked(kNumbering) == BST_CHECKED ? 1 : 0;
  for (int row = 1; row <= kRows; ++row) m_names[static_cast<std::size_t>(row - 1)] = m_grid->GetItemText(row, kNameColumn);
  CItemBuffer& work = m_setup.Work();
  if (m_numbering == 0) {
    // The 24 default numbers as page 2 made them, and no names; the plan stays the work copy's.
    const DWORD plan = work.GetNum(Setup::kItemNumbers, 0);
    work.SetBlock(Setup::kItemNumbers, m_setup.Defaults().Block(Setup::kItemNumbers));
    work.SetNum(Setup::kItemNumbers, 0, plan);
    work.SetBlock(Setup::kItemNames, m_setup.Defaults().Block(Setup::kItemNames));
    return true;
  }
  if (!CheckNumbers()) return false;
  for (int row = 1; row <= kRows; ++row)
    work.SetText(Setup::kItemNames, kNameLength * (row - 1), kNameLength, m_names[static_cast<std::size_t>(row - 1)]);
  return true;
}

void CDlgQuickSetup3::OnBack() {
  if (StoreGrid()) EndDialog(kBack);
}

void CDlgQuickSetup3::OnNext() {
  if (StoreGrid()) EndDialog(kNext);
}
