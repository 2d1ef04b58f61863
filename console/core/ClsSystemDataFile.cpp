// The system data file of CClsSystemData: open, save, Transfer from/to PBX and the default
// file. A file is outside input: every count and size is held against what is left in the file
// before anything is read or allocated. A file is never written in place: the new content goes
// to a temporary file in the target's folder, which replaces the target only when complete.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsDataTransfer.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/core/SystemDataCodes.h"
#include "platform/file/File.h"

namespace {

constexpr int kHeaderSize = 32;
constexpr int kRecordHeadSize = 8;  // int32 id, int32 size

// Both headers share one byte layout: int32 at 0, 4, 8; text[8] at 12 and 20; int32 at 28.
// A header's layout names its two text fields and its last int32; one codec serves both.
template <class Header>
struct HeaderLayout;

template <>
struct HeaderLayout<SDataFileHeader> {
  static constexpr auto kText1 = &SDataFileHeader::consoleVersion;
  static constexpr auto kText2 = &SDataFileHeader::dataVersion;
  static constexpr auto kLast = &SDataFileHeader::level;
};

template <>
struct HeaderLayout<SDataFilePbxHeader> {
  static constexpr auto kText1 = &SDataFilePbxHeader::firmwareVersion;
  static constexpr auto kText2 = &SDataFilePbxHeader::romVersion;
  static constexpr auto kLast = &SDataFilePbxHeader::reserved2;
};

template <class Header>
void EncodeHeader(const Header& h, BYTE* out) {
  using Layout = HeaderLayout<Header>;
  StoreLe32(out, h.pbxType);
  StoreLe32(out + 4, h.model);
  StoreLe32(out + 8, h.reserved);
  std::memcpy(out + 12, h.*Layout::kText1, kDataFileTextSize);
  std::memcpy(out + 20, h.*Layout::kText2, kDataFileTextSize);
  StoreLe32(out + 28, h.*Layout::kLast);
}

template <class Header>
void DecodeHeader(const BYTE* in, Header& h) {
  using Layout = HeaderLayout<Header>;
  h.pbxType = LoadLe32(in);
  h.model = LoadLe32(in + 4);
  h.reserved = LoadLe32(in + 8);
  std::memcpy(h.*Layout::kText1, in + 12, kDataFileTextSize);
  std::memcpy(h.*Layout::kText2, in + 20, kDataFileTextSize);
  h.*Layout::kLast = LoadLe32(in + 28);
}

std::string VersionText(int major) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d.000", major);
  return buffer;
}

// Kinds 1 and 2 accept a file of kind 1 or 2; any other installed kind accepts only 0.
bool KindsMatchLoosely(int installed, int found) {
  if (installed == 1 || installed == 2) {
    return found == 1 || found == 2;
  }
  return found == 0;
}

int AppMode() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app != nullptr ? app->GetMode() : 0;
}

int AppValue(int (CClsAppServices::*getter)() const) {
  const CClsAppServices* app = CClsAppServices::Get();
  return app != nullptr ? (app->*getter)() : 0;
}

constexpr STransferFailure kReadPbxFailure = {true, kPlaceReadPbx, TextNo(10227), kCodeReadPbxDialogNoCode,
                                              TextNo(10227)};
constexpr STransferFailure kSendPbxFailure = {false, kPlaceSendPbx, TextNo(11952), kCodeSendCancelled,
                                              TextNo(11952)};

// The message routine of a transfer: it shows only when the caller reports.
auto Teller(CClsSystemData& data, BOOL report) {
  return [&data, report](int text, long long code) {
    if (report != 0) {
      data.ShowError(text, code);
    }
  };
}

// The file transfers run online only (modes 5 and 6); a mode outside 3 to 7 is told with its
// code, the offline modes fail without a word.
template <class Tell>
bool OnlineForTransfer(const Tell& tell, long long badModeCode) {
  const int mode = AppMode();
  if (mode < 3 || mode > 7) {
    tell(TextNo(10227), badModeCode);
    return false;
  }
  return mode == 5 || mode == 6;
}

// Buffered access: a few large reads and writes in place of one per field.
constexpr std::size_t kChunk = 64 * 1024;

