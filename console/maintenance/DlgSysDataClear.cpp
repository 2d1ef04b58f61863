// The System Data Clear dialog.
#include "console/maintenance/DlgSysDataClear.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/ui/Controls.h"

namespace {

constexpr DWORD kClearItem = 0x100003E7u;

// The five boxes and the place of each one's flag in the block.
struct SArea {
  int control;
  std::size_t flag;
};
constexpr SArea kAreas[] = {{CDlgSysDataClear::kSystem, 1},
                            {CDlgSysDataClear::kCo, 2},
                            {CDlgSysDataClear::kExtension, 3},
                            {CDlgSysDataClear::kDss, 4},
                            {CDlgSysDataClear::kSpeedDial, 6}};

}  // namespace

CDlgSysDataClear::CDlgSysDataClear(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

BOOL CDlgSysDataClear::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  const int ids[] = {kOk, kCancel, kHelp};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SubclassDlgItem(static_cast<UINT>(ids[i]), this);
  ApplyTexts({{0, 12486}, {kPrompt, 12487}, {kAll, 12494}, {kCustom, 12495}, {kSystem, 12488}, {kCo, 12489},
              {kExtension, 12490}, {kDss, 12491}, {kSpeedDial, 12493}, {kOk, 12496}, {kCancel, 12497},
              {kHelp, 12498}});
  ApplyFont();
  CheckRadioButton(kAll, kCustom, kAll);
  ChooseAll();
  if (CClsAppServices* app = CClsAppServices::Get()) app->SetHelpId(kHelpId);
  return TRUE;
}

void CDlgSysDataClear::ChooseAll() {
  for (const SArea& a : kAreas)
    if (CWnd* box = GetDlgItem(a.control)) box->EnableWindow(FALSE);
  m_block = SBlock{1, 0, 0, 0, 0, 0, 0};
  if (CWnd* ok = GetDlgItem(kOk)) ok->EnableWindow(TRUE);
}

void CDlgSysDataClear::ChooseCustom() {
  m_block = SBlock{};
  for (const SArea& a : kAreas) {
    if (CWnd* box = GetDlgItem(a.control)) box->EnableWindow(TRUE);
    m_block[a.flag] = IsDlgButtonChecked(a.control) == BST_CHECKED ? 1 : 0;
  }
  EnableOk();
}

void CDlgSysDataClear::OnAreaBox(int control) {
  m_block[0] = 0;
  for (const SArea& a : kAreas)
    if (a.control == control) m_block[a.flag] = IsDlgButtonChecked(control) == BST_CHECKED ? 1 : 0;
  EnableOk();
}

void CDlgSysDataClear::EnableOk() {
  bool any = false;
  for (const SArea& a : kAreas) any = any || IsDlgButtonChecked(a.control) == BST_CHECKED;
  if (CWnd* ok = GetDlgItem(kOk)) ok->EnableWindow(any ? TRUE : FALSE);
}

BOOL CDlgSysDataClear::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kAll: ChooseAll(); return TRUE;
      case kCustom: ChooseCustom(); return TRUE;
      case kOk: OnOK(); return TRUE;
      case kCancel: OnCancel(); return TRUE;
      case kHelp: OnHelpInfo(nullptr); return TRUE;
      default: break;
    }
    for (const SArea& a : kAreas) {
      if (a.control == id) {
        OnAreaBox(id);
        return TRUE;
      }
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgSysDataClear::OnOK() {
  // Enter while OK is disabled (Custom with nothing chosen) does nothing.
  if (CWnd* ok = GetDlgItem(kOk); ok == nullptr || !ok->IsWindowEnabled()) return;
  // What is cleared cannot be had back: asked once more; No leaves the choice open.
  if (Message(32, 4, AppText(12492), std::string(), 1) != IDYES) return;
  Clear();
}

void CDlgSysDataClear::Clear() {
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return;
  ShowWindow(SW_HIDE);
  BeginWaitCursor();
  CClsSystemData& data = host->GetDataManager();
  m_block[5] = 0;
  const CClsItemIdList list{kClearItem};
  data.SetInteractive(0);
  const int written = data.WriteItems(list, m_block.data(), TRUE);
  data.SetInteractive(1);
  EndWaitCursor();
  int result = 0;
  int place = 0;
  const bool hadError = data.TakeLastError(result, place) != FALSE;
  m_commResult = result;
  m_commPlace = kPlace;
  if (written == kDataDone) {
    // The PBX's data is not what the console held any more.
    data.Reset();
    Message(64, 0, AppText(12499));
    EndDialog(kMaintDone);
  } else if (written == kDataCommFailed) {
    EndDialog(kMaintCommFailed);
  } else {
    Message(16, 0, AppText(12500), hadError ? CodeOf("00%02X4902", result) : std::string("012F4902"));
    EndDialog(kMaintFailed);
  }
}

void CDlgSysDataClear::OnCancel() { EndDialog(kMaintFailed); }

BOOL CDlgSysDataClear::OnHelpInfo(HELPINFO*) {
  if (CClsMaintenanceHost* host = Host()) host->ShowHelp(kHelpId);
  return TRUE;
}
