// The maintenance host over the console's application object.
#pragma once

#include "console/maintenance/ClsMaintenanceHost.h"

class CVRLMMainteConsoleApp;

class CClsMaintenanceAppHost : public CClsMaintenanceHost {
 public:
  explicit CClsMaintenanceAppHost(CVRLMMainteConsoleApp& app) : m_app(app) {}

  CClsCommunication& GetCommunication() override;
  CClsSystemData& GetDataManager() override;
  const CClsPbxIdentity& GetPbxIdentity() const override;
  int GetMode() const override;
  void SetMode(int mode) override;
  int GetLevel() const override;
  int GetModel() const override;
  int GetPbxType() const override;
  int GetOpenScreenCount() const override;
  std::string GetMapPath() const override;
  std::string GetHiddenSelectStatePath() const override;
  int ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                  const std::string& code) override;
  void ShowHelp(int helpId) override;

 private:
  CVRLMMainteConsoleApp& m_app;
};
