// The application object as the lower layers see it: the application services of the
// foundation, the host of the connection dialogs and the host of the data store, each one a
// face over CVRLMMainteConsoleApp.
#pragma once

#include "console/connect/ClsConnectHost.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataStoreHost.h"

class CVRLMMainteConsoleApp;

class CClsConsoleHost : public CClsAppServices, public CClsConnectHost, public CClsDataStoreHost {
 public:
  explicit CClsConsoleHost(CVRLMMainteConsoleApp& app) : m_app(app) {}

  // Shared by the three faces.
  int GetMode() const override;
  int GetInstallMode() const override;
  int GetModel() const override;
  int GetPbxType() const override;
  int ShowMessage(const SStoreMessage& message) override;
  CClsDataVersion& GetDataVersion() override;

  // CClsAppServices
  int GetLevel() const override;
  std::string GetProgramPath() const override;
  std::string GetLanguageFolder() const override;
  std::string GetCommLogPath() const override;
  HWND GetMainWnd() const override;
  CClsTextTable& GetTextTable() override;
  int AddRecentFile(const std::string& path) override;
  int RegisterDialog(int key, HWND dialog) override;
  void UnregisterDialog(int key, int serial) override;
  int GetOpenDialogCount() const override;
  int Scale(int length) const override;
  // The help id in force lives in the window manager (Help reads it there).
  void SetHelpId(int helpId) override;
  void ShowHelp(int helpId) override;
  int GetHelpId() const { return m_helpId; }

  // CClsConnectHost
  std::string GetProgrammerCode(int level) const override;
  int SetProgrammerCode(int level, const std::string& code) override;
  void SetLevel(int level) override;
  void SetMode(int mode) override;
  void SetConnectionKind(int kind) override;
  SConnectInfo GetConnectInfo() const override;
  void SetConnectInfo(const SConnectInfo& info) override;
  std::string GetProfilePath() const override;
  std::string GetCommPath() const override;
  std::string GetLastCommPath() const override;
  std::string GetSystemDataPath() const override;
  int LoadSystemDataFile(const std::string& path) override;
  CClsPbxIdentity& GetPbxIdentity() override;
  std::string GetText(UINT number) const override;
  CClsCommLink& GetLink() override;

  // CClsDataStoreHost
  std::string GetDefaultSystemDataPath() const override;
  int RemoveRecentFile(const std::string& path) override;
  int IsCustomizeNodeShown(int nodeId) const override;
  int SelectVersion(const std::vector<int>& path) override;
  const CClsPbxIdentity& GetPbxIdentity() const override;
  void OnDataVersionApplied() override;

 private:
  CVRLMMainteConsoleApp& m_app;
  int m_helpId = 0;
};
