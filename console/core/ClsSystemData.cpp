// The system data manager: items by id through ReadItems / WriteItems, and the error box of
// the manager (see ClsSystemData.h). The data file operations are in ClsSystemDataFile.cpp.
#include "console/core/ClsSystemData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsDataTransfer.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ClsTextTable.h"
#include "console/core/SystemDataCodes.h"

namespace {

// How ShowError shows a text number: the texts joined, the icon, the buttons.
struct SErrorStyle {
  UINT first;
  UINT second;  // 0: the first text alone
  int icon;
  int buttons;  // 0 OK, 4 Yes and No (No preset)
  int lines;
};

constexpr SErrorStyle kErrorStyles[] = {
    {TextNo(10106), TextNo(10107), 48, 4, 0}, {TextNo(10108), 0, 16, 0, 0},
    {TextNo(10262), 0, 16, 0, 0},             {TextNo(10263), 0, 16, 0, 0},
    {TextNo(10264), 0, 16, 0, 0},             {TextNo(13012), 0, 16, 0, 0},
    {TextNo(13767), 0, 16, 0, 0},             {TextNo(11951), 0, 64, 0, 0},
    {TextNo(11960), 0, 64, 0, 0},             {TextNo(11952), TextNo(11953), 16, 0, 3},
    {TextNo(11958), TextNo(11959), 48, 0, 0}, {TextNo(13017), TextNo(13018), 16, 0, 3},
};
constexpr SErrorStyle kOtherError = {TextNo(10227), 0, 16, 0, 0};

// Either number of a pair selects the whole pair: TextNo(10107) finds the first row, which shows
// 10106 and 10107 joined. A number without a row, TextNo(10227) included, gets kOtherError, so the
// text shown is then 10227 and not the number passed in.
const SErrorStyle& StyleOf(int textNumber) {
  for (const SErrorStyle& s : kErrorStyles) {
    if (static_cast<int>(s.first) == textNumber || (s.second != 0 && static_cast<int>(s.second) == textNumber)) {
      return s;
    }
  }
  return kOtherError;
}

// ReadItems requests these ids again even when the store holds a copy. In decimal their low parts
// are 0, 599, 808, 995 and 999.
constexpr DWORD kAlwaysFetched[] = {0x10000000u, 0x10000257u, 0x10000328u, 0x100003E3u, 0x100003E7u};

// Without application services the mode is 0, which lies outside 3 to 7, so ReadItems and
// WriteItems refuse to run.
int AppMode() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app != nullptr ? app->GetMode() : 0;
}

constexpr STransferFailure kReadItemsFailure = {true, kPlaceReadItems, TextNo(10227), kCodeReadDialogNoCode,
                                                TextNo(13012)};
constexpr STransferFailure kWriteItemsFailure = {false, kPlaceWriteItems, TextNo(10227), kCodeWriteDialogNoCode,
                                                 TextNo(13017)};

}  // namespace

// Sorts a failed transfer into three outcomes. A code that means a lost line for this direction is
// recorded and returned as kDataCommFailed without a box. A code of -1 means the transfer gave
// none: a fixed code is shown and the last error is left alone. Other codes are recorded and shown
// together with the place. The direction matters: 87 is a lost line when getting but an ordinary
// failure when setting.
int CClsSystemData::EndFailedTransfer(const STransferFailure& how, int code, BOOL show) {
  const bool lineLost = how.getting ? (code == 87 || code == 92 || code == 175) : (code == 73 || code == 175);
  if (lineLost) {
    lastResult_ = code;
    lastPlace_ = how.place;
    return kDataCommFailed;
  }
  if (code == -1) {
    if (show != 0) {
      ShowError(how.noCodeText, how.noCode);
    }
    return kDataFailed;
  }
  lastResult_ = code;
  lastPlace_ = how.place;
  if (show != 0) {
    // The result code fills the upper 16 bits and the place the lower ones: code 21 (0x15) with a
    // place of 0x12 is shown as 00150012. The multiplication is done in long long because a code
    // of 0x8000 or more would overflow an int.
    ShowError(how.text, static_cast<long long>(code) * 0x10000 + how.place);
  }
  return kDataFailed;
}