// Reads a data file with every read held against the bytes left in it.
class CDataFileReader {
 public:
  int Open(const std::string& path, int remember) {
    const int r = file_.Open(path, kFileReadBinary, remember);
    if (r != kFileOk) {
      return r;
    }
    ULONGLONG size = 0;
    if (GetFileSize(path, size) != kFileOk) {
      file_.Close();
      return kFileNotOpen;
    }
    left_ = size;
    buffer_.resize(kChunk);
    return kFileOk;
  }
  // 0 read; 3 when the file holds fewer than n bytes more (nothing is read then); 2 not open.
  int Read(void* destination, ULONGLONG n) {
    if (n > left_) {
      return kFileShortRead;
    }
    BYTE* out = static_cast<BYTE*>(destination);
    while (n > 0) {
      if (at_ == have_) {
        UINT count = 0;
        const UINT want = static_cast<UINT>(left_ < kChunk ? left_ : kChunk);
        const int r = file_.Read(buffer_.data(), want, count);
        if (count == 0) {
          return r != kFileOk ? r : kFileShortRead;
        }
        have_ = count;
        at_ = 0;
      }
      const std::size_t take = static_cast<std::size_t>(n < have_ - at_ ? n : have_ - at_);
      std::memcpy(out, buffer_.data() + at_, take);
      out += take;
      at_ += take;
      n -= take;
      left_ -= take;
    }
    return kFileOk;
  }
  int ReadInt(INT& value) {
    BYTE b[4];
    const int r = Read(b, sizeof b);
    if (r == kFileOk) {
      value = LoadLe32(b);
    }
    return r;
  }
  // Moves n bytes on without reading them (nothing is allocated for them). 0 done; 3 when the
  // file holds fewer than n bytes more.
  int Skip(ULONGLONG n) {
    if (n > left_) {
      return kFileShortRead;
    }
    const ULONGLONG buffered = have_ - at_;
    if (n <= buffered) {
      at_ += static_cast<std::size_t>(n);
    } else {
      const int r = file_.Skip(n - buffered);
      if (r != kFileOk) {
        return r;
      }
      at_ = have_ = 0;
    }
    left_ -= n;
    return kFileOk;
  }
  ULONGLONG Left() const { return left_; }
  void Close() { file_.Close(); }

 private:
  CClsFileAccess file_;
  ULONGLONG left_ = 0;  // bytes of the file after the read position
  std::vector<BYTE> buffer_;
  std::size_t have_ = 0;
  std::size_t at_ = 0;
};

// Reads and decodes one 32-byte header; a file result (the header is untouched on failure).
template <class Header>
int ReadHeader(CDataFileReader& in, Header& h) {
  BYTE raw[kHeaderSize];
  const int r = in.Read(raw, kHeaderSize);
  if (r == kFileOk) {
    DecodeHeader(raw, h);
  }
  return r;
}

// An optional fix-up of a block read, before it is stored.
using BlockFixer = std::function<void(DWORD id, BYTE* block)>;

