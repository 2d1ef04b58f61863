// The screen framework as the shell's part for screens, registered dialogs, placements and the
// screen help list (CClsShellParts): it owns the window manager and the screen manager and is the
// screen host the child frames and views talk to. The application hands it what only the
// application has (data manager, main frame, document template, menu and tab strip) as hooks.
//
//   auto parts = std::make_unique<CClsFrameworkParts>(hooks);
//   parts->GetWindowManager().SetScreenInfoPath(installPath + "/ScreenInfo.ini");
//   parts->GetWindowManager().SetHelpFolder(helpFolder);
//   app.SetParts(std::move(parts));   // installs itself as the screen host
#pragma once

#include <functional>
#include <memory>

#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/ClsShellParts.h"
#include "console/shell/ClsWindowManager.h"

class CClsSystemData;

struct SFrameworkHooks {
  CClsSystemData* dataManager = nullptr;
  std::function<CMDIFrameWnd*()> mainFrame;
  std::function<CDocument*()> newScreenDocument;
  std::function<int()> dataMajorVersion;
  std::function<int()> level;
  std::function<void()> rebuildMenuBar;
  std::function<void()> rescrollTabStrip;
  std::function<void(int screenId, bool open)> screenOpenedOrClosed;
  std::function<IconHandle*(int screenId)> screenIcon;
};

class CClsFrameworkParts : public CClsShellParts {
 public:
  explicit CClsFrameworkParts(SFrameworkHooks hooks);
  CClsFrameworkParts(SFrameworkHooks hooks, unsigned int dpi);
  ~CClsFrameworkParts() override;

  CClsWindowManager& GetWindowManager() { return m_windows; }
  CClsScreenManager& GetScreenManager() { return m_screens; }
  CClsScreenHost& GetScreenHost();
  CClsWindowManager* WindowManager() override { return &m_windows; }
  CClsScreenManager* ScreenManager() override { return &m_screens; }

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
  // The ordinary way spares the installer's customisation dialogs (keys 1 and 4101 to 4105).
  void EndRegisteredDialogs(BOOL ordinary) override;
  BOOL LoadScreenHelp(const std::string& path) override;
  // Keys 1 (main frame) and 2 (side menu bar) in ScreenInfo.ini like every screen's.
  BOOL ReadPlacement(int key, WINDOWPLACEMENT& placement) override;
  BOOL WritePlacement(int key, const WINDOWPLACEMENT& placement) override;

  // The program list's texts of a screen's note key for the note line; 0 and both empty without
  // a program list (a part that has one overrides this, as it overrides ShowHelp and IsNodeShown,
  // which the screens' help button and their opening check call).
  virtual int GetProgramItemTexts(int screenId, int noteKey, std::string& number, std::string& title);

 private:
  class CHost;
  SFrameworkHooks m_hooks;
  CClsWindowManager m_windows;
  CClsScreenManager m_screens;
  std::unique_ptr<CHost> m_host;
};
