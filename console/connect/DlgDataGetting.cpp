// The data-getting dialog.
#include "console/connect/DlgDataGetting.h"

#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsTransferProgress.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgDataGetting, CDialog)
  ON_MESSAGE(CDlgDataGetting::kSnapPointer, &CDlgDataGetting::OnSnapPointer)
END_MESSAGE_MAP()

CDlgDataGetting::CDlgDataGetting(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgDataGetting::~CDlgDataGetting() = default;

int CDlgDataGetting::SetDataBuffer(CClsDataBlockStore* store) {
  if (store == nullptr) return 0;
  m_request.store = store;
  return 1;
}

BOOL CDlgDataGetting::OnInitDialog() {
  CDialog::OnInitDialog();
  const auto onProgress = [this](int position) { ShowProgress(position); };
  if (!CClsTransferProgress::Begin(this, m_getter, m_request, kAnimation, onProgress)) return TRUE;
  CClsAppServices* app = CClsAppServices::Get();
  if (m_request.shown == 0) {
    // A silent read: below every other window, and never shown.
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  CClsConnectUi::ApplyFont(this, m_font);
  CClsTransferProgress::ResetBar(this, kProgress);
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
  CClsTransferProgress::PlayClip(this, kAnimation, 280);
  CClsConnectUi::CenterWithin(this);
  // The pointer goes to the default button (Cancel) when the user's option asks for it; posted,
  // because the window layer places the dialog finally only when it shows it.
  PostMessage(kSnapPointer, 0, 0);
  return TRUE;
}

LRESULT CDlgDataGetting::OnSnapPointer(WPARAM, LPARAM) {
  if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel != nullptr && IsWindowVisible()) {
    RECT r;
    cancel->GetWindowRect(&r);
    CClsConnectUi::SnapCursorToButton(r);
  }
  return 0;
}

void CDlgDataGetting::ShowProgress(int position) {
  if (m_request.shown == 0) return;
  CClsTransferProgress::ShowPosition(this, kProgress, kPercent, TextNo(13010), position);
}

void CDlgDataGetting::OnOK() { OnCancel(); }

void CDlgDataGetting::OnCancel() {
  if (m_getter && !m_getter->IsFinished()) m_getter->Cancel();
}
