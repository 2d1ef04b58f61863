// The stand-in parts of the shell: registered dialogs and placements kept here.
#include "console/shell/ClsShellParts.h"

#include <cstdio>

#include "console/core/ClsRegistry.h"
#include "platform/ui/Dialog.h"

namespace {
const char* PlacementSection(int key) { return key == 1 ? "ID_MAIN_FRAME" : key == 2 ? "ID_SYSTEMMENU_BAR" : nullptr; }
}  // namespace

int CClsShellParts::OpenScreen(int /*screenId*/, int /*controlId*/) {
  TellNotAvailable("The settings screens are");
  return kPartNotAvailable;
}

BOOL CClsShellParts::CloseAllScreens(BOOL /*commit*/, BOOL /*forced*/) { return TRUE; }

int CClsShellParts::RegisterDialog(int key, HWND dialog) {
  if (key == 0) {
    const int serial = m_nextSerial++;
    m_dialogs.push_back({0, dialog, serial});
    return serial;
  }
  m_dialogs.push_back({key, dialog, 0});
  return 0;
}

void CClsShellParts::UnregisterDialog(int key, int serial) {
  for (auto it = m_dialogs.begin(); it != m_dialogs.end(); ++it) {
    if (it->key == key && (key != 0 || it->serial == serial)) {
      m_dialogs.erase(it);
      return;
    }
  }
}

int CClsShellParts::GetRegisteredDialogCount() const { return static_cast<int>(m_dialogs.size()); }

BOOL CClsShellParts::IsDialogRegistered(int key) const {
  for (const SDialog& d : m_dialogs) {
    if (d.key == key) return TRUE;
  }
  return FALSE;
}

void CClsShellParts::EndRegisteredDialogs(BOOL /*ordinary*/) {
  // Newest first: an inner dialog ends before the one that opened it. Each removes its own
  // entry when it ends, so the list is walked on a copy.
  const std::vector<SDialog> open = m_dialogs;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(it->wnd))) {
      if (dialog->IsModal()) dialog->EndDialog(IDCANCEL);
    } else if (it->wnd != 0) {
      ::PostMessage(it->wnd, WM_COMMAND, IDCANCEL, 0);
    }
  }
}

BOOL CClsShellParts::LoadScreenHelp(const std::string& /*path*/) { return TRUE; }

BOOL CClsShellParts::ReadPlacement(int key, WINDOWPLACEMENT& placement) {
  const char* section = PlacementSection(key);
  if (section == nullptr || m_placementFile.empty()) return FALSE;
  CClsRegistry ini;
  ini.SetIniFile(m_placementFile, true);
  std::string text;
  ini.ReadIniString(section, "Placement", "", text);
  WINDOWPLACEMENT p;
  int r[10];
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
                  &r[7], &r[8], &r[9]) != 10) {
    return FALSE;
  }
  p.flags = static_cast<UINT>(r[0]);
  p.showCmd = static_cast<UINT>(r[1]);
  p.ptMinPosition = POINT{r[2], r[3]};
  p.ptMaxPosition = POINT{r[4], r[5]};
  p.rcNormalPosition = RECT{r[6], r[7], r[8], r[9]};
  placement = p;
  return TRUE;
}

BOOL CClsShellParts::WritePlacement(int key, const WINDOWPLACEMENT& p) {
  const char* section = PlacementSection(key);
  if (section == nullptr || m_placementFile.empty()) return FALSE;
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", p.flags, p.showCmd,
                static_cast<long>(p.ptMinPosition.x), static_cast<long>(p.ptMinPosition.y),
                static_cast<long>(p.ptMaxPosition.x), static_cast<long>(p.ptMaxPosition.y),
                static_cast<long>(p.rcNormalPosition.left), static_cast<long>(p.rcNormalPosition.top),
                static_cast<long>(p.rcNormalPosition.right), static_cast<long>(p.rcNormalPosition.bottom));
  CClsRegistry ini;
  ini.SetIniFile(m_placementFile, true);
  return ini.WriteIniString(section, "Placement", text) == ERROR_SUCCESS ? TRUE : FALSE;
}

int CClsShellParts::IsNodeShown(int /*kind*/, int /*node*/, int /*level*/) const { return 1; }

int CClsShellParts::ShowHelp(int /*helpId*/) {
  TellNotAvailable("Help is");
  return kPartNotAvailable;
}

int CClsShellParts::RunLanguageDialog(CWnd* /*parent*/) {
  TellNotAvailable("The language dialog is");
  return kPartNotAvailable;
}

int CClsShellParts::RunScreenCustomizeDialog(CWnd* /*parent*/) {
  TellNotAvailable("Screen customisation is");
  return kPartNotAvailable;
}

int CClsShellParts::ShowProgramList(BOOL show) {
  if (show) TellNotAvailable("The program list is");
  return kPartNotAvailable;
}

int CClsShellParts::PrintScreen() {
  if (m_printScreen) return m_printScreen();
  TellNotAvailable("Printing is");
  return kPartNotAvailable;
}

int CClsShellParts::PrintAll() {
  if (m_printAll) return m_printAll();
  TellNotAvailable("Printing is");
  return kPartNotAvailable;
}

int CClsShellParts::RunMaintenance(UINT /*what*/, WPARAM /*wParam*/, int& /*error*/, int& /*place*/) {
  TellNotAvailable("The maintenance tools are");
  return kPartNotAvailable;
}

void CClsShellParts::TellNotAvailable(const char* what) {
  const std::string text = std::string(what) + " not part of this version of the console.";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}