// Reads the item count and the records into the store. 1 done; 0 with the message code of the
// failure. A count of 0 gives the "no items" code; a negative count or one that cannot fit in
// what is left of the file, and a negative size or one larger than what is left, are read errors
// (result 3) before anything is allocated. A record whose size is not the store's table size
// (an item of another table, or a size no item has) is skipped unread, so no size in a file
// makes the loader allocate more than the largest item. A file none of whose records the store
// takes holds no items: it gets the "no items" code.
int ReadRecords(CDataFileReader& in, const SFileReadPlaces& places, CClsDataBlockStore& store,
                const BlockFixer& fix, long long& code) {
  INT count = 0;
  int r = in.ReadInt(count);
  if (r != kFileOk) {
    code = FileErrorCode(r, places.count);
    return 0;
  }
  if (count == 0) {
    code = LogicErrorCode(places.noItems);
    return 0;
  }
  if (count < 0 || static_cast<ULONGLONG>(count) > in.Left() / kRecordHeadSize) {
    code = FileErrorCode(kFileShortRead, places.count);
    return 0;
  }
  std::vector<BYTE> block;
  int stored = 0;
  for (INT i = 0; i < count; ++i) {
    INT id = 0;
    INT size = 0;
    if ((r = in.ReadInt(id)) != kFileOk) {
      code = FileErrorCode(r, places.id);
      return 0;
    }
    if ((r = in.ReadInt(size)) != kFileOk) {
      code = FileErrorCode(r, places.size);
      return 0;
    }
    if (size < 0 || static_cast<ULONGLONG>(size) > in.Left()) {
      code = FileErrorCode(kFileShortRead, places.size);
      return 0;
    }
    const DWORD itemId = static_cast<DWORD>(id);
    if (size == 0 || store.GetItemSize(itemId) != size) {
      if ((r = in.Skip(static_cast<ULONGLONG>(size))) != kFileOk) {
        code = FileErrorCode(r, places.bytes);
        return 0;
      }
      continue;
    }
    block.resize(static_cast<std::size_t>(size));
    if ((r = in.Read(block.data(), static_cast<ULONGLONG>(size))) != kFileOk) {
      code = FileErrorCode(r, places.bytes);
      return 0;
    }
    if (fix) {
      fix(itemId, block.data());
    }
    if (store.SetItem(itemId, block.data(), size) == 1) ++stored;
  }
  if (stored == 0) {
    code = LogicErrorCode(places.noItems);
    return 0;
  }
  return 1;
}

// Writes a new file through the file layer's replacement: nothing of the target changes until
// Commit puts the complete file in place; a writer destroyed without Commit leaves no temporary
// file. A data file holds the system password, so it is owner-only (0600) from its creation on.
class CDataFileWriter {
 public:
  explicit CDataFileWriter(const std::function<int(int)>& fault) : fault_(fault) {}
  ~CDataFileWriter() { Abort(); }
  CDataFileWriter(const CDataFileWriter&) = delete;
  CDataFileWriter& operator=(const CDataFileWriter&) = delete;

  // The save checked the free space (and read its registry value) once, before this.
  int Create(const std::string& target) {
    file_.SetPrivate(true);
    file_.SetSpaceChecked(true);
    return file_.Open(target, kFileCreateBinary, 0);
  }
  // The bytes go out (with the file layer's free-space check) each time the buffer fills, and
  // at Flush; a failure is reported by the write that caused it.
  int Write(const void* buffer, UINT n) {
    ++writes_;
    if (fault_) {
      const int r = fault_(writes_);
      if (r != kFileOk) {
        return r;
      }
    }
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    pending_.insert(pending_.end(), bytes, bytes + n);
    return pending_.size() >= kChunk ? Flush() : kFileOk;
  }
  int Flush() {
    if (pending_.empty()) {
      return kFileOk;
    }
    const int r = file_.Write(pending_.data(), static_cast<UINT>(pending_.size()));
    pending_.clear();
    return r;
  }
  int WriteInt(INT value) {
    BYTE b[4];
    StoreLe32(b, value);
    return Write(b, sizeof b);
  }
  // 0 when the target now holds the new file; else a file result (the target is unchanged).
  int Commit() {
    const int r = Flush();
    if (r != kFileOk) {
      Abort();
      return r;
    }
    return file_.Close();
  }
  void Abort() {
    pending_.clear();
    if (file_.IsOpen()) {
      file_.Discard();
    }
  }

 private:
  const std::function<int(int)>& fault_;
  CClsFileAccess file_;
  std::vector<BYTE> pending_;
  int writes_ = 0;
};

