// The shell's parts over the screen framework.
#include "console/shell/ClsFrameworkParts.h"

int CClsFrameworkParts::OpenScreen(int screenId, int controlId) { return m_screens.OpenScreen(screenId, controlId); }

int CClsFrameworkParts::GetOpenScreenCount() const {
  std::vector<int> ids;
  std::vector<HWND> views;
  return m_windows.GetOpenScreens(ids, views);
}

int CClsFrameworkParts::GetCurrentScreenId() const {
  int id = 0;
  HWND view = 0;
  return m_windows.GetCurrentScreen(id, view) != 0 ? id : 0;
}

BOOL CClsFrameworkParts::AnyScreenChanged() { return m_screens.AnyScreenChanged(0) != 0 ? TRUE : FALSE; }
BOOL CClsFrameworkParts::CommitChangedScreens() { return m_screens.CommitAllScreens() != 0 ? TRUE : FALSE; }

BOOL CClsFrameworkParts::CloseAllScreens(BOOL commit, BOOL forced) {
  return m_screens.CloseAllScreens(forced != 0 || commit == 0 ? TRUE : FALSE) != 0 ? TRUE : FALSE;
}

int CClsFrameworkParts::RegisterDialog(int key, HWND dialog) { return m_windows.RegisterDialog(key, dialog); }
void CClsFrameworkParts::UnregisterDialog(int key, int serial) { m_windows.UnregisterDialog(key, serial); }

int CClsFrameworkParts::GetRegisteredDialogCount() const {
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  m_windows.GetOpenDialogs(keys, dialogs);
  return static_cast<int>(keys.size());
}

BOOL CClsFrameworkParts::IsDialogRegistered(int key) const {
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  m_windows.GetOpenDialogs(keys, dialogs);
  for (int k : keys) {
    if (k == key) return TRUE;
  }
  return FALSE;
}

void CClsFrameworkParts::EndRegisteredDialogs(BOOL /*ordinary*/) { m_screens.CloseAllDialogs(0); }

BOOL CClsFrameworkParts::LoadScreenHelp(const std::string& path) {
  const auto cut = path.find_last_of('/');
  if (cut != std::string::npos) m_windows.SetHelpFolder(path.substr(0, cut));
  return m_windows.LoadScreenHelp(path) == 0 ? TRUE : FALSE;
}

BOOL CClsFrameworkParts::ReadPlacement(int key, WINDOWPLACEMENT& placement) {
  WINDOWPLACEMENT p;
  m_windows.LoadWindowPlacement(p, key);
  if (p.rcNormalPosition.right <= 0 && p.rcNormalPosition.bottom <= 0) return FALSE;
  placement = p;
  return TRUE;
}

BOOL CClsFrameworkParts::WritePlacement(int key, const WINDOWPLACEMENT& placement) {
  m_windows.SaveWindowPlacement(placement, key);
  return TRUE;
}
