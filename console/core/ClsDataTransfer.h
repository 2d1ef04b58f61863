// The two modal transfer dialogs of the system data manager, seen from the manager: the
// data-getting dialog reads items from the connected PBX into a store, the data-setting dialog
// sends items to it. The console's dialogs implement this; tests script it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsDataBlockStore;

// How a transfer dialog ends (its modal result).
constexpr int kTransferDone = 1;       // everything read or sent
constexpr int kTransferCancelled = 2;  // stopped by the user (data-getting only)
constexpr int kTransferFailed = 3;     // failed; the result code tells why

// What the manager sets on the data-getting dialog before it runs.
struct SDataGettingRequest {
  CClsDataBlockStore* store = nullptr;  // receives the items read
  BOOL allData = FALSE;                 // one show request for all the system data
  BOOL noCancel = FALSE;                // Cancel hidden and ignored
  BOOL shown = TRUE;                    // FALSE: a silent, hidden transfer
  std::vector<DWORD> ids;               // one-screen mode: the items to read, in order
  std::string logPath;                  // show-command log; empty when the log is off
};

// What the manager sets on the data-setting dialog before it runs.
struct SDataSettingRequest {
  CClsDataBlockStore* store = nullptr;  // all-data mode: the formatters read the items here
  BOOL allData = FALSE;
  std::vector<DWORD> allIds;            // all-data mode: the items to send
  std::vector<DWORD> ids;               // one-screen mode: the items ...
  std::vector<const BYTE*> blocks;      // ... and the caller's new block of each
  BOOL shown = TRUE;
  BOOL noCancel = FALSE;                // kept for the caller; the dialog has no cancel
  std::string logPath;                  // edit-command log; empty when the log is off
};

class CClsDataTransfer {
 public:
  virtual ~CClsDataTransfer() = default;
  // Each runs its dialog modally and returns kTransferDone, kTransferCancelled or
  // kTransferFailed; resultCode receives the dialog's result code (-1 when it has none, else
  // the communication result of the last answer or 175 for a refused request).
  virtual int RunDataGetting(const SDataGettingRequest& request, int& resultCode) = 0;
  virtual int RunDataSetting(const SDataSettingRequest& request, int& resultCode) = 0;
};
