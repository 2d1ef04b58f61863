// The additional information dialog.
#include "console/maintenance/DlgAddInfo.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/grid/GridCellCheck.h"

BEGIN_MESSAGE_MAP(CDlgAddInfo, CDlgMaintenanceBase)
  ON_NOTIFY(GVN_TABNEXT, CDlgAddInfo::kGrid, &CDlgAddInfo::OnGridTabNext)
  ON_NOTIFY(GVN_TABPREV, CDlgAddInfo::kGrid, &CDlgAddInfo::OnGridTabPrev)
END_MESSAGE_MAP()

namespace {

constexpr auto Scaled = CClsAppServices::ScaleLength;  // layout lengths for the display

constexpr int kPlaceOk = 0x2001;
constexpr int kPlaceCancel = 0x2002;
constexpr int kPlaceApply = 0x2003;
constexpr int kRows = 10;
constexpr int kBits = 16;
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Column c (1 to 16) stands for bit 16 - c.
std::int32_t BitOf(int col) { return static_cast<std::int32_t>(1u << (kBits - col)); }

}  // namespace

CDlgAddInfo::CDlgAddInfo(CWnd* parent)
    : CDlgMaintenanceBase(kTemplateId, parent), m_grid(std::make_unique<CGridCtrlEx>()) {}

CDlgAddInfo::~CDlgAddInfo() = default;

BOOL CDlgAddInfo::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  m_commResult = 0;
  m_commPlace = 0;
  BuildGrid();
  CenterInArea();
  CClsMaintenanceHost* host = Host();
  if (host == nullptr || !ItemSizesAre({{kItem, 40}})) {
    EndDialog(kMaintFailed);
    return TRUE;
  }
  CClsSystemData& data = host->GetDataManager();
  const CClsItemIdList list{kItem};
  const int read = data.ReadItems(list, m_edit.data(), TRUE);
  int result = 0;
  int place = 0;
  if (data.TakeLastError(result, place)) m_commResult = result;
  if (read != kDataDone) {
    EndDialog(read == kDataCommFailed ? kMaintCommFailed : kMaintFailed);
    return TRUE;
  }
  m_loaded = m_edit;
  const int ids[] = {kOk, kCancel, kApply};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SubclassDlgItem(static_cast<UINT>(ids[i]), this);
  ApplyTexts({{0, 12949}, {kOk, 12951}, {kCancel, 12952}, {kApply, 12953}});
  ApplyFont();
  if (DialogFont() != nullptr) m_grid->SetFont(DialogFont());
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kBits; ++c)
      if (auto* check = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(r, c)))
        check->SetCheck((m_edit[static_cast<std::size_t>(r - 1)] & BitOf(c)) != 0 ? 1 : 0);
  SetTabOrder({m_grid.get(), GetDlgItem(kOk), GetDlgItem(kCancel), GetDlgItem(kApply)});
  m_grid->Invalidate();
  m_grid->SetFocus();
  return FALSE;
}

void CDlgAddInfo::BuildGrid() {
  const RECT r{Scaled(10), Scaled(10), Scaled(466), Scaled(223)};
  m_grid->SetRowCount(kRows + 1);
  m_grid->SetColumnCount(kBits + 1);
  m_grid->SetFixedRowCount(1);
  m_grid->SetFixedColumnCount(1);
  m_grid->Create(r, this, kGrid, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_grid->SetEditable(TRUE);
  m_grid->EnableDragAndDrop(FALSE);
  m_grid->SetColumnResize(FALSE);
  m_grid->SetRowResize(FALSE);
  m_grid->SetColumnWidth(0, Scaled(50));
  for (int c = 1; c <= kBits; ++c) m_grid->SetColumnWidth(c, Scaled(25));
  m_grid->SetRowHeight(0, Scaled(17));
  for (int row = 1; row <= kRows; ++row) m_grid->SetRowHeight(row, Scaled(19));
  m_grid->SetItemText(0, 0, AppText(12950));
  m_grid->SetItemFormat(0, 0, kCentred);
  for (int c = 1; c <= kBits; ++c) {
    m_grid->SetItemText(0, c, AppFormat(10242, kBits - c));
    m_grid->SetItemFormat(0, c, kCentred);
  }
  for (int row = 1; row <= kRows; ++row) {
    m_grid->SetItemText(row, 0, AppFormat(10242, row));
    m_grid->SetItemFormat(row, 0, kCentred);
    for (int c = 1; c <= kBits; ++c) m_grid->SetCellType(row, c, &CGridCellCheck::CreateObject);
  }
  GrowToCells(*m_grid, true);
}

bool CDlgAddInfo::Collect() {
  for (int r = 1; r <= kRows; ++r) {
    std::int32_t value = 0;
    for (int c = 1; c <= kBits; ++c) {
      const auto* check = dynamic_cast<const CGridCellCheck*>(m_grid->GetCell(r, c));
      if (check != nullptr && check->IsChecked()) value |= BitOf(c);
    }
    m_edit[static_cast<std::size_t>(r - 1)] = value;
  }
  return m_edit != m_loaded;
}

// The manager reports its own failures here (its interactive flag stays on).
int CDlgAddInfo::Save() {
  CClsSystemData& data = Host()->GetDataManager();
  const CClsItemIdList list{kItem};
  const int written = data.WriteItems(list, m_edit.data(), TRUE);
  int result = 0;
  int place = 0;
  if (data.TakeLastError(result, place)) m_commResult = result;
  if (written == kDataDone) {
    m_loaded = m_edit;
    return 1;
  }
  return written == kDataCommFailed ? 3 : 2;
}

BOOL CDlgAddInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kOk: OnOK(); return TRUE;
      case kCancel: OnCancel(); return TRUE;
      case kApply: OnApply(); return TRUE;
      default: break;
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgAddInfo::OnOK() {
  if (!Collect()) {
    EndDialog(kMaintDone);
    return;
  }
  const int saved = Save();
  if (saved == 3) m_commPlace = kPlaceOk;
  EndDialog(saved);
}

void CDlgAddInfo::OnCancel() {
  if (!Collect()) {
    EndDialog(kMaintFailed);
    return;
  }
  const int answer = Message(32, 3, AppText(10244));
  if (answer == IDNO) {
    EndDialog(kMaintFailed);
  } else if (answer == IDYES) {
    ShowWindow(SW_HIDE);
    BeginWaitCursor();
    const int saved = Save();
    EndWaitCursor();
    if (saved == 3) m_commPlace = kPlaceCancel;
    EndDialog(saved);
  }
}

void CDlgAddInfo::OnApply() {
  if (!Collect()) return;
  BeginWaitCursor();
  const int saved = Save();
  EndWaitCursor();
  if (saved == 3) {
    m_commPlace = kPlaceApply;
    EndDialog(kMaintCommFailed);
  }
}

void CDlgAddInfo::OnGridTabNext(NMHDR*, LRESULT* result) {
  if (CWnd* ok = GetDlgItem(kOk)) ok->SetFocus();
  *result = 1;
}

void CDlgAddInfo::OnGridTabPrev(NMHDR*, LRESULT* result) {
  if (CWnd* apply = GetDlgItem(kApply)) apply->SetFocus();
  *result = 1;
}