// Writes both headers, the count and every item of the store in storing order. 1 done; 0 with
// the message code of the failure.
int WriteContent(CDataFileWriter& out, const CClsDataBlockStore& store, const SDataFileHeader& h1,
                 const SDataFilePbxHeader& h2, const SFileWritePlaces& places, long long& code) {
  BYTE header[kHeaderSize];
  EncodeHeader(h1, header);
  int r = out.Write(header, kHeaderSize);
  if (r != kFileOk) {
    code = FileErrorCode(r, places.header1);
    return 0;
  }
  EncodeHeader(h2, header);
  if ((r = out.Write(header, kHeaderSize)) != kFileOk) {
    code = FileErrorCode(r, places.header2);
    return 0;
  }
  const int count = store.GetCount();
  if (count == 0) {
    code = LogicErrorCode(places.noItems);
    return 0;
  }
  if ((r = out.WriteInt(count)) != kFileOk) {
    code = FileErrorCode(r, places.count);
    return 0;
  }
  std::vector<BYTE> block;
  for (int i = 0; i < count; ++i) {
    const DWORD id = store.GetIdAt(i);
    const int size = store.GetItemSize(id);
    if ((r = out.WriteInt(static_cast<INT>(id))) != kFileOk) {
      code = FileErrorCode(r, places.id);
      return 0;
    }
    if ((r = out.WriteInt(size)) != kFileOk) {
      code = FileErrorCode(r, places.size);
      return 0;
    }
    block.resize(static_cast<std::size_t>(size));
    if (size == 0 || store.GetItem(id, block.data(), size) == 0) {
      code = LogicErrorCode(places.unreadable);
      return 0;
    }
    if ((r = out.Write(block.data(), static_cast<UINT>(size))) != kFileOk) {
      code = FileErrorCode(r, places.bytes);
      return 0;
    }
  }
  if ((r = out.Flush()) != kFileOk) {
    code = FileErrorCode(r, places.bytes);
    return 0;
  }
  return 1;
}

// Every item of one store that the other can read back is stored into the other, with the
// size the source holds it in.
void CopyItems(const CClsDataBlockStore& from, CClsDataBlockStore& to) {
  std::vector<BYTE> block;
  for (int i = 0; i < from.GetCount(); ++i) {
    const DWORD id = from.GetIdAt(i);
    const int size = from.GetItemSize(id);
    block.resize(static_cast<std::size_t>(size));
    // An item the other store's table does not hold (or holds at another size) stays out.
    if (from.GetItem(id, block.data(), size) != 0 && to.GetItemSize(id) == size) {
      static_cast<void>(to.SetItem(id, block.data(), size));
    }
  }
}

}  // namespace

void CClsSystemData::ConvertItems(CClsDataBlockStore& target, const CClsDataBlockStore& defaults,
                                  const CClsDataBlockStore& old) {
  std::vector<BYTE> block;
  std::vector<BYTE> oldBlock;
  for (int i = 0; i < defaults.GetCount(); ++i) {
    const DWORD id = defaults.GetIdAt(i);
    const int newSize = target.GetItemSize(id);
    if (newSize == 0 || defaults.GetItemSize(id) != newSize) {
      continue;
    }
    block.assign(static_cast<std::size_t>(newSize), 0);
    if (defaults.GetItem(id, block.data(), newSize) == 0) {
      continue;
    }
    const int oldSize = old.GetItemSize(id);
    if (oldSize != 0 && old.HasItem(id) != 0) {
      oldBlock.resize(static_cast<std::size_t>(oldSize));
      old.GetItem(id, oldBlock.data(), oldSize);
      std::fill(block.begin(), block.end(), BYTE{0});
      std::memcpy(block.data(), oldBlock.data(),
                  static_cast<std::size_t>(oldSize < newSize ? oldSize : newSize));
    }
    static_cast<void>(target.SetItem(id, block.data(), newSize));  // sized by the target's own table
  }
}

int CClsSystemData::CheckModels(int m, int a, int b, BOOL userFile, BOOL report, long long refusedCode) {
  if (userFile == 0) {
    if (m != a) {
      if (report != 0) {
        ShowError(TextNo(10227), kCodeLoadDefaultModel);
      }
      return 0;
    }
    return 1;
  }
  int pairs[3][2] = {{m, a}, {0, 0}, {0, 0}};
  int n = 1;
  if (b != kDataFileNone) {
    pairs[0][0] = a;
    pairs[0][1] = b;
    pairs[1][0] = m;
    pairs[1][1] = a;
    pairs[2][0] = m;
    pairs[2][1] = b;
    n = 3;
  }
  bool onlyCompatible = false;
  for (int i = 0; i < n; ++i) {
    const int c = CompareModelGroups(pairs[i][0], pairs[i][1]);
    if (c < 0) {
      if (report != 0) {
        ShowError(TextNo(10108), refusedCode);
      }
      return 0;
    }
    onlyCompatible = onlyCompatible || c == 1;
  }
  if (onlyCompatible && report != 0 && ShowError(TextNo(10106), -1) == kStoreIdNo) {
    return 0;
  }
  return 1;
}