CClsSystemData::CClsSystemData(CClsDataStoreHost* host, CClsDataTransfer* transfer,
                               const std::string& consoleVersionText)
    : host_(host), transfer_(transfer) {
  fileHeader_ = SDataFileHeader{};
  pbxHeader_ = SDataFilePbxHeader{};
  fileHeader_.model = kDataFileNone;
  pbxHeader_.model = kDataFileNone;

  CClsRegistry registry;
  std::string text;
  if (registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == 0) {
    registry.GetString("DataVersion", text);
    registry.Close();
  }
  // GetString leaves text alone on failure, so this one test covers a missing key, a missing value
  // and an empty value. The fallback keeps only the leading number: a console version "7.12" gives
  // "7.000".
  if (text.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.000", std::atoi(consoleVersionText.c_str()));
    text = buffer;
  }
  dataVersionText_ = text;
  const int major = CClsDataVersion::ParseMajor(dataVersionText_);
  // The three stores start with the size table of the same major, so an id has the same block size
  // in each of them.
  current_.SelectSizeTable(major);
  work_.SelectSizeTable(major);
  file_.SelectSizeTable(major);
  OpenCommandLogs();
}

CClsSystemData::~CClsSystemData() = default;

// Both paths are cleared first, and a path is set only when logging is on and its file could be
// created. An empty path therefore stands for no log, and one file can fail without affecting the
// other.
void CClsSystemData::OpenCommandLogs() {
  showLogPath_.clear();
  editLogPath_.clear();
  CClsRegistry registry;
  if (registry.Open(HKEY_LOCAL_MACHINE, std::string(kProgramKey) + "\\LOG", 0) != 0) {
    return;
  }
  DWORD on = 0;
  std::string folder;
  // The tests run left to right: the folder is read only when InteractiveLog exists and is exactly
  // 1.
  const bool wanted = registry.GetDword("InteractiveLog", on) == 0 && on == 1 &&
                      registry.GetString("InteractiveLogPathName", folder) == 0 && !folder.empty();
  registry.Close();
  if (!wanted) {
    return;
  }
  const std::string show = folder + "/TestShwCommand.txt";
  const std::string edit = folder + "/TestEdtCommand.txt";
  // The logs hold the lines of every item sent and read: owner-only from their creation on, so
  // that nobody can open one while it is empty and read on as it fills.
  CClsFileAccess file;
  file.SetPrivate(true);
  // The file is created through a temporary one, so it exists under its name only after Close has
  // succeeded; the path is recorded after that.
  if (file.Open(show, kFileCreateText, 0) == kFileOk && file.Close() == kFileOk) {
    showLogPath_ = show;
  }
  if (file.Open(edit, kFileCreateText, 0) == kFileOk && file.Close() == kFileOk) {
    editLogPath_ = edit;
  }
}

// A version of 0 from the host means that none is in force yet. The major of the text chosen in
// the constructor then applies.
int CClsSystemData::CurrentMajor() const {
  if (host_ != nullptr) {
    const int v = host_->GetDataVersion().GetCurrent();
    if (v != 0) {
      return v;
    }
  }
  return CClsDataVersion::ParseMajor(dataVersionText_);
}

int CClsSystemData::IsAlwaysFetched(DWORD id) {
  for (DWORD a : kAlwaysFetched) {
    if (a == id) {
      return 1;
    }
  }
  return 0;
}

// With interaction off, or without a host or application services, nothing is shown and the caller
// gets 2. Otherwise the result is whatever ShowMessage returns.
int CClsSystemData::ShowError(int textNumber, long long code) {
  if (interactive_ == 0) {
    return 2;
  }
  CClsAppServices* app = CClsAppServices::Get();
  if (host_ == nullptr || app == nullptr) {
    return 2;
  }
  const SErrorStyle& style = StyleOf(textNumber);
  const CClsTextTable& texts = app->GetTextTable();
  SStoreMessage message;
  message.icon = style.icon;
  message.buttons = style.buttons;
  message.defaultButton = style.buttons == 4 ? 1 : 0;
  message.lines = style.lines;
  message.text = texts.GetText(style.first);
  if (style.second != 0) {
    message.text += "\n" + texts.GetText(style.second);
  }
  // A code of -1 means that no code is shown. Others are cut to their low 32 bits, so the text is
  // always eight hex digits.
  if (code != -1) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(code & 0xFFFFFFFFll));
    message.code = buffer;
  }
  return host_->ShowMessage(message);
}

