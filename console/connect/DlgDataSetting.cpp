// The data-setting dialog.
#include "console/connect/DlgDataSetting.h"

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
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
  CClsConnectHost* host = CClsConnectHost::Get();
  CClsAppServices* app = CClsAppServices::Get();
  if (host == nullptr || app == nullptr) {
    EndDialog(kTransferFailed);
    return TRUE;
  }
  m_setter = std::make_unique<CClsDataSetter>(host->GetLink(), app->GetMode(), app->GetModel());
  CClsTextTable& texts = app->GetTextTable();
  m_setter->onProgress = [this, &texts](int position) {
    if (m_request.shown == 0) return;
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress))) bar->SetPos(position);
    SetDlgItemText(kPercent, texts.FormatText(13016, position / 10).c_str());
  };
  m_setter->onFinished = [this](int result) {
    if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
      clip->Stop();
      clip->Close();
    }
    EndDialog(result);
  };
  if (m_setter->Setup(m_request) == 0 || m_setter->Start() == 0) {
    EndDialog(kTransferFailed);
    return TRUE;
  }
  if (m_request.shown == 0) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  CClsConnectUi::ApplyFont(this, m_font);
  if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
    bar->SetRange32(0, 1000);
    bar->SetPos(0);
  }
  const bool all = m_request.allData != 0;
  SetDlgItemText(kLabel, texts.GetText(all ? 11948 : 13014).c_str());
  SetDlgItemText(kPercent, texts.FormatText(13016, 0).c_str());
  SetDlgItemText(kCaution, texts.GetText(all ? 11950 : 13015).c_str());
  SetWindowText(texts.GetText(all ? 11947 : 13013));
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
    // The clip is decoration only: when neither resource is there, nothing plays.
    if (clip->Open(278) != FALSE || clip->Open(213) != FALSE) clip->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  }
  CClsConnectUi::CenterWithin(this);
  return TRUE;
}