int CClsSystemData::SaveFile(const std::string& path) {
  if (HasEnoughDiskSpace(FolderOfPath(path)) == 0) {
    ShowError(TextNo(10264), FileErrorCode(6, kSavePlaces.space));
    return kDataFailed;
  }
  CDataFileWriter out(writeFault_);
  int r = out.Create(path);
  if (r != kFileOk) {
    ShowError(TextNo(10262), FileErrorCode(r, kSavePlaces.create));
    return kDataFailed;
  }
  long long code = 0;
  if (WriteContent(out, current_, fileHeader_, pbxHeader_, kSavePlaces, code) == 0) {
    out.Abort();
    ShowError(TextNo(10263), code);
    return kDataFailed;
  }
  if ((r = out.Commit()) != kFileOk) {
    ShowError(TextNo(10262), FileErrorCode(r, kSavePlaces.create));
    return kDataFailed;
  }
  return kDataDone;
}

int CClsSystemData::LoadFile(const std::string& path, int pbxKind) {
  if (host_ == nullptr) {
    return kDataFailed;
  }
  // Nothing of the open document changes until the whole file has been read and checked.
  const BOOL userFile = path != host_->GetDefaultSystemDataPath() ? TRUE : FALSE;
  CDataFileReader in;
  int r = in.Open(path, userFile != 0 ? 1 : 0);
  if (r != kFileOk) {
    if (userFile != 0) {
      ShowError(TextNo(10262), FileErrorCode(r, kLoadPlaces.open));
    } else {
      ShowError(TextNo(10227), FileErrorCode(r, kPlaceLoadDefaultOpen));
    }
    host_->RemoveRecentFile(path);
    return kDataFailed;
  }
  SDataFileHeader h1;
  SDataFilePbxHeader h2;
  if ((r = ReadHeader(in, h1)) != kFileOk) {
    ShowError(TextNo(10263), FileErrorCode(r, kLoadPlaces.header1));
    return kDataFailed;
  }
  if (!KindsMatchLoosely(pbxKind, h1.pbxType)) {
    ShowError(userFile != 0 ? TextNo(10108) : TextNo(10227), kCodeLoadKind);
    return kDataFailed;
  }
  if ((r = ReadHeader(in, h2)) != kFileOk) {
    ShowError(TextNo(10263), FileErrorCode(r, kLoadPlaces.header2));
    return kDataFailed;
  }
  CClsDataVersion& version = host_->GetDataVersion();
  // The check sets the version it finds; it stays only when the file becomes the document.
  struct VersionKept {
    CClsDataVersion& version;
    const CClsDataVersion before;
    bool loaded = false;
    ~VersionKept() {
      if (!loaded) {
        version = before;
      }
    }
  } kept{version, version};
  const std::string fileVersion = DataFileText(h1.dataVersion);
  const int check = version.Check(CClsDataVersion::kFileOpened, fileVersion);
  if (check < 0) {
    ShowError(TextNo(10263), kCodeLoadVersion);
    return kDataFailed;
  }
  if (CheckModels(AppValue(&CClsAppServices::GetModel), h1.model, h2.model, userFile, TRUE,
                  kCodeLoadModel) == 0) {
    return kDataFailed;
  }
  const int fileMajor = CClsDataVersion::ParseMajor(fileVersion);
  int chosen = fileMajor;
  if (check == 1) {
    chosen = host_->SelectVersion(version.GetPath());
    const std::vector<int>& path = version.GetPath();
    if (std::find(path.begin(), path.end(), chosen) == path.end()) {
      return kDataFailed;  // Cancel
    }
  }
  const bool convert = fileMajor < chosen;
  CClsDataBlockStore staged;
  staged.SelectSizeTable(chosen);
  file_.SelectSizeTable(fileMajor);
  file_.Clear();
  work_.SelectSizeTable(chosen);
  work_.Clear();
  SetDataFileText(h1.consoleVersion, dataVersionText_);
  if (IsTypeUnset(h1.pbxType, h1.model, userFile) != 0) {
    h1.pbxType = pbxKind;
    h2.pbxType = pbxKind;
  }
  SetDataFileText(h1.dataVersion, VersionText(chosen));
  h1.level = AppValue(&CClsAppServices::GetLevel);
  h1.reserved = 0;

  long long code = 0;
  CClsDataBlockStore* into = convert ? &file_ : &staged;
  if (ReadRecords(in, kLoadPlaces, *into, {}, code) == 0) {
    file_.Clear();
    ShowError(TextNo(10263), code);
    return kDataFailed;
  }
  in.Close();
  if (convert) {
    if (LoadDefaultFile() == 0) {
      file_.Clear();
      work_.Clear();
      return kDataFailed;
    }
    ConvertItems(staged, work_, file_);
    file_.Clear();
    work_.Clear();
  }
  // The file is good: it becomes the open document, in the version chosen.
  Reset();
  fileHeader_ = h1;
  pbxHeader_ = h2;
  kept.loaded = true;
  version.SetCurrent(chosen);
  host_->OnDataVersionApplied();
  current_.Swap(staged);
  return kDataDone;
}

