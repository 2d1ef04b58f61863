// The transfers through their dialogs.
#include "console/connect/ClsTransferDialogs.h"

#include "console/connect/DlgDataGetting.h"
#include "console/connect/DlgDataSetting.h"

int CClsTransferDialogs::RunDataGetting(const SDataGettingRequest& request, int& resultCode) {
  CDlgDataGetting dialog(m_parent);
  dialog.SetRequest(request);
  const INT_PTR result = dialog.DoModal();
  resultCode = dialog.GetResultCode();
  return result == kTransferDone || result == kTransferCancelled ? static_cast<int>(result) : kTransferFailed;
}

int CClsTransferDialogs::RunDataSetting(const SDataSettingRequest& request, int& resultCode) {
  CDlgDataSetting dialog(m_parent);
  dialog.SetRequest(request);
  const INT_PTR result = dialog.DoModal();
  resultCode = dialog.GetResultCode();
  return result == kTransferDone ? kTransferDone : kTransferFailed;
}
