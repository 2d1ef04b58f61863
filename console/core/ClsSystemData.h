// The system data manager: every screen, print page, tool and transfer reads and writes the
// PBX's programs through ReadItems / WriteItems. Offline the items come from the open system
// data file; online missing items are read from the PBX and written items are sent first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/DataFileHeader.h"
#include "platform/base/Types.h"

class CClsDataStoreHost;
class CClsDataTransfer;
struct STransferFailure;

// Results of ReadItems, WriteItems and the file operations.
constexpr int kDataDone = 1;
constexpr int kDataFailed = 0;       // failed or cancelled, already reported
constexpr int kDataCommFailed = -1;  // communication failure: TakeLastError gives the pair

// Error places.
constexpr int kPlaceReadItems = 0x1A2F;
constexpr int kPlaceWriteItems = 0x1A3F;
constexpr int kPlaceReadPbx = 0x1A4F;
constexpr int kPlaceSendPbx = 0x1A5F;

class CClsSystemData {
 public:
  // Reads the DataVersion text from the registry (else "%d.000" of the console's version
  // text) and opens the command logs when the registry asks for them.
  CClsSystemData(CClsDataStoreHost* host, CClsDataTransfer* transfer,
                 const std::string& consoleVersionText = "3.000");
  ~CClsSystemData();
  CClsSystemData(const CClsSystemData&) = delete;
  CClsSystemData& operator=(const CClsSystemData&) = delete;

  // Items by id. The buffer holds the listed items back to back in list order, each with the
  // size of the table in force. 1 done, 0 failed or cancelled, -1 communication failure.
  int ReadItems(const CClsItemIdList& ids, void* buffer, BOOL shown);
  [[nodiscard]] int WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL shown);
  // Hands over the last (result code, error place) and clears it; TRUE when either was set.
  BOOL TakeLastError(int& resultCode, int& place);
  // TRUE while a ReadItems or WriteItems call runs (its transfer dialog or message box open): the
  // caller, a screen, is still on the stack and must not be destroyed before the call returns.
  BOOL IsInItemsCall() const { return itemsCalls_ > 0; }
  static int IsAlwaysFetched(DWORD id);
  // The one message routine: 2 at once when not interactive, else the box's result.
  int ShowError(int textNumber, long long code);
  // Forgets the open data. Returns 1.
  int Reset();
  void OpenCommandLogs();

  // System data file. 1 success, 0 failure or cancel, -1 communication failure.
  int LoadFile(const std::string& path, int pbxKind);
  int SaveFile(const std::string& path);
  int ReadPbxToFile(const std::string& path, BOOL quiet);
  int SendFileToPbx(const std::string& path, BOOL quiet);
  int LoadDefaultFile();
  // Reads a system data file's two headers and its items into `store`, in the size table of the
  // file's data version, with no message and nothing of the open data touched (a check of a file
  // written before). 1 read; 0 when the file cannot be opened or read, or holds no items.
  static int ReadFileItems(const std::string& path, SDataFileHeader& h1, SDataFilePbxHeader& h2,
                           CClsDataBlockStore& store);
  int ReadDefaultItems(const CClsItemIdList& ids, void* buffer);
  void SanitizeForPbxType2(DWORD id, BYTE* block) const;
  static int IsTypeUnset(int kind, int model, BOOL isUserFile);
  // Converts older data into the target (whose table is the newer version's): every item of
  // the defaults goes in, with the old block when both sizes are equal, with a zero-filled block
  // holding the old block's first bytes when they differ, and with the default bytes when the
  // old data lacks the item.
  static void ConvertItems(CClsDataBlockStore& target, const CClsDataBlockStore& defaults,
                           const CClsDataBlockStore& old);

  // State.
  const std::string& GetDataVersionText() const { return dataVersionText_; }
  BOOL IsModified() const { return modified_; }
  void SetModified(BOOL modified) { modified_ = modified; }
  BYTE GetInteractive() const { return interactive_; }
  void SetInteractive(BYTE interactive) { interactive_ = interactive; }
  const SDataFileHeader& GetFileHeader() const { return fileHeader_; }
  const SDataFilePbxHeader& GetPbxHeader() const { return pbxHeader_; }
  const std::string& GetShowLogPath() const { return showLogPath_; }
  const std::string& GetEditLogPath() const { return editLogPath_; }

  // The current store holds the open data (online: the cache of the PBX's items); the
  // application re-selects its size table when the data version in force changes.
  CClsDataBlockStore& GetCurrentStore() { return current_; }
  // The transfer dialogs, when they come after the manager is built.
  void SetDataTransfer(CClsDataTransfer* transfer) { transfer_ = transfer; }
  const CClsDataBlockStore& GetCurrentStore() const { return current_; }

  // Test seam for the file layer: called before each write of a save or a transfer with its
  // running number (1, 2, ...); a nonzero return is taken as that write's file result.
  void SetWriteFaultHook(std::function<int(int)> hook) { writeFault_ = std::move(hook); }

 private:
  int StoreWrittenItems(const CClsItemIdList& ids, const BYTE* buffer);
  int ClearCallStatesFor599();
  int CheckModels(int m, int a, int b, BOOL userFile, BOOL report, long long refusedCode);
  int CurrentMajor() const;
  // The end of a transfer that failed (see STransferFailure): kDataCommFailed or kDataFailed.
  int EndFailedTransfer(const STransferFailure& how, int code, BOOL show);

  CClsDataStoreHost* host_;
  CClsDataTransfer* transfer_;
  int transferBusy_ = 0;
  int itemsCalls_ = 0;  // ReadItems / WriteItems calls under way (nested through their dialogs)
  SDataFileHeader fileHeader_;
  SDataFilePbxHeader pbxHeader_;
  BOOL modified_ = FALSE;
  int lastResult_ = 0;
  int lastPlace_ = 0;
  BYTE interactive_ = 1;
  std::string showLogPath_;
  std::string editLogPath_;
  std::string dataVersionText_;
  CClsDataBlockStore current_;
  CClsDataBlockStore work_;
  CClsDataBlockStore file_;
  std::function<int(int)> writeFault_;
};
