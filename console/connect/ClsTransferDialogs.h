// CClsDataTransfer through the two transfer dialogs: what the system data manager is given in
// the console.
#pragma once

#include "console/core/ClsDataTransfer.h"

class CWnd;

class CClsTransferDialogs : public CClsDataTransfer {
 public:
  explicit CClsTransferDialogs(CWnd* parent = nullptr) : m_parent(parent) {}
  int RunDataGetting(const SDataGettingRequest& request, int& resultCode) override;
  int RunDataSetting(const SDataSettingRequest& request, int& resultCode) override;

 private:
  CWnd* m_parent;
};
