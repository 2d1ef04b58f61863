// What the maintenance and service dialogs share.
#include "console/maintenance/DlgMaintenanceBase.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/grid/GridCtrl.h"

CDlgMaintenanceBase::CDlgMaintenanceBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CDlgMaintenanceBase::~CDlgMaintenanceBase() = default;

BOOL CDlgMaintenanceBase::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_windowKey != 0) m_registration = std::make_unique<CClsConnectUi::CRegistration>(m_windowKey, m_hWnd);
  return TRUE;
}

void CDlgMaintenanceBase::OnEndDialog() { m_registration.reset(); }

BOOL CDlgMaintenanceBase::PreTranslateMessage(MSG* msg) {
  if (m_busy && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CDlgMaintenanceBase::ApplyTexts(std::initializer_list<SText> texts) {
  for (const SText& t : texts) {
    CWnd* target = t.control == 0 ? this : GetDlgItem(t.control);
    if (target != nullptr) target->SetWindowText(AppText(t.text).c_str());
  }
}

void CDlgMaintenanceBase::ApplyFont() {
  CClsConnectUi::ApplyFont(this, m_font);
  if (m_font) SetFont(m_font.get(), FALSE);
}

int CDlgMaintenanceBase::Message(int icon, int buttonSet, const std::string& text, const std::string& code,
                                 int defaultButton) {
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return IDOK;
  const int result = host->ShowMessage(icon, buttonSet, defaultButton, text, code);
  if (m_busy) RestoreWaitCursor();  // the box showed the arrow; the request still runs
  return result;
}

bool CDlgMaintenanceBase::ItemSizesAre(std::initializer_list<std::pair<DWORD, int>> sizes) const {
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return false;
  for (const auto& [id, size] : sizes)
    if (host->GetDataManager().GetCurrentStore().GetItemSize(id) != size) return false;
  return true;
}

void CDlgMaintenanceBase::GrowToCells(CGridCtrl& grid, bool height) {
  constexpr int kFrame = 4;  // the border on both sides
  int width = kFrame;
  for (int c = 0; c < grid.GetColumnCount(); ++c) width += grid.GetColumnWidth(c);
  int tall = kFrame;
  for (int r = 0; r < grid.GetRowCount(); ++r) tall += grid.GetRowHeight(r);
  RECT r{};
  grid.GetWindowRect(&r);
  if (CWnd* parent = grid.GetParent()) parent->ScreenToClient(&r);
  const int w = std::max<int>(r.right - r.left, width);
  const int h = height ? std::max<int>(r.bottom - r.top, tall) : r.bottom - r.top;
  if (w != r.right - r.left || h != r.bottom - r.top) grid.MoveWindow(r.left, r.top, w, h);
}

void CDlgMaintenanceBase::SetTabOrder(std::initializer_list<CWnd*> order) {
  CWnd* previous = nullptr;
  for (CWnd* w : order) {
    if (w == nullptr) continue;
    if (previous != nullptr) w->SetWindowPos(previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = w;
  }
}

void CDlgMaintenanceBase::EndWithCommFailure(int result, int place) {
  m_commResult = result;
  m_commPlace = place;
  EndDialog(kMaintCommFailed);
}

CClsMaintenanceHost* CDlgMaintenanceBase::Host() const { return CClsMaintenanceHost::Get(); }

std::string CodeOf(const char* format, int result) {
  char code[32];
  std::snprintf(code, sizeof code, format, result);
  return code;
}
