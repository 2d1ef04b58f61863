// The console's one application object: it owns every long-lived component (text table, data
// manager, communication object, data version, feature table, the shell's parts), holds the
// settings and the state every part reads (mode, level, model, PBX kind, connection kind) and
// runs the start-up: settings, one instance per user, main frame, logon.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/ClsCommunication.h"
#include "comm/CommTypes.h"
#include "console/connect/ClsCommunicationLink.h"
#include "console/connect/ClsTransferDialogs.h"
#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsFeatureTable.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/ClsConsoleHost.h"
#include "console/shell/ClsShellParts.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"

class CClsWindowManager;
class CMainFrame;
struct SExtrasHooks;
struct SFrameworkHooks;

class CVRLMMainteConsoleApp : public CWinApp {
 public:
  // Makes the parts of the shell (screen framework and the parts beside it) for the application;
  // without one the stand-ins of CClsShellParts serve.
  using PartsFactory = std::function<std::unique_ptr<CClsShellParts>(CVRLMMainteConsoleApp&)>;
  explicit CVRLMMainteConsoleApp(PartsFactory makeParts = {});
  ~CVRLMMainteConsoleApp() override;

  // The running application (nullptr when none).
  static CVRLMMainteConsoleApp* Get();

  BOOL InitInstance() override;
  // The steps of start-up around the logon: the main frame made (hidden), and everything after
  // a logon that ended with OK (the frame's bars made and the side bar filled, menus, title,
  // placement, the mode applied; FALSE when the bars cannot be made).
  BOOL CreateMainFrame();
  BOOL CompleteStartUp();
  int ExitInstance() override;
  CDocument* OpenDocumentFile(const char* pathName) override;

  // --- state
  int GetMode() const { return m_mode; }
  int GetLevel() const { return m_level; }
  int GetLanguage() const { return m_language; }
  int GetModel() const { return m_model; }
  int GetInstallMode() const { return m_installMode; }
  int GetInstallLanguage() const { return m_installLanguage; }
  int GetPbxType() const { return m_pbxType; }
  int GetConnectionKind() const { return m_connectionKind; }
  int GetRomVerDown() const { return m_romVerDown; }
  bool SettingsFailed() const { return m_settingsFailed != 0; }
  bool IsStarted() const { return m_started != 0; }
  int SetMode(int mode);
  int SetLevel(int level);
  int SetInstallMode(int mode);
  int SetConnectionKind(int kind);
  void SetConnectInfo(const SConnectInfo& info) { m_connectInfo = info; }
  const SConnectInfo& GetConnectInfo() const { return m_connectInfo; }
  int SetProgrammerCode(int level, const std::string& code);
  int GetProgrammerCode(int level, std::string& code) const;
  int SetLanguage(int language);
  int GetLanguageName(std::string& name) const;

  // --- recent files
  const std::vector<std::string>* GetLevelRecentFiles() const;
  int AddRecentFile(const std::string& path);
  int RemoveRecentFile(const std::string& path);
  void SyncRecentFileMenu();

  // --- paths
  int SetSystemDataPath(const std::string& path, int registryOnly);
  std::string GetSystemDataPath(int takeHandOver);
  const std::string& GetDefaultSystemDataPath() const { return m_defaultSystemDataPath; }
  const std::string& GetMapPath() const { return m_mapPath; }
  const std::string& GetCommPath() const { return m_commPath; }
  const std::string& GetLastCommPath() const { return m_lastCommPath; }
  const std::string& GetInstallPath() const { return m_installPath; }
  // The writable folder of this installation's own files (programmer codes, customisation,
  // placements); the install path when no other is set.
  const std::string& GetDataPath() const { return m_dataPath; }
  const std::string& GetCommLogPath() const { return m_commLogPath; }
  const std::string& GetProfilePath() const { return m_profilePath; }
  const std::string& GetHiddenSelectStatePath() const { return m_hiddenSelectStatePath; }
  int SetRomPath(const std::string& path);
  std::string GetRomPath();
  std::string GetLanguageFolder() const;
  std::string GetHelpFolder() const;
  const std::string& GetVersionText() const { return m_versionText; }
  const std::string& GetTitle() const { return m_title; }
  // The last-used folder of the file dialogs.
  std::string GetSysOpenPath() const;
  void SaveSysOpenPath(const std::string& path) const;

