// The install host over the application object.
#include "console/maintenance/ClsInstallAppHost.h"

#include <algorithm>

#include "console/core/ClsRegistry.h"
#include "console/shell/MainFrame.h"
#include "console/shell/VRLMMainteConsoleApp.h"

int CClsInstallAppHost::GetInstallMode() const { return m_app.GetInstallMode(); }
void CClsInstallAppHost::SetInstallMode(int mode) { m_app.SetInstallMode(mode); }
std::string CClsInstallAppHost::GetRomPath() const { return m_app.GetRomPath(); }
void CClsInstallAppHost::SetRomPath(const std::string& path) { m_app.SetRomPath(path); }
int CClsInstallAppHost::GetRomVerDown() const { return m_app.GetRomVerDown(); }
std::string CClsInstallAppHost::GetDataVersion() const { return m_app.GetDataVersion().GetDataVersionText(); }
void CClsInstallAppHost::ApplyDataVersion(int redetect) { m_app.ApplyDataVersion(redetect); }
std::string CClsInstallAppHost::GetBackupFolder() const { return m_app.GetDataPath(); }
std::string CClsInstallAppHost::GetSysOpenPath() const { return m_app.GetSysOpenPath(); }
void CClsInstallAppHost::SaveSysOpenPath(const std::string& path) const { m_app.SaveSysOpenPath(path); }

int CClsInstallAppHost::GetReconnectWait() const {
  CClsRegistry registry;
  DWORD wait = kReconnectWaitDefault;
  if (registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == ERROR_SUCCESS) {
    if (registry.GetDword("InstallReconnectWait", wait) != ERROR_SUCCESS) wait = kReconnectWaitDefault;
    registry.Close();
  }
  return std::clamp(static_cast<int>(std::min<DWORD>(wait, kReconnectWaitMax)), kReconnectWaitMin, kReconnectWaitMax);
}

void CClsInstallAppHost::SetCommErrorSuppressed(int suppressed) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->SetCommErrorSuppressed(suppressed);
}

void CClsInstallAppHost::RefreshAfterUpdate() {
  CMainFrame* frame = m_app.GetMainFrame();
  if (frame == nullptr) return;
  frame->RebuildMenuBar();
  frame->ShowSideBar(TRUE);
  frame->UpdateDateTimeNode();
  frame->UpdateChargeFolder();
}