// Reading clears the record, so a second call returns FALSE until another transfer fails with a
// code.
BOOL CClsSystemData::TakeLastError(int& resultCode, int& place) {
  const BOOL set = (lastResult_ != 0 || lastPlace_ != 0) ? TRUE : FALSE;
  resultCode = lastResult_;
  place = lastPlace_;
  lastResult_ = 0;
  lastPlace_ = 0;
  return set;
}

// Empties the current store, both headers and the change flag. The work and file stores, the log
// paths and the last error stay as they are.
int CClsSystemData::Reset() {
  current_.Clear();
  fileHeader_ = SDataFileHeader{};
  pbxHeader_ = SDataFilePbxHeader{};
  fileHeader_.model = kDataFileNone;
  pbxHeader_.model = kDataFileNone;
  modified_ = FALSE;
  return 1;
}

namespace {
// Counts a ReadItems or WriteItems call for the whole of its run.
class CItemsCall {
 public:
  // Tying the count to the object's lifetime lowers it again on each early return of ReadItems and
  // WriteItems.
  explicit CItemsCall(int& calls) : calls_(calls) { ++calls_; }
  ~CItemsCall() { --calls_; }
  CItemsCall(const CItemsCall&) = delete;
  CItemsCall& operator=(const CItemsCall&) = delete;

 private:
  int& calls_;
};
}  // namespace

// Works in three stages: check the ids and collect those to fetch, let the transfer put them into
// the current store, then copy the blocks from the store to the buffer. The buffer must hold the
// sum of the listed items' table sizes. A failure in the last stage can leave it partly filled.
int CClsSystemData::ReadItems(const CClsItemIdList& ids, void* buffer, BOOL shown) {
  const CItemsCall call(itemsCalls_);
  if (ids.IsEmpty() || buffer == nullptr) {
    ShowError(TextNo(10227), kCodeReadNoList);
    return kDataFailed;
  }
  std::vector<DWORD> request;
  for (DWORD id : ids) {
    if (current_.GetItemSize(id) == 0) {
      ShowError(TextNo(10227), kCodeReadUnknownId);
      return kDataFailed;
    }
    // Held items are served from the store; only absent ones and the always-fetched ids go to the
    // PBX.
    if (current_.HasItem(id) == 0 || IsAlwaysFetched(id) != 0) {
      request.push_back(id);
    }
  }
  const int mode = AppMode();
  if (mode < 3 || mode > 7) {
    ShowError(TextNo(10227), kCodeReadBadMode);
    return kDataFailed;
  }
  // Mode 7 passes the range check but fails without a box.
  if (mode == 7) {
    return kDataFailed;
  }
  // In modes 3 and 4 nothing is fetched, so an item that is not held fails in the copy loop below
  // with kCodeReadNotHeld.
  if ((mode == 5 || mode == 6) && !request.empty()) {
    // One transfer runs at a time: a call that arrives while another is under way is refused
    // without a box.
    if (transferBusy_ != 0) {
      return kDataFailed;
    }
    SDataGettingRequest get;
    get.store = &current_;
    get.shown = shown;
    get.ids = request;
    get.logPath = showLogPath_;
    // The preset -1 stays when there is no transfer object, and EndFailedTransfer then takes its
    // branch for a missing code.
    int code = -1;
    transferBusy_ = 1;
    const int result = transfer_ != nullptr ? transfer_->RunDataGetting(get, code) : kTransferFailed;
    transferBusy_ = 0;
    // A cancelled read is not treated as an error: no box, no last error.
    if (result == kTransferCancelled) {
      return kDataFailed;
    }
    if (result != kTransferDone) {
      return EndFailedTransfer(kReadItemsFailure, code, shown);
    }
  }
  BYTE* out = static_cast<BYTE*>(buffer);
  // Blocks are packed without gaps: items of 4 and 12 bytes land at offsets 0 and 4, and the next
  // one at 16.
  for (DWORD id : ids) {
    const int size = current_.GetItemSize(id);
    if (size == 0) {
      ShowError(TextNo(10227), kCodeReadUnknownId);
      return kDataFailed;
    }
    if (current_.GetItem(id, out, size) == 0) {
      if (shown != 0) {
        ShowError(TextNo(13012), kCodeReadNotHeld);
      }
      return kDataFailed;
    }
    out += size;
  }
  return kDataDone;
}

