// The hidden programming dialog: one engine over the hidden program table.
#include "console/maintenance/DlgHiddenProg.h"

#include <cstring>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/ui/Controls.h"

BEGIN_MESSAGE_MAP(CDlgHiddenProg, CDlgMaintenanceBase)
  ON_NOTIFY(TCN_SELCHANGE, CDlgHiddenProg::kTab, &CDlgHiddenProg::OnTabChange)
  ON_NOTIFY(GVN_TABNEXT, CDlgHiddenProg::kFirstGrid, &CDlgHiddenProg::OnGridTabNext)
  ON_NOTIFY(GVN_TABNEXT, CDlgHiddenProg::kSecondGrid, &CDlgHiddenProg::OnGridTabNext)
  ON_NOTIFY(GVN_TABPREV, CDlgHiddenProg::kFirstGrid, &CDlgHiddenProg::OnGridTabPrev)
  ON_NOTIFY(GVN_TABPREV, CDlgHiddenProg::kSecondGrid, &CDlgHiddenProg::OnGridTabPrev)
  ON_NOTIFY(GVN_ENDLABELEDIT, CDlgHiddenProg::kFirstGrid, &CDlgHiddenProg::OnEndEdit)
  ON_NOTIFY(GVN_ENDLABELEDIT, CDlgHiddenProg::kSecondGrid, &CDlgHiddenProg::OnEndEdit)
END_MESSAGE_MAP()

namespace {

constexpr auto Scaled = CClsAppServices::ScaleLength;  // layout lengths for the display

constexpr int kPlaceOk = 0x3004;
constexpr int kPlaceApply = 0x3005;
constexpr int kPlaceCancel = 0x3006;
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kCaption = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kCaptionTop = DT_LEFT | DT_TOP | DT_SINGLELINE;

// The decimal number at the start of a text (0 when there is none), at most nine digits read.
std::int32_t LeadingNumber(const std::string& text) {
  std::int32_t value = 0;
  for (std::size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

void SetReadOnly(CGridCtrl& grid, int row, int col, bool readOnly) {
  const UINT state = grid.GetItemState(row, col);
  grid.SetItemState(row, col, readOnly ? (state | GVIS_READONLY) : (state & ~GVIS_READONLY));
}

}  // namespace

CDlgHiddenProg::CDlgHiddenProg(CWnd* parent)
    : CDlgMaintenanceBase(kTemplateId, parent),
      m_first(std::make_unique<CGridCtrlEx>()),
      m_second(std::make_unique<CGridCtrlEx>()) {
  if (CClsMaintenanceHost* host = Host()) m_selection.Load(host->GetHiddenSelectStatePath());
}

CDlgHiddenProg::~CDlgHiddenProg() = default;

// ---- the selection file -------------------------------------------------------------------------

bool CDlgHiddenProg::SaveSelection() {
  CClsMaintenanceHost* host = Host();
  if (host != nullptr && m_selection.Save(host->GetHiddenSelectStatePath())) return true;
  Message(16, 0, AppText(13787), "01013010");
  return false;
}

bool CDlgHiddenProg::Selected(int program) const { return m_selection.Selected(program); }

bool CDlgHiddenProg::Plain(const SHiddenRow& row) const {
  CClsMaintenanceHost* host = Host();
  return row.plainOnModel22 && host != nullptr && host->GetModel() == 22 && host->GetPbxType() == 2;
}

std::int32_t CDlgHiddenProg::ValueAt(int offset) const {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | m_buffer[static_cast<std::size_t>(offset + i)];
  return static_cast<std::int32_t>(value);
}

void CDlgHiddenProg::SetValueAt(int offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) m_buffer[static_cast<std::size_t>(offset + i)] = static_cast<BYTE>(bits >> (8 * i));
}

// ---- building ----------------------------------------------------------------------------------

BOOL CDlgHiddenProg::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  m_commResult = 0;
  m_commPlace = 0;
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    tab->InsertItem(0, "");
    tab->InsertItem(1, "");
  }
  CenterInArea();
  CreateGrid(*m_first, 0);
  CreateGrid(*m_second, 1);
  if (!ReadPrograms()) return TRUE;
  FillGrids();
  // The grids, made after the template's controls, follow the tab control; the buttons go behind
  // them (the grids stay above the tab control, whose page they cover).
  SetTabOrder({m_second.get(), GetDlgItem(kOk), GetDlgItem(kCancel), GetDlgItem(kApply)});
  ShowPage(0);
  return TRUE;
}

