// CClsDataTransfer without windows: runs the data-getting and data-setting logic to its end by
// pumping the calling thread's messages (silent transfers, tools and tests). The console's
// dialogs (CDlgDataGetting, CDlgDataSetting) do the same with a visible window.
#pragma once

#include "console/core/ClsDataTransfer.h"

class CClsCommLink;
class CClsAppServices;

class CClsTransferRunner : public CClsDataTransfer {
 public:
  // appMode and model are read from the services at each run (null: mode 5, model 0).
  CClsTransferRunner(CClsCommLink& link, const CClsAppServices* services);
  int RunDataGetting(const SDataGettingRequest& request, int& resultCode) override;
  int RunDataSetting(const SDataSettingRequest& request, int& resultCode) override;

 private:
  CClsCommLink& m_link;
  const CClsAppServices* m_services;
};
