// What the system data store needs of the application beyond CClsAppServices (which gives the
// mode, level, model, PBX kind, texts and AddRecentFile): the default file's path, removal from
// the recent-file list, the screen customisation, the coded message box, the version selection
// dialog, the connected PBX's identity and the data version object. The application object
// implements it; tests use a fake.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsDataVersion;
class CClsPbxIdentity;

// One coded message box as the data manager shows it.
struct SStoreMessage {
  int icon = 16;           // 16 stop, 48 exclamation, 64 information
  int buttons = 0;         // 0 OK, 4 Yes and No
  int defaultButton = 0;   // 0 first, 1 second (No)
  int lines = 0;           // 3 for the three-line form, else 0
  std::string text;        // the text shown
  std::string code;        // 8 upper-case hex digits, empty for none
};

class CClsDataStoreHost {
 public:
  virtual ~CClsDataStoreHost() = default;

  virtual std::string GetDefaultSystemDataPath() const = 0;
  virtual int RemoveRecentFile(const std::string& path) = 0;
  // 1 when the screen customisation shows the side-menu node at the current level.
  virtual int IsCustomizeNodeShown(int nodeId) const = 0;

  // Shows the box modally; returns its result (1 OK, 6 Yes, 7 No).
  virtual int ShowMessage(const SStoreMessage& message) = 0;
  // Runs the version selection dialog over the conversion path; the major chosen, 0 on Cancel.
  virtual int SelectVersion(const std::vector<int>& path) = 0;

  // The identity of the connected PBX and the data version object of the application.
  virtual const CClsPbxIdentity& GetPbxIdentity() const = 0;
  virtual CClsDataVersion& GetDataVersion() = 0;
  // The data version in force changed: the application rebuilds what depends on it.
  virtual void OnDataVersionApplied() = 0;
};

// Message box results.
constexpr int kStoreIdOk = 1;
constexpr int kStoreIdYes = 6;
constexpr int kStoreIdNo = 7;