void CDlgHiddenProg::CreateGrid(CGridCtrlEx& grid, int page) {
  const int rows = page == 0 ? kHiddenFirstRows : kHiddenSecondRows;
  const RECT r{Scaled(20), Scaled(45), Scaled(592), Scaled(page == 0 ? 353 : 334)};
  grid.SetRowCount(rows);
  grid.SetColumnCount(page == 0 ? 3 : 4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.Create(r, this, static_cast<UINT>(page == 0 ? kFirstGrid : kSecondGrid),
              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  grid.SetEditable(TRUE);
  grid.EnableDragAndDrop(FALSE);
  grid.SetColumnResize(FALSE);
  grid.SetRowResize(FALSE);
  const std::array<int, 4> widths = page == 0 ? std::array<int, 4>{320, 80, 150, 0} : std::array<int, 4>{316, 50, 50, 150};
  for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, Scaled(widths[static_cast<std::size_t>(c)]));
  grid.SetRowHeight(0, Scaled(17));
  for (int row = 1; row < rows; ++row) grid.SetRowHeight(row, Scaled(19));
  if (page == 1) {
    grid.MergeCells(0, 2, 0, 3);
    grid.MergeCells(1, 0, 8, 0);
    grid.MergeCells(10, 0, 12, 0);
  }
  GrowToCells(grid, page == 1);  // the first page's rows scroll
  for (int row = 1; row < rows; ++row) SetReadOnly(grid, row, 1, true);
  for (const SHiddenRow& row : HiddenRows()) {
    if (row.page != page) continue;
    if (row.selectCell) {
      grid.SetCellType(row.row, 1, &CGridCellCheck::CreateObject);
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(row.row, 1))) check->SetCheck(Selected(row.program) ? 1 : 0);
    }
    if (page == 1) SetReadOnly(grid, row.row, 2, true);
  }
}

bool CDlgHiddenProg::ReadPrograms() {
  CClsMaintenanceHost* host = Host();
  CClsItemIdList list;
  for (int program : kHiddenPrograms) list.AddTail(0x10000000u + static_cast<DWORD>(program));
  bool sized = host != nullptr;
  int total = 0;
  for (DWORD id : list) total += host != nullptr ? host->GetDataManager().GetCurrentStore().GetItemSize(id) : 0;
  sized = sized && total == kHiddenBufferSize;
  if (!sized) {
    EndDialog(kMaintFailed);
    return false;
  }
  CClsSystemData& data = host->GetDataManager();
  const int read = data.ReadItems(list, m_buffer.data(), TRUE);
  int result = 0;
  int place = 0;
  if (data.TakeLastError(result, place)) m_commResult = result;
  if (read != kDataDone) {
    EndDialog(read == kDataCommFailed ? kMaintCommFailed : kMaintFailed);
    return false;
  }
  m_loaded = m_buffer;
  SetTexts();
  ApplyFont();
  if (DialogFont() != nullptr) {
    m_first->SetFont(DialogFont());
    m_second->SetFont(DialogFont());
  }
  return true;
}

void CDlgHiddenProg::SetTexts() {
  ApplyTexts({{0, 12554}, {kOk, 12946}, {kCancel, 12947}, {kApply, 12948}});
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    for (int page = 0; page < 2; ++page) {
      TCITEM item{};
      item.mask = TCIF_TEXT;
      item.text = AppFormat(12555, page + 1);
      tab->SetItem(page, item);
    }
  }
  for (CGridCtrlEx* grid : {m_first.get(), m_second.get()}) {
    grid->SetItemText(0, 0, AppText(12557));
    grid->SetItemText(0, 1, AppText(12556));
    grid->SetItemText(0, 2, AppText(12558));
    for (int c = 0; c < 3; ++c) grid->SetItemFormat(0, c, kCentred);
  }
  for (const SHiddenRow& row : HiddenRows()) {
    CGridCtrlEx& grid = Grid(row.page);
    if (row.caption != 0) {
      grid.SetItemText(row.row, 0, AppText(row.caption));
      grid.SetItemFormat(row.row, 0, row.page == 0 ? kCaption : kCaptionTop);
    }
    if (row.mapSlot >= 0) BuildOptions(row);
  }
}

// A value whose name is empty goes into the map but is not offered; a name given twice reads back
// as the value added last.
void CDlgHiddenProg::BuildOptions(const SHiddenRow& row) {
  CClsNameNumberMap& map = m_maps[static_cast<std::size_t>(row.mapSlot)];
  std::vector<std::string>& options = m_options[static_cast<std::size_t>(row.mapSlot)];
  map.RemoveAll();
  options.clear();
  if (Plain(row)) return;
  for (const SHiddenOptions& run : row.options) {
    for (int i = 0; i < run.count; ++i) {
      const std::string name = run.firstText != 0 ? AppText(run.firstText + static_cast<UINT>(i)) : std::string();
      map.Add(name, run.firstValue + i);
      if (!name.empty()) options.push_back(name);
    }
  }
}

