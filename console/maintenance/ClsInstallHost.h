// What the software install needs of the application beyond CClsMaintenanceHost: the install
// mode that carries a run across restarts, the ROM path setting, the version settings, the
// folders of its files, the waits, and the main frame's failure suppression and refresh. The
// application implements it (CClsInstallAppHost); tests and tools may fake it.
#pragma once

#include <string>

class CClsInstallHost {
 public:
  virtual ~CClsInstallHost() = default;

  // 1 none, 2 backup, 3 software update, 4 becomes 1, 5 restore; stored for the next start.
  virtual int GetInstallMode() const = 0;
  virtual void SetInstallMode(int mode) = 0;
  // The last ROM file chosen (or the folder to start the choice in).
  virtual std::string GetRomPath() const = 0;
  virtual void SetRomPath(const std::string& path) = 0;
  // Nonzero: the version checks of the choice are skipped.
  virtual int GetRomVerDown() const = 0;
  // The data version text in force ("N.000"), and its new application after an update.
  virtual std::string GetDataVersion() const = 0;
  virtual void ApplyDataVersion(int redetect) = 0;
  // The writable folder of the installation, which holds the backup.
  virtual std::string GetBackupFolder() const = 0;
  // The folder of the last file opened or saved, and storing it from a path.
  virtual std::string GetSysOpenPath() const = 0;
  virtual void SaveSysOpenPath(const std::string& path) const = 0;
  // Milliseconds between a restart of the PBX and the reconnect (the setting InstallReconnectWait).
  virtual int GetReconnectWait() const = 0;

  // The main frame: failures ignored while the PBX restarts; menus and side bar after an update.
  virtual void SetCommErrorSuppressed(int suppressed) = 0;
  virtual void RefreshAfterUpdate() = 0;

  // The one instance the install uses (none until the application, or a test, installs it).
  static CClsInstallHost* Get();
  static void Set(CClsInstallHost* host);
};
