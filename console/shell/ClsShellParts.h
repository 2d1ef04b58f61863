// What the main frame and the application object need of the screen framework (screens,
// registered dialogs, placements, screen help) and of the parts that come beside it (screen
// customisation, help, language dialog, program list, maintenance dialogs), behind one face.
// This class is also the stand-in while a part is not built: it keeps the registered dialogs
// and the window placements itself, offers every node, opens no screen and reports the other
// parts as not available.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Wnd.h"

class CClsScreenManager;
class CClsWindowManager;

// Results of the parts that run a dialog.
constexpr int kPartNotAvailable = -2;

class CClsShellParts {
 public:
  virtual ~CClsShellParts() = default;

  // The screen framework's managers; nullptr for the stand-ins.
  virtual CClsWindowManager* WindowManager() { return nullptr; }
  virtual CClsScreenManager* ScreenManager() { return nullptr; }

  // --- screens (the screen manager)
  // Opens (or activates) a screen; 1 when it is open, 0 when not, kPartNotAvailable without
  // the framework.
  virtual int OpenScreen(int screenId, int controlId);
  virtual int GetOpenScreenCount() const { return 0; }
  virtual int GetCurrentScreenId() const { return 0; }
  // TRUE when an open screen holds changes not yet committed.
  virtual BOOL AnyScreenChanged() { return FALSE; }
  // Commits every changed screen; FALSE when one refused.
  virtual BOOL CommitChangedScreens() { return TRUE; }
  // Closes every screen: commit TRUE commits the changed ones first and stops (FALSE) when one
  // refuses; forced closes them whatever they answer.
  virtual BOOL CloseAllScreens(BOOL commit, BOOL forced);

  // --- registered dialogs (the window manager)
  // Key 0 registers anonymously and returns a serial number; other keys return 0.
  virtual int RegisterDialog(int key, HWND dialog);
  virtual void UnregisterDialog(int key, int serial);
  virtual int GetRegisteredDialogCount() const;
  virtual BOOL IsDialogRegistered(int key) const;
  // Ends the registered dialogs: the ordinary way (Cancel) or as after a communication failure.
  virtual void EndRegisteredDialogs(BOOL ordinary);

  // --- placements and screen files (the window manager)
  virtual BOOL LoadScreenHelp(const std::string& path);
  // Placements by key (1 the main frame, 2 the side menu bar), kept in `file`.
  void SetPlacementFile(const std::string& file) { m_placementFile = file; }
  virtual BOOL ReadPlacement(int key, WINDOWPLACEMENT& placement);
  virtual BOOL WritePlacement(int key, const WINDOWPLACEMENT& placement);

  // --- screen customisation: 1 when the node (kind 0 screens and folders, 1 menu items) is
  // offered at the level.
  virtual BOOL LoadCustomization() { return TRUE; }
  virtual int IsNodeShown(int kind, int node, int level) const;

  // --- the other parts; each returns kPartNotAvailable when it is not built.
  virtual int ShowHelp(int helpId);
  virtual int RunLanguageDialog(CWnd* parent);
  virtual int RunScreenCustomizeDialog(CWnd* parent);
  virtual int ShowProgramList(BOOL show);
  virtual void RebuildProgramList() {}
  virtual int PrintScreen();
  virtual int PrintAll();
  // The print commands (console/print/PrintCommands.h binds them); while none are set, printing
  // is not available.
  void SetPrintCommands(std::function<int()> printScreen, std::function<int()> printAll) {
    m_printScreen = std::move(printScreen);
    m_printAll = std::move(printAll);
  }
  // A maintenance dialog by command id or hidden message; error and place are set for a
  // result of 3 (communication failure).
  virtual int RunMaintenance(UINT what, WPARAM wParam, int& error, int& place);

  // Tells the user that a part is not built yet.
  static void TellNotAvailable(const char* what);

 protected:
  struct SDialog {
    int key;
    HWND wnd;
    int serial;
  };
  std::vector<SDialog> m_dialogs;
  int m_nextSerial = 1;
  std::string m_placementFile;
  std::function<int()> m_printScreen;
  std::function<int()> m_printAll;
};
