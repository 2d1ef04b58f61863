// The install host over the console's application object and its main frame.
#pragma once

#include "console/maintenance/ClsInstallHost.h"

class CVRLMMainteConsoleApp;

class CClsInstallAppHost : public CClsInstallHost {
 public:
  // The wait between a restart of the PBX and the reconnect when the setting is absent, and
  // the range the setting is held to.
  static constexpr int kReconnectWaitDefault = 15000;
  static constexpr int kReconnectWaitMin = 100;
  static constexpr int kReconnectWaitMax = 600000;

  explicit CClsInstallAppHost(CVRLMMainteConsoleApp& app) : m_app(app) {}

  int GetInstallMode() const override;
  void SetInstallMode(int mode) override;
  std::string GetRomPath() const override;
  void SetRomPath(const std::string& path) override;
  int GetRomVerDown() const override;
  std::string GetDataVersion() const override;
  void ApplyDataVersion(int redetect) override;
  std::string GetBackupFolder() const override;
  std::string GetSysOpenPath() const override;
  void SaveSysOpenPath(const std::string& path) const override;
  int GetReconnectWait() const override;
  void SetCommErrorSuppressed(int suppressed) override;
  void RefreshAfterUpdate() override;

 private:
  CVRLMMainteConsoleApp& m_app;
};
