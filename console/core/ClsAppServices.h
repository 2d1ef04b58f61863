// What console/core (and the connection dialogs) need of the application object and its shell
// (modes, level, model, folders, main window, window manager, recent files), as one small
// interface that the shell implements; tests install a double (tests/console/core/FakeAppServices.h).
#pragma once

#include <string>

#include "platform/base/Types.h"

class CClsTextTable;

class CClsAppServices {
 public:
  virtual ~CClsAppServices() = default;

  // Application modes: 1 before logon, 2 idle, 3 new document, 4 opened document, 5 to 7 online.
  virtual int GetMode() const = 0;
  // Programmer level: 0 none yet, 1 installer, 2 user.
  virtual int GetLevel() const = 0;
  virtual int GetInstallMode() const = 0;
  // Model/country index 0 to 26.
  virtual int GetModel() const = 0;
  virtual int GetPbxType() const = 0;

  // Folders, without a trailing separator.
  virtual std::string GetProgramPath() const = 0;
  virtual std::string GetLanguageFolder() const = 0;
  virtual std::string GetCommLogPath() const = 0;

  // The main frame's window; 0 while there is none.
  virtual HWND GetMainWnd() const = 0;

  // The application's text table (the one every text number is read from).
  virtual CClsTextTable& GetTextTable() = 0;

  // Recent-file list of the current level; returns nonzero when the path was taken.
  virtual int AddRecentFile(const std::string& path) = 0;

  // Window manager: dialogs by key (key 0 registers anonymously and returns a new serial
  // number; other keys return 0), their removal (by key, or by serial number for key 0), and the
  // display scaling of layout lengths.
  virtual int RegisterDialog(int key, HWND dialog) = 0;
  virtual void UnregisterDialog(int key, int serial) = 0;
  // Number of dialogs registered now (keyed and anonymous); the logon drops key presses while
  // any is open. The default suits services without a window manager.
  virtual int GetOpenDialogCount() const { return 0; }
  virtual int Scale(int length) const = 0;
  virtual void SetHelpId(int helpId) = 0;
  // The Help button and F1 of a dialog: its page opened. The default only makes the id the
  // current one, for services that show no help.
  virtual void ShowHelp(int helpId) { SetHelpId(helpId); }

  // The one instance (none until the shell, or a test, installs it). The caller keeps ownership.
  static CClsAppServices* Get();
  // A layout length scaled for the display by the current services; unscaled without them.
  static int ScaleLength(int length) {
    const CClsAppServices* app = Get();
    return app != nullptr ? app->Scale(length) : length;
  }
  static void Set(CClsAppServices* services);
};
