// The data-getting dialog.
#include "console/connect/DlgDataGetting.h"

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

CDlgDataGetting::CDlgDataGetting(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgDataGetting::~CDlgDataGetting() = default;

int CDlgDataGetting::SetDataBuffer(CClsDataBlockStore* store) {
  if (store == nullptr) return 0;
  m_request.store = store;
  return 1;
}

BOOL CDlgDataGetting::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsConnectHost* host = CClsConnectHost::Get();
  CClsAppServices* app = CClsAppServices::Get();
  if (host == nullptr || app == nullptr) {
    EndDialog(kTransferFailed);
    return TRUE;
  }
  m_getter = std::make_unique<CClsDataGetter>(host->GetLink(), app->GetMode(), app->GetModel());
  m_getter->onProgress = [this](int position) { ShowProgress(position); };
  m_getter->onFinished = [this](int result) {
    if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
      clip->Stop();
      clip->Close();
    }
    EndDialog(result);
  };
  if (m_getter->Setup(m_request) == 0 || m_getter->Start() == 0) {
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
  CClsTextTable& texts = app->GetTextTable();
  SetDlgItemText(kLabel, texts.GetText(all ? 11956 : 13009).c_str());
  SetDlgItemText(kPercent, texts.FormatText(13010, 0).c_str());
  if (m_request.noCancel != 0) {
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
    SetDlgItemText(kCaution, texts.GetText(13015).c_str());
    if (CWnd* caution = GetDlgItem(kCaution)) caution->ShowWindow(SW_SHOW);
  } else {
    CClsConnectUi::ApplyText(this, IDCANCEL, TextNo(13011));
    if (CWnd* caution = GetDlgItem(kCaution)) caution->ShowWindow(SW_HIDE);
  }
  SetWindowText(texts.GetText(all ? 11955 : 13008));
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
    // The clip is decoration only: when neither resource is there, nothing plays.
    if (clip->Open(280) != FALSE || clip->Open(213) != FALSE) clip->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  }
  CClsConnectUi::CenterWithin(this);
  return TRUE;
}

void CDlgDataGetting::ShowProgress(int position) {
  if (m_request.shown == 0) return;
  if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress))) bar->SetPos(position);
  if (CClsAppServices* app = CClsAppServices::Get()) {
    SetDlgItemText(kPercent, app->GetTextTable().FormatText(13010, position / 10).c_str());
  }
}

void CDlgDataGetting::OnOK() { OnCancel(); }

void CDlgDataGetting::OnCancel() {
  if (m_getter && !m_getter->IsFinished()) m_getter->Cancel();
}
