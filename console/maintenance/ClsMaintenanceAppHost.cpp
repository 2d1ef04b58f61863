// The maintenance host over the application object.
#include "console/maintenance/ClsMaintenanceAppHost.h"

#include "console/shell/VRLMMainteConsoleApp.h"

CClsCommunication& CClsMaintenanceAppHost::GetCommunication() { return m_app.GetCommunication(); }
CClsSystemData& CClsMaintenanceAppHost::GetDataManager() { return m_app.GetDataManager(); }
const CClsPbxIdentity& CClsMaintenanceAppHost::GetPbxIdentity() const {
  return const_cast<CVRLMMainteConsoleApp&>(m_app).GetPbxIdentity();
}
int CClsMaintenanceAppHost::GetMode() const { return m_app.GetMode(); }
void CClsMaintenanceAppHost::SetMode(int mode) { m_app.SetMode(mode); }
int CClsMaintenanceAppHost::GetLevel() const { return m_app.GetLevel(); }
int CClsMaintenanceAppHost::GetModel() const { return m_app.GetModel(); }
int CClsMaintenanceAppHost::GetPbxType() const { return m_app.GetPbxType(); }
int CClsMaintenanceAppHost::GetOpenScreenCount() const { return m_app.GetParts().GetOpenScreenCount(); }
std::string CClsMaintenanceAppHost::GetMapPath() const { return m_app.GetMapPath(); }
std::string CClsMaintenanceAppHost::GetHiddenSelectStatePath() const { return m_app.GetHiddenSelectStatePath(); }

int CClsMaintenanceAppHost::ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                                        const std::string& code) {
  return m_app.ShowMessage(icon, buttonSet, defaultButton, text, code);
}

void CClsMaintenanceAppHost::ShowHelp(int helpId) { m_app.GetParts().ShowHelp(helpId); }