int CClsSystemData::ReadFileItems(const std::string& path, SDataFileHeader& h1, SDataFilePbxHeader& h2,
                                  CClsDataBlockStore& store) {
  CDataFileReader in;
  if (in.Open(path, 0) != kFileOk || ReadHeader(in, h1) != kFileOk || ReadHeader(in, h2) != kFileOk) {
    return 0;
  }
  const int major = CClsDataVersion::ParseMajor(DataFileText(h1.dataVersion));
  if (major <= 0) {
    return 0;
  }
  store.SelectSizeTable(major);
  store.Clear();
  long long code = 0;
  return ReadRecords(in, kLoadPlaces, store, {}, code);
}

int CClsSystemData::LoadDefaultFile() {
  if (host_ == nullptr) {
    return 0;
  }
  CDataFileReader in;
  if (in.Open(host_->GetDefaultSystemDataPath(), 0) != kFileOk) {
    return 0;
  }
  BYTE raw[kHeaderSize * 2];
  if (in.Read(raw, sizeof raw) != kFileOk) {
    return 0;
  }
  long long code = 0;
  CClsDataBlockStore* into = &work_;
  if (ReadRecords(in, kLoadPlaces, *into, {}, code) == 0) {
    // A bad count ends before anything was stored; a bad record drops what was stored.
    const int place = static_cast<int>(code & 0xFFFF);
    if (place != kLoadPlaces.count && place != kLoadPlaces.noItems) {
      work_.Clear();
    }
    return 0;
  }
  return 1;
}

int CClsSystemData::ReadDefaultItems(const CClsItemIdList& ids, void* buffer) {
  if (host_ == nullptr || ids.IsEmpty() || buffer == nullptr) {
    return 0;
  }
  CDataFileReader in;
  if (in.Open(host_->GetDefaultSystemDataPath(), 0) != kFileOk) {
    return 0;
  }
  SDataFileHeader h1;
  SDataFilePbxHeader h2;  // read past
  if (ReadHeader(in, h1) != kFileOk || ReadHeader(in, h2) != kFileOk) {
    return 0;
  }
  const std::string fileVersion = DataFileText(h1.dataVersion);
  const int check = host_->GetDataVersion().Check(CClsDataVersion::kOther, fileVersion);
  if (check < 0) {
    return 0;
  }
  const int major = CurrentMajor();
  const bool convert = check == 1;
  work_.SelectSizeTable(major);
  work_.Clear();
  if (convert) {
    file_.SelectSizeTable(CClsDataVersion::ParseMajor(fileVersion));
    file_.Clear();
  }
  long long code = 0;
  CClsDataBlockStore* into = convert ? &file_ : &work_;
  int ok = ReadRecords(in, kLoadPlaces, *into, {}, code);
  in.Close();
  if (ok != 0 && convert) {
    ok = LoadDefaultFile();
    if (ok != 0) {
      CClsDataBlockStore converted;
      converted.SelectSizeTable(major);
      ConvertItems(converted, work_, file_);
      work_.Swap(converted);
    }
    file_.Clear();
  }
  BYTE* out = static_cast<BYTE*>(buffer);
  for (auto it = ids.begin(); ok != 0 && it != ids.end(); ++it) {
    const int size = work_.GetItemSize(*it);
    if (size == 0 || work_.GetItem(*it, out, size) == 0) {
      ok = 0;
      break;
    }
    out += size;
  }
  work_.Clear();
  return ok != 0 ? 1 : 0;
}

