// The progress-window handling shared by the data-getting and data-setting dialogs.
#include "console/connect/ClsTransferProgress.h"

#include "console/core/ClsTextTable.h"

void CClsTransferProgress::Finish(CDialog* dialog, int animationId, int result) {
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(dialog->GetDlgItem(animationId))) {
    clip->Stop();
    clip->Close();
  }
  dialog->EndDialog(result);
}

void CClsTransferProgress::ResetBar(CWnd* dialog, int progressId) {
  if (auto* bar = dynamic_cast<CProgressCtrl*>(dialog->GetDlgItem(progressId))) {
    bar->SetRange32(0, 1000);
    bar->SetPos(0);
  }
}

void CClsTransferProgress::ShowPosition(CWnd* dialog, int progressId, int percentId, UINT percentText, int position) {
  if (auto* bar = dynamic_cast<CProgressCtrl*>(dialog->GetDlgItem(progressId))) bar->SetPos(position);
  if (CClsAppServices* app = CClsAppServices::Get()) {
    dialog->SetDlgItemText(percentId, app->GetTextTable().FormatText(percentText, position / 10).c_str());
  }
}

void CClsTransferProgress::PlayClip(CWnd* dialog, int animationId, UINT resource) {
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(dialog->GetDlgItem(animationId))) {
    if (clip->Open(resource) != FALSE || clip->Open(213) != FALSE) {
      clip->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    }
  }
}
