// The shell's parts over the screen framework: screens through the screen manager, registered
// dialogs, placements and the screen help list through the window manager. The parts that are
// not built yet (customisation, help, language, program list, printing, maintenance) stay the
// stand-ins of CClsShellParts.
#pragma once

#include "console/shell/ClsScreenManager.h"
#include "console/shell/ClsShellParts.h"
#include "console/shell/ClsWindowManager.h"

class CClsFrameworkParts : public CClsShellParts {
 public:
  CClsWindowManager& Windows() { return m_windows; }
  CClsScreenManager& Screens() { return m_screens; }

  int OpenScreen(int screenId, int controlId) override;
  int GetOpenScreenCount() const override;
  int GetCurrentScreenId() const override;
  BOOL AnyScreenChanged() override;
  BOOL CommitChangedScreens() override;
  BOOL CloseAllScreens(BOOL commit, BOOL forced) override;

  int RegisterDialog(int key, HWND dialog) override;
  void UnregisterDialog(int key, int serial) override;
  int GetRegisteredDialogCount() const override;
  BOOL IsDialogRegistered(int key) const override;
  void EndRegisteredDialogs(BOOL ordinary) override;

  BOOL LoadScreenHelp(const std::string& path) override;
  void SetScreenInfoFile(const std::string& path) { m_windows.SetScreenInfoPath(path); }
  BOOL ReadPlacement(int key, WINDOWPLACEMENT& placement) override;
  BOOL WritePlacement(int key, const WINDOWPLACEMENT& placement) override;

 private:
  CClsWindowManager m_windows;
  CClsScreenManager m_screens;
};