int CClsSystemData::ReadPbxToFile(const std::string& path, BOOL quiet) {
  const BOOL report = quiet == 0 ? TRUE : FALSE;
  const auto tell = Teller(*this, report);
  if (!OnlineForTransfer(tell, kCodeReadPbxBadMode)) {
    return kDataFailed;
  }
  // A transfer that runs owns the working store: a second one is refused before it touches it.
  if (transferBusy_ != 0) {
    return kDataFailed;
  }
  if (HasEnoughDiskSpace(FolderOfPath(path)) == 0) {
    tell(TextNo(10264), FileErrorCode(6, kReadPbxPlaces.space));
    return kDataFailed;
  }
  CDataFileWriter out(writeFault_);
  int r = out.Create(path);
  if (r != kFileOk) {
    tell(TextNo(10262), FileErrorCode(r, kReadPbxPlaces.create));
    return kDataFailed;
  }
  const int major = CurrentMajor();
  work_.SelectSizeTable(major);
  work_.Clear();
  SDataGettingRequest get;
  get.store = &work_;
  get.allData = TRUE;
  get.noCancel = quiet;
  get.shown = TRUE;
  get.logPath = showLogPath_;
  int resultCode = -1;
  transferBusy_ = 1;
  const int result = transfer_ != nullptr ? transfer_->RunDataGetting(get, resultCode) : kTransferFailed;
  transferBusy_ = 0;
  if (result != kTransferDone) {
    out.Abort();
    work_.Clear();
    if (result == kTransferCancelled) {
      tell(TextNo(11958), -1);
      return kDataFailed;
    }
    return EndFailedTransfer(kReadPbxFailure, resultCode, report);
  }
  SDataFileHeader h1;
  h1.pbxType = AppValue(&CClsAppServices::GetPbxType);
  h1.model = AppValue(&CClsAppServices::GetModel);
  h1.reserved = 0;
  SetDataFileText(h1.consoleVersion, dataVersionText_);
  SetDataFileText(h1.dataVersion, VersionText(major));
  h1.level = AppValue(&CClsAppServices::GetLevel);
  SDataFilePbxHeader h2;
  if (host_ != nullptr) {
    const CClsPbxIdentity& pbx = host_->GetPbxIdentity();
    h2.pbxType = pbx.GetPbxType();
    h2.model = pbx.GetModel();
    SetDataFileText(h2.firmwareVersion, pbx.GetFirmwareVersion() != nullptr ? pbx.GetFirmwareVersion() : "");
    SetDataFileText(h2.romVersion, pbx.GetRomVersion() != nullptr ? pbx.GetRomVersion() : "");
  } else {
    h2.pbxType = kDataFileNone;
    h2.model = kDataFileNone;
  }
  long long code = 0;
  if (WriteContent(out, work_, h1, h2, kReadPbxPlaces, code) == 0) {
    out.Abort();
    work_.Clear();
    tell(TextNo(10263), code);
    return kDataFailed;
  }
  if ((r = out.Commit()) != kFileOk) {
    work_.Clear();
    tell(TextNo(10262), FileErrorCode(r, kReadPbxPlaces.create));
    return kDataFailed;
  }
  CopyItems(work_, current_);
  work_.Clear();
  tell(TextNo(11960), -1);
  return kDataDone;
}