std::string CDlgHiddenProg::NameOf(const SHiddenRow& row, std::int32_t value) const {
  if (row.kind == EHiddenKind::Character) {
    const char c = static_cast<char>(value & 0xFF);
    return c != 0 ? std::string(1, c) : std::string();
  }
  std::string name;
  if (row.mapSlot >= 0) m_maps[static_cast<std::size_t>(row.mapSlot)].LookupByNumber(value, name);
  return name;
}

void CDlgHiddenProg::FillGrids() {
  for (const SHiddenRow& row : HiddenRows()) {
    ShowRow(row);
    if (row.selectCell) m_selection.Set(row.program, Selected(row.program));
  }
  m_first->Invalidate();
  m_second->Invalidate();
}

void CDlgHiddenProg::ShowRow(const SHiddenRow& row) {
  CGridCtrlEx& grid = Grid(row.page);
  const int col = ValueColumn(row.page);
  const bool selected = Selected(row.program);
  const std::int32_t value = ValueAt(row.offset);
  if (row.subCaption != 0) {
    grid.SetItemText(row.row, 2, selected && !Plain(row) ? AppFormat(row.subCaption, row.entry) : std::string());
    grid.SetItemFormat(row.row, 2, kCentred);
  }
  switch (row.kind) {
    case EHiddenKind::Check: {
      grid.SetCellType(row.row, col, &CGridCellCheck::CreateObject);
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(row.row, col))) {
        check->SetCheck(value == 1 ? 1 : 0);
        check->SetActive(selected ? TRUE : FALSE);
      }
      break;
    }
    case EHiddenKind::List:
    case EHiddenKind::Character: {
      const std::string text = Plain(row) ? std::string() : NameOf(row, value);
      if (selected && !Plain(row)) {
        BuildOptions(row);
        grid.SetCellType(row.row, col, &CGridCellCombo::CreateObject);
        if (auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row.row, col))) {
          combo->SetOptions(m_options[static_cast<std::size_t>(row.mapSlot)]);
          combo->SetStyle(CBS_DROPDOWNLIST);
        }
      } else {
        grid.SetCellType(row.row, col, &CGridCell::CreateObject);
      }
      grid.SetItemText(row.row, col, text);
      grid.SetItemFormat(row.row, col, kCentred);
      SetReadOnly(grid, row.row, col, !selected);
      grid.SetItemFgColour(row.row, col, selected ? CLR_DEFAULT : kGrey);
      break;
    }
    case EHiddenKind::Number: {
      grid.SetCellType(row.row, col, &CGridCell::CreateObject);
      grid.SetItemText(row.row, col, std::to_string(value));
      grid.SetItemFormat(row.row, col, kCentred);
      if (CGridCell* cell = grid.GetCell(row.row, col)) {
        cell->SetInputFilter(kFilterDigits);
        cell->SetMaxLength(row.maxDigits);
      }
      SetReadOnly(grid, row.row, col, !selected);
      grid.SetItemFgColour(row.row, col, selected ? CLR_DEFAULT : kGrey);
      break;
    }
  }
  grid.RedrawCell(row.row, col);
  grid.RedrawCell(row.row, 2);
}

void CDlgHiddenProg::ShowProgram(int program) {
  for (const SHiddenRow& row : HiddenRows())
    if (row.program == program) ShowRow(row);
}

void CDlgHiddenProg::ShowPage(int page) {
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) tab->SetCurSel(page);
  m_first->ShowWindow(page == 0 ? SW_SHOW : SW_HIDE);
  m_second->ShowWindow(page == 1 ? SW_SHOW : SW_HIDE);
  m_first->Invalidate();
  m_second->Invalidate();
}

// ---- taking values back ------------------------------------------------------------------------

bool CDlgHiddenProg::CollectValues() {
  for (const SHiddenRow& row : HiddenRows()) {
    if (!Selected(row.program)) continue;
    CGridCtrlEx& grid = Grid(row.page);
    const int col = ValueColumn(row.page);
    const std::string text = grid.GetItemText(row.row, col);
    switch (row.kind) {
      case EHiddenKind::Check: {
        const auto* check = dynamic_cast<const CGridCellCheck*>(grid.GetCell(row.row, col));
        SetValueAt(row.offset, check != nullptr && check->IsChecked() ? 1 : 0);
        break;
      }
      case EHiddenKind::List: {
        int value = 0;
        if (!Plain(row)) m_maps[static_cast<std::size_t>(row.mapSlot)].LookupByName(text, value);
        SetValueAt(row.offset, value);
        break;
      }
      case EHiddenKind::Number:
        SetValueAt(row.offset, LeadingNumber(text));
        break;
      case EHiddenKind::Character:
        m_buffer[static_cast<std::size_t>(row.offset)] = text.empty() ? 0 : static_cast<BYTE>(text[0]);
        break;
    }
  }
  m_first->Invalidate();
  m_second->Invalidate();
  return m_buffer != m_loaded;
}