  static int IsPbxTypeCompatible(int installed, int found, int strict);
  void ApplyDataVersion(int redetect);
  int RunInstallCheckOnConnect();
  CDocument* NewScreenDocument();

  // --- components
  CClsTextTable& GetTextTable() { return m_textTable; }
  std::string GetText(UINT number) const { return m_textTable.GetText(number); }
  CClsSystemData& GetDataManager() { return *m_dataManager; }
  const CClsSystemData& GetDataManagerConst() const { return *m_dataManager; }
  CClsCommunication& GetCommunication() { return *m_communication; }
  CClsCommunicationLink& GetLink() { return *m_link; }
  CClsPbxIdentity& GetPbxIdentity() { return m_pbxInfo; }
  CClsDataVersion& GetDataVersion() { return m_dataVersion; }
  CClsFeatureTable& GetFeatureTable() { return m_featureTable; }
  CClsShellParts& GetParts() { return *m_parts; }
  const CClsShellParts& GetParts() const { return *m_parts; }
  // The screen framework's window manager; nullptr with the stand-in parts.
  CClsWindowManager* GetWindowManager() const;
  // A test puts parts of its own in place; the application owns them.
  void SetParts(std::unique_ptr<CClsShellParts> parts);
  // What the screen framework and the parts beside it need of the application.
  SFrameworkHooks MakeFrameworkHooks();
  SExtrasHooks MakeExtrasHooks();
  CClsConsoleHost& GetHost() { return m_host; }
  CMainFrame* GetMainFrame() const;

  // The coded message box (1 OK, 6 Yes, 7 No, 2 Cancel). Button sets as CDlgMessageDialog's.
  int ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                  const std::string& code = "", int lines = 0);
  // Tests answer the boxes themselves: the hook gets what would be shown.
  std::function<int(const SStoreMessage&, int buttonSet)> m_messageHook;

  // Command line: the file to open.
  std::string m_commandLineFile;
  // The outcome of start-up for main(): nonzero ends the process with this status.
  int m_exitStatus = 0;

 private:
  int LoadSettings();
  int LoadProgrammerCodes();
  // The code in memory (what SetProgrammerCode keeps before it writes the file); false when the
  // level or the code is refused.
  bool KeepProgrammerCode(int level, const std::string& code);
  static std::string ProgrammerCodeFileText(const std::string& code);
  // Whether the level's file, read as `held`, is what SetProgrammerCode would write for `code`.
  static bool HoldsProgrammerCode(const std::string& file, const std::string& held, const std::string& code);
  int ReadRecentFiles(const char* levelKey, std::vector<std::string>& list);
  int WriteRecentFiles(int level);
  int RunLogon();
  void ApplyPlacement();
  void SetModeDirect2();

  CClsConsoleHost m_host;
  // Owned components, constructed in this order.
  CClsPbxIdentity m_pbxInfo;
  std::unique_ptr<CClsShellParts> m_ownParts;
  CClsShellParts* m_parts = nullptr;
  CClsTextTable m_textTable;
  std::unique_ptr<CClsCommunication> m_communication;
  std::unique_ptr<CClsCommunicationLink> m_link;
  CClsTransferDialogs m_transferDialogs;
  std::unique_ptr<CClsSystemData> m_dataManager;
  CClsDataVersion m_dataVersion;
  CClsFeatureTable m_featureTable;
  std::unique_ptr<CSingleInstance> m_instance;
  CDocTemplate* m_pDocTemplate = nullptr;  // owned by the application's template list

  int m_mode = 1;
  int m_level = 0;
  int m_language = 2;
  int m_installMode = 1;
  int m_model = 0;
  int m_installLanguage = 0;
  int m_pbxType = 0;
  int m_connectionKind = 0;
  SConnectInfo m_connectInfo{};
  int m_romVerDown = 0;
  int m_settingsFailed = 0;
  int m_started = 0;
  int m_appliedVersion = 0;
  std::string m_installerCode;
  std::string m_userCode;
  std::vector<std::string> m_installerRecentFiles;
  std::vector<std::string> m_userRecentFiles;

  std::string m_languagePath, m_installPath, m_dataPath, m_commLogPath, m_profilePath, m_helpPath;
  std::string m_commPath, m_lastCommPath, m_defaultSystemDataPath, m_mapPath, m_romPath;
  std::string m_hiddenSelectStatePath, m_systemDataPath, m_versionText = "3.000", m_title;
};
