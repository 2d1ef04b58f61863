// The data-setting dialog.
#include "console/connect/DlgDataSetting.h"

#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsTransferProgress.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

CDlgDataSetting::CDlgDataSetting(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgDataSetting::~CDlgDataSetting() = default;

int CDlgDataSetting::SetDataBuffer(CClsDataBlockStore* store) {
  if (store == nullptr) return 0;
  m_request.store = store;
  return 1;
}

BOOL CDlgDataSetting::OnInitDialog() {
  CDialog::OnInitDialog();
  const auto onProgress = [this](int position) {
    if (m_request.shown != 0) CClsTransferProgress::ShowPosition(this, kProgress, kPercent, TextNo(13016), position);
  };
  if (!CClsTransferProgress::Begin(this, m_setter, m_request, kAnimation, onProgress)) return TRUE;
  CClsTextTable& texts = CClsAppServices::Get()->GetTextTable();
  if (m_request.shown == 0) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  CClsConnectUi::ApplyFont(this, m_font);
  CClsTransferProgress::ResetBar(this, kProgress);
  const bool all = m_request.allData != 0;
  SetDlgItemText(kLabel, texts.GetText(all ? 11948 : 13014).c_str());
  SetDlgItemText(kPercent, texts.FormatText(13016, 0).c_str());
  SetDlgItemText(kCaution, texts.GetText(all ? 11950 : 13015).c_str());
  SetWindowText(texts.GetText(all ? 11947 : 13013));
  CClsTransferProgress::PlayClip(this, kAnimation, 278);
  CClsConnectUi::CenterWithin(this);
  return TRUE;
}