// In modes 5 and 6 the items go to the PBX first and enter the current store only when that
// succeeded, so a failed transfer leaves the store's copy as it was. Modes 3 and 4 write to the
// store alone.
int CClsSystemData::WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL shown) {
  const CItemsCall call(itemsCalls_);
  if (ids.IsEmpty() || buffer == nullptr) {
    ShowError(TextNo(10227), kCodeWriteNoList);
    return kDataFailed;
  }
  const int mode = AppMode();
  if (mode < 3 || mode > 7) {
    ShowError(TextNo(10227), kCodeWriteBadMode);
    return kDataFailed;
  }
  if (mode == 7) {
    return kDataFailed;
  }
  const BYTE* in = static_cast<const BYTE*>(buffer);
  if (mode == 5 || mode == 6) {
    SDataSettingRequest set;
    set.store = &current_;
    set.shown = shown;
    set.logPath = editLogPath_;
    const BYTE* at = in;
    for (DWORD id : ids) {
      const int size = current_.GetItemSize(id);
      if (size == 0) {
        ShowError(TextNo(10227), kCodeWriteUnknownId);
        return kDataFailed;
      }
      set.ids.push_back(id);
      // The request holds pointers into the caller's buffer, not copies, so the buffer must stay
      // unchanged until RunDataSetting returns.
      set.blocks.push_back(at);
      at += size;
    }
    if (transferBusy_ != 0) {
      return kDataFailed;
    }
    int code = -1;
    transferBusy_ = 1;
    const int result = transfer_ != nullptr ? transfer_->RunDataSetting(set, code) : kTransferFailed;
    transferBusy_ = 0;
    // Unlike a cancelled read, a cancelled write is reported, because the caller's data has not
    // been stored.
    if (result == kTransferCancelled) {
      ShowError(TextNo(10227), kCodeWriteDialogNoCode);
      return kDataFailed;
    }
    if (result != kTransferDone) {
      return EndFailedTransfer(kWriteItemsFailure, code, shown);
    }
    // A completed transfer counts as a change even if the bytes equal the held ones.
    // StoreWrittenItems then skips its comparison.
    modified_ = TRUE;
  }
  return StoreWrittenItems(ids, in);
}

int CClsSystemData::ClearCallStatesFor599() {
  // Writing 599 stands for "clear the DISA OGM": in 501 (ten 12-byte entries) and the first ten
  // 12-byte entries of 540 to 549, every entry whose first int32 is 3 loses its third int32.
  static constexpr DWORD kItems[] = {0x100001F5u, 0x1000021Cu, 0x1000021Du, 0x1000021Eu,
                                     0x1000021Fu, 0x10000220u, 0x10000221u, 0x10000222u,
                                     0x10000223u, 0x10000224u, 0x10000225u};
  for (DWORD id : kItems) {
    const int size = current_.GetItemSize(id);
    // Ten entries of 12 bytes need 120 bytes; a smaller or absent item is passed over without an
    // error.
    if (size < 120 || current_.HasItem(id) == 0) {
      continue;
    }
    std::vector<BYTE> block(static_cast<std::size_t>(size));
    if (current_.GetItem(id, block.data(), size) == 0) {
      ShowError(TextNo(10227), kCodeWriteStoreFailed);
      return kDataFailed;
    }
    for (int e = 0; e < 10; ++e) {
      // Entry 2, for example, covers bytes 24 to 35, and its third int32 is at byte 32.
      BYTE* entry = block.data() + e * 12;
      if (LoadLe32(entry) == 3) {
        StoreLe32(entry + 8, 0);
      }
    }
    // The whole block goes back, so bytes beyond the first ten entries keep their values.
    if (current_.SetItem(id, block.data(), size) == 0) {
      ShowError(TextNo(10227), kCodeWriteStoreFailed);
      return kDataFailed;
    }
  }
  return kDataDone;
}

