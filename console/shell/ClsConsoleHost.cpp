// The application object's faces for the foundation, the connection dialogs and the data store.
#include "console/shell/ClsConsoleHost.h"

#include "console/core/ui/DlgVerSelect.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/VRLMMainteConsoleApp.h"

int CClsConsoleHost::GetMode() const { return m_app.GetMode(); }
int CClsConsoleHost::GetInstallMode() const { return m_app.GetInstallMode(); }
int CClsConsoleHost::GetModel() const { return m_app.GetModel(); }
int CClsConsoleHost::GetPbxType() const { return m_app.GetPbxType(); }
int CClsConsoleHost::ShowMessage(const SStoreMessage& m) {
  const int buttonSet = m.buttons == 4 ? 4 : 0;
  return m_app.ShowMessage(m.icon, buttonSet, m.defaultButton, m.text, m.code, m.lines);
}
CClsDataVersion& CClsConsoleHost::GetDataVersion() { return m_app.GetDataVersion(); }

int CClsConsoleHost::GetLevel() const { return m_app.GetLevel(); }
std::string CClsConsoleHost::GetProgramPath() const { return m_app.GetInstallPath(); }
std::string CClsConsoleHost::GetLanguageFolder() const { return m_app.GetLanguageFolder(); }
std::string CClsConsoleHost::GetCommLogPath() const { return m_app.GetCommLogPath(); }
HWND CClsConsoleHost::GetMainWnd() const { return m_app.m_pMainWnd != nullptr ? m_app.m_pMainWnd->m_hWnd : 0; }
CClsTextTable& CClsConsoleHost::GetTextTable() { return m_app.GetTextTable(); }
int CClsConsoleHost::AddRecentFile(const std::string& path) { return m_app.AddRecentFile(path); }
int CClsConsoleHost::RegisterDialog(int key, HWND dialog) { return m_app.GetParts().RegisterDialog(key, dialog); }
void CClsConsoleHost::UnregisterDialog(int key, int serial) { m_app.GetParts().UnregisterDialog(key, serial); }
int CClsConsoleHost::GetOpenDialogCount() const { return m_app.GetParts().GetRegisteredDialogCount(); }
int CClsConsoleHost::Scale(int length) const {
  // The one display scale is the window manager's.
  const CClsWindowManager* windows = m_app.GetWindowManager();
  return windows != nullptr ? windows->Scale(length) : length;
}

void CClsConsoleHost::SetHelpId(int helpId) {
  m_helpId = helpId;
  if (CClsWindowManager* windows = m_app.GetWindowManager()) windows->SetHelpId(helpId);
}

void CClsConsoleHost::ShowHelp(int helpId) {
  SetHelpId(helpId);
  m_app.GetParts().ShowHelp(helpId);
}

std::string CClsConsoleHost::GetProgrammerCode(int level) const {
  std::string code;
  m_app.GetProgrammerCode(level, code);
  return code;
}
int CClsConsoleHost::SetProgrammerCode(int level, const std::string& code) { return m_app.SetProgrammerCode(level, code); }
void CClsConsoleHost::SetLevel(int level) { m_app.SetLevel(level); }
void CClsConsoleHost::SetMode(int mode) { m_app.SetMode(mode); }
void CClsConsoleHost::SetConnectionKind(int kind) { m_app.SetConnectionKind(kind); }
SConnectInfo CClsConsoleHost::GetConnectInfo() const { return m_app.GetConnectInfo(); }
void CClsConsoleHost::SetConnectInfo(const SConnectInfo& info) { m_app.SetConnectInfo(info); }
std::string CClsConsoleHost::GetProfilePath() const { return m_app.GetProfilePath(); }
std::string CClsConsoleHost::GetCommPath() const { return m_app.GetCommPath(); }
std::string CClsConsoleHost::GetLastCommPath() const { return m_app.GetLastCommPath(); }
std::string CClsConsoleHost::GetSystemDataPath() const { return m_app.GetSystemDataPath(0); }
int CClsConsoleHost::LoadSystemDataFile(const std::string& path) {
  if (m_app.GetDataManager().LoadFile(path, m_app.GetPbxType()) != kDataDone) return 0;
  m_app.SetSystemDataPath(path, 0);
  m_app.SaveSysOpenPath(path);
  return 1;
}
CClsPbxIdentity& CClsConsoleHost::GetPbxIdentity() { return m_app.GetPbxIdentity(); }
std::string CClsConsoleHost::GetText(UINT number) const { return m_app.GetText(number); }
CClsCommLink& CClsConsoleHost::GetLink() { return m_app.GetLink(); }

std::string CClsConsoleHost::GetDefaultSystemDataPath() const { return m_app.GetDefaultSystemDataPath(); }
int CClsConsoleHost::RemoveRecentFile(const std::string& path) { return m_app.RemoveRecentFile(path); }
int CClsConsoleHost::IsCustomizeNodeShown(int nodeId) const {
  return m_app.GetParts().IsNodeShown(0, nodeId, m_app.GetLevel());
}
int CClsConsoleHost::SelectVersion(const std::vector<int>& path) {
  return CDlgVerSelect::Select(path, m_app.m_pMainWnd);
}
const CClsPbxIdentity& CClsConsoleHost::GetPbxIdentity() const { return m_app.GetPbxIdentity(); }
void CClsConsoleHost::OnDataVersionApplied() {
  m_app.GetFeatureTable().Rebuild();
  m_app.GetParts().RebuildProgramList();
}

