// The RS-232C setup dialog.
#include "console/connect/DlgSetupRs232cInfo.h"

#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsRs232cControls.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgSetupRs232cInfo, CDialog)
  ON_BN_CLICKED(9, &CDlgSetupRs232cInfo::OnHelpButton)
END_MESSAGE_MAP()

BOOL CDlgSetupRs232cInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr std::pair<int, UINT> kTexts[] = {
      {0, TextNo(12061)},   {1063, TextNo(12062)}, {1070, TextNo(12063)}, {1297, TextNo(12065)},
      {1299, TextNo(12066)}, {1106, TextNo(12067)}, {1, TextNo(12094)},    {2, TextNo(12095)},
      {9, TextNo(12096)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  CClsConnectUi::ApplyFont(this, m_font);
  const SRs232cInfo port = m_settings != nullptr ? m_settings->Rs232c : SRs232cInfo{};
  if (CClsRs232cControls::Init(this, port, true) == FALSE) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  }
  return TRUE;
}

void CDlgSetupRs232cInfo::OnOK() {
  if (m_settings != nullptr) {
    CClsRs232cControls::Take(this, m_settings->Rs232c, "");
    if (CClsConnectHost* host = CClsConnectHost::Get()) {
      CClsConnectFiles::WritePortSettings(host->GetCommPath(), *m_settings);  // a failure is silent
    }
  }
  EndDialog(IDOK);
}

BOOL CDlgSetupRs232cInfo::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgSetupRs232cInfo::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4102);
}
