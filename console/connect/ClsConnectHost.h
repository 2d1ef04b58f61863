// What the logon, connect, programmer-code and profile code needs of the application object
// beyond CClsAppServices: levels and codes, modes, the stored connect request, the connection
// kind, the folders and files of the connection side, the PBX identity, the data version, the
// coded message box and the communication link. The application implements it; tests fake it.
#pragma once

#include <string>

#include "comm/CommTypes.h"
#include "console/core/ClsDataStoreHost.h"
#include "platform/base/Types.h"

class CClsCommLink;
class CClsDataVersion;
class CClsPbxIdentity;

class CClsConnectHost {
 public:
  virtual ~CClsConnectHost() = default;

  // Programmer codes by level (1 installer, 2 user). SetProgrammerCode: 1 when the level's
  // code file was written, 0 otherwise.
  virtual std::string GetProgrammerCode(int level) const = 0;
  virtual int SetProgrammerCode(int level, const std::string& code) = 0;
  virtual void SetLevel(int level) = 0;

  virtual int GetMode() const = 0;
  virtual void SetMode(int mode) = 0;
  virtual int GetInstallMode() const = 0;
  virtual int GetModel() const = 0;
  virtual int GetPbxType() const = 0;
  // 0 none, 1 RS-232C, 2 USB, 3 modem.
  virtual void SetConnectionKind(int kind) = 0;
  virtual SConnectInfo GetConnectInfo() const = 0;
  virtual void SetConnectInfo(const SConnectInfo& info) = 0;

  // Folders and files: the profile folder, the port settings file, the last choices file, the
  // system data file named on the command line.
  virtual std::string GetProfilePath() const = 0;
  virtual std::string GetCommPath() const = 0;
  virtual std::string GetLastCommPath() const = 0;
  virtual std::string GetSystemDataPath() const = 0;
  // Opens the system data file for the logon's open-file mode; 1 opened (it reports failures).
  virtual int LoadSystemDataFile(const std::string& path) = 0;

  virtual CClsPbxIdentity& GetPbxIdentity() = 0;
  virtual CClsDataVersion& GetDataVersion() = 0;
  // The coded message box, modal; its result (1 OK, 6 Yes, 7 No).
  virtual int ShowMessage(const SStoreMessage& message) = 0;
  virtual std::string GetText(UINT number) const = 0;

  virtual CClsCommLink& GetLink() = 0;

  // The one instance the dialogs use (none until the shell, or a test, installs it).
  static CClsConnectHost* Get();
  static void Set(CClsConnectHost* host);
};
