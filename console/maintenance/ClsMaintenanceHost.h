// What the maintenance and service dialogs need of the application beyond CClsAppServices (texts,
// main window, window manager, scale): the communication object, the system data manager, the
// connected PBX's identity, the mode they change, the files they read, the coded message box and
// help. The application implements it (CClsMaintenanceAppHost); tests may fake it.
#pragma once

#include <string>

#include "platform/base/Types.h"

class CClsCommunication;
class CClsPbxIdentity;
class CClsSystemData;

class CClsMaintenanceHost {
 public:
  virtual ~CClsMaintenanceHost() = default;

  virtual CClsCommunication& GetCommunication() = 0;
  virtual CClsSystemData& GetDataManager() = 0;
  virtual const CClsPbxIdentity& GetPbxIdentity() const = 0;

  // Application mode 1 to 7 (5 to 7 online), programmer level (1 installer), the console's
  // model/country index and the installation's PBX kind.
  virtual int GetMode() const = 0;
  virtual void SetMode(int mode) = 0;
  virtual int GetLevel() const = 0;
  virtual int GetModel() const = 0;
  virtual int GetPbxType() const = 0;
  virtual int GetOpenScreenCount() const = 0;

  // The memory map file and the hidden programming selection file (empty when not set).
  virtual std::string GetMapPath() const = 0;
  virtual std::string GetHiddenSelectStatePath() const = 0;

  // The coded message box, modal: icon 16 stop, 32 question, 48 exclamation, 64 information;
  // button sets as CDlgMessageDialog's. Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
  virtual int ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                          const std::string& code) = 0;
  virtual void ShowHelp(int helpId) = 0;

  // The one instance the dialogs use (none until the application, or a test, installs it).
  static CClsMaintenanceHost* Get();
  static void Set(CClsMaintenanceHost* host);
};