int CClsSystemData::StoreWrittenItems(const CClsItemIdList& ids, const BYTE* buffer) {
  const BYTE* at = buffer;
  std::vector<BYTE> stored;
  for (DWORD id : ids) {
    const int size = current_.GetItemSize(id);
    if (size == 0) {
      ShowError(TextNo(10227), kCodeWriteUnknownId);
      return kDataFailed;
    }
    const BYTE* bytes = at;
    // The position moves on before the id is looked at, because a skipped id still has its block
    // in the buffer. Otherwise the next item would be stored from the wrong bytes.
    at += size;
    if (id == 0x100003E7u || id == 0x100003E3u || id == 0x10000328u) {
      continue;  // commands to the PBX, not data to keep
    }
    if (id == 0x10000257u) {
      if (ClearCallStatesFor599() != kDataDone) {
        return kDataFailed;
      }
      continue;
    }
    // The comparison runs only until the first change is found, since modified_ is not cleared
    // here. Of the always-fetched ids only 0x10000000 gets this far; it is stored but never marks
    // the data as changed.
    if (modified_ == 0 && IsAlwaysFetched(id) == 0) {
      // An item not held yet is new data: it counts as a change.
      if (current_.HasItem(id) == 0) {
        modified_ = TRUE;
      } else {
        stored.resize(static_cast<std::size_t>(size));
        if (current_.GetItem(id, stored.data(), size) == 0) {
          ShowError(TextNo(10227), kCodeWriteStoreFailed);
          return kDataFailed;
        }
        if (std::memcmp(stored.data(), bytes, static_cast<std::size_t>(size)) != 0) {
          modified_ = TRUE;
        }
      }
    }
    if (current_.SetItem(id, bytes, size) == 0) {
      ShowError(TextNo(10227), kCodeWriteStoreFailed);
      return kDataFailed;
    }
  }
  return kDataDone;
}

// Changes the block in place, and only for PBX type 2. The block must be as long as the branch for
// its id reads: 8 bytes for the first, 64 for the second and 864 (24 * 36) for the last.
void CClsSystemData::SanitizeForPbxType2(DWORD id, BYTE* block) const {
  const CClsAppServices* app = CClsAppServices::Get();
  if (block == nullptr || app == nullptr || app->GetPbxType() != 2) {
    return;
  }
  if (id == 0x10000003u || id == 0x10000004u) {
    for (int i = 0; i < 2; ++i) {
      // Here 4 is the highest value kept; a 5 becomes 0.
      if (LoadLe32(block + i * 4) > 4) {
        StoreLe32(block + i * 4, 0);
      }
    }
  } else if (id >= 0x1000019Eu && id <= 0x100001A0u) {  // 414 to 416: eight pairs
    for (int i = 0; i < 8; ++i) {
      // The limit differs from the one above: 5 is kept, while 6 clears both halves of the pair.
      if (LoadLe32(block + i * 8) >= 6) {
        StoreLe32(block + i * 8, 0);
        StoreLe32(block + i * 8 + 4, 0);
      }
    }
  } else if (id == 0x10030001u) {  // 24 entries of an int32 and a 32-byte text
    for (int i = 0; i < 24; ++i) {
      BYTE* entry = block + i * 36;
      const char* text = reinterpret_cast<const char*>(entry + 4);
      // The text must be exactly "725": the comparison includes the terminating zero, so "7250"
      // does not match. A match clears the int32 as well as the text.
      if (std::strncmp(text, "725", 32) == 0) {
        std::memset(entry, 0, 36);
      }
    }
  }
}

// Kinds other than 1 and 2 count as unset. For those two, model 0 is unset unless the data is a
// user file: (1, 0, FALSE) gives 1, while (1, 0, TRUE) and (1, 5, FALSE) give 0.
int CClsSystemData::IsTypeUnset(int kind, int model, BOOL isUserFile) {
  if (kind < 1 || kind > 2) {
    return 1;
  }
  return (isUserFile == 0 && model == 0) ? 1 : 0;
}