const SHiddenRow* CDlgHiddenProg::FirstOutOfRange() const {
  for (const SHiddenRow& row : HiddenRows()) {
    if (row.kind != EHiddenKind::Number || !Selected(row.program)) continue;
    const std::string text = (row.page == 0 ? *m_first : *m_second).GetItemText(row.row, ValueColumn(row.page));
    if (LeadingNumber(text) > row.maxValue) return &row;
  }
  return nullptr;
}

void CDlgHiddenProg::RefuseOutOfRange(const SHiddenRow& row) {
  Message(48, 0, AppText(13782), "01203001");
  ShowPage(row.page);
  CGridCtrlEx& grid = Grid(row.page);
  grid.SetFocus();
  grid.SelectCellAndFocus(row.row, ValueColumn(row.page));
}

int CDlgHiddenProg::WritePrograms() {
  CClsSystemData& data = Host()->GetDataManager();
  CClsItemIdList list;
  for (int program : kHiddenPrograms) list.AddTail(0x10000000u + static_cast<DWORD>(program));
  const int written = data.WriteItems(list, m_buffer.data(), TRUE);
  int result = 0;
  int place = 0;
  if (data.TakeLastError(result, place)) m_commResult = result;
  if (written == kDataDone) {
    m_loaded = m_buffer;
    return 1;
  }
  return written == kDataCommFailed ? 3 : 2;
}

// ---- buttons -----------------------------------------------------------------------------------

BOOL CDlgHiddenProg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kOk: OnOkButton(); return TRUE;
      case kApply: OnApplyButton(); return TRUE;
      case kCancel: OnCancelButton(); return TRUE;
      default: break;
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgHiddenProg::OnOK() { OnOkButton(); }

void CDlgHiddenProg::OnOkButton() {
  SaveSelection();
  if (const SHiddenRow* refused = FirstOutOfRange()) {
    RefuseOutOfRange(*refused);
    return;
  }
  if (!CollectValues()) {
    EndDialog(kMaintDone);
    return;
  }
  const int written = WritePrograms();
  if (written == 3) m_commPlace = kPlaceOk;
  EndDialog(written);
}

void CDlgHiddenProg::OnApplyButton() {
  SaveSelection();
  if (const SHiddenRow* refused = FirstOutOfRange()) {
    RefuseOutOfRange(*refused);
    return;
  }
  if (!CollectValues()) return;
  BeginWaitCursor();
  const int written = WritePrograms();
  EndWaitCursor();
  if (written == 3) {
    m_commPlace = kPlaceApply;
    EndDialog(kMaintCommFailed);
  }
}

void CDlgHiddenProg::OnCancelButton() {
  if (!CollectValues()) {
    EndDialog(kMaintFailed);
    return;
  }
  const int answer = Message(32, 3, AppText(13781));
  if (answer == IDNO) {
    EndDialog(kMaintFailed);
    return;
  }
  if (answer != IDYES) return;
  SaveSelection();
  if (const SHiddenRow* refused = FirstOutOfRange()) {
    std::memcpy(m_buffer.data() + refused->offset, m_loaded.data() + refused->offset, 4);
    RefuseOutOfRange(*refused);
    return;
  }
  ShowWindow(SW_HIDE);
  const int written = WritePrograms();
  if (written == 3) m_commPlace = kPlaceCancel;
  EndDialog(written);
}

// ---- notifications -----------------------------------------------------------------------------

void CDlgHiddenProg::OnTabChange(NMHDR*, LRESULT* result) {
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    ShowPage(tab->GetCurSel() == 1 ? 1 : 0);
    tab->SetFocus();
  }
  *result = 0;
}

void CDlgHiddenProg::OnGridTabNext(NMHDR*, LRESULT* result) {
  if (CWnd* ok = GetDlgItem(kOk)) ok->SetFocus();
  *result = 1;
}

void CDlgHiddenProg::OnGridTabPrev(NMHDR*, LRESULT* result) {
  if (CWnd* tab = GetDlgItem(kTab)) tab->SetFocus();
  *result = 1;
}

// A toggled selection shows the program's rows again from the buffer (an edit not taken back is
// dropped) and is kept in the selection.
void CDlgHiddenProg::OnEndEdit(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(header);
  *result = 0;
  if (nm->iColumn != 1) return;
  const int page = static_cast<int>(nm->hdr.idFrom) == kSecondGrid ? 1 : 0;
  const SHiddenRow* row = FindHiddenRow(page, nm->iRow);
  if (row == nullptr || !row->selectCell) return;
  const auto* check = dynamic_cast<const CGridCellCheck*>(Grid(page).GetCell(nm->iRow, 1));
  m_selection.Set(row->program, check != nullptr && check->IsChecked());
  ShowProgram(row->program);
}