int CClsSystemData::SendFileToPbx(const std::string& path, BOOL quiet) {
  const BOOL report = quiet == 0 ? TRUE : FALSE;
  const auto tell = Teller(*this, report);
  if (!OnlineForTransfer(tell, kCodeSendBadMode) || host_ == nullptr) {
    return kDataFailed;
  }
  if (transferBusy_ != 0) {
    return kDataFailed;
  }
  CDataFileReader in;
  int r = in.Open(path, 0);
  if (r != kFileOk) {
    tell(TextNo(10262), FileErrorCode(r, kSendPlaces.open));
    return kDataFailed;
  }
  SDataFileHeader h1;
  SDataFilePbxHeader h2;
  if ((r = ReadHeader(in, h1)) != kFileOk) {
    tell(TextNo(10263), FileErrorCode(r, kSendPlaces.header1));
    return kDataFailed;
  }
  if (!KindsMatchLoosely(AppValue(&CClsAppServices::GetPbxType), h1.pbxType)) {
    tell(TextNo(10108), kCodeSendKindConsole);
    return kDataFailed;
  }
  if ((r = ReadHeader(in, h2)) != kFileOk) {
    tell(TextNo(10263), FileErrorCode(r, kSendPlaces.header2));
    return kDataFailed;
  }
  const CClsPbxIdentity& pbx = host_->GetPbxIdentity();
  // A file that never came from a PBX (kind "none") has no PBX kind to hold against.
  if (h2.pbxType != kDataFileNone && !KindsMatchLoosely(pbx.GetPbxType(), h2.pbxType)) {
    tell(TextNo(10108), kCodeSendKindPbx);
    return kDataFailed;
  }
  const std::string fileVersion = DataFileText(h1.dataVersion);
  const int fileMajor = CClsDataVersion::ParseMajor(fileVersion);
  const int major = CurrentMajor();
  if (host_->GetDataVersion().Check(CClsDataVersion::kFileSentToPbx, fileVersion) < 0 || fileMajor > major) {
    tell(TextNo(10263), kCodeSendVersion);
    return kDataFailed;
  }
  if (CheckModels(AppValue(&CClsAppServices::GetModel), h1.model, h2.model, TRUE, report,
                  kCodeSendModel) == 0) {
    return kDataFailed;
  }
  const bool convert = fileMajor < major;
  CClsDataBlockStore outgoing;
  outgoing.SelectSizeTable(major);
  file_.SelectSizeTable(fileMajor);
  file_.Clear();
  long long code = 0;
  CClsDataBlockStore* into = convert ? &file_ : &outgoing;
  const BlockFixer fix = [this](DWORD id, BYTE* block) { SanitizeForPbxType2(id, block); };
  if (ReadRecords(in, kSendPlaces, *into, fix, code) == 0) {
    file_.Clear();
    tell(TextNo(10263), code);
    return kDataFailed;
  }
  in.Close();
  if (convert) {
    work_.SelectSizeTable(major);
    work_.Clear();
    const int loaded = LoadDefaultFile();
    if (loaded != 0) {
      ConvertItems(outgoing, work_, file_);
    }
    work_.Clear();
    file_.Clear();
    if (loaded == 0) {
      return kDataFailed;
    }
  }
  SDataSettingRequest set;
  set.store = &outgoing;
  set.allData = TRUE;
  for (int i = 0; i < outgoing.GetCount(); ++i) {
    set.allIds.push_back(outgoing.GetIdAt(i));
  }
  set.noCancel = quiet;
  set.shown = TRUE;
  set.logPath = editLogPath_;
  int resultCode = -1;
  transferBusy_ = 1;
  const int result = transfer_ != nullptr ? transfer_->RunDataSetting(set, resultCode) : kTransferFailed;
  transferBusy_ = 0;
  if (result == kTransferDone) {
    CopyItems(outgoing, current_);
    tell(TextNo(11951), -1);
    return kDataDone;
  }
  if (result == kTransferCancelled) {
    tell(TextNo(11952), kCodeSendCancelled);
    return kDataFailed;
  }
  return EndFailedTransfer(kSendPbxFailure, resultCode, report);
}
