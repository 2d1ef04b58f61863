// The install backup file.
#include "console/maintenance/ClsInstallBackup.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsSystemData.h"
#include "platform/base/Clock.h"
#include "platform/file/File.h"

namespace {

std::vector<BYTE> BlockOf(const CClsDataBlockStore& store, DWORD id) {
  const int size = store.GetItemSize(id);
  std::vector<BYTE> block(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size <= 0 || store.GetItem(id, block.data(), size) != 1) block.clear();
  return block;
}

// Each item of `backup` is in `other` with the same bytes, and there is at least one. Written
// back in a newer data version, an item of another size is compared over the bytes both hold (the
// conversion keeps an item's first bytes), and one that version does not have is not asked for.
bool Covers(const CClsDataBlockStore& backup, const CClsDataBlockStore& other) {
  if (backup.GetCount() == 0) return false;
  for (int i = 0; i < backup.GetCount(); ++i) {
    const DWORD id = backup.GetIdAt(i);
    if (other.GetItemSize(id) == 0) continue;
    const std::vector<BYTE> mine = BlockOf(backup, id);
    const std::vector<BYTE> theirs = other.HasItem(id) == 1 ? BlockOf(other, id) : std::vector<BYTE>();
    const std::size_t common = std::min(mine.size(), theirs.size());
    if (common == 0 || !std::equal(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(common), theirs.begin())) {
      return false;
    }
  }
  return true;
}

bool ReadItems(const std::string& path, CClsDataBlockStore& store) {
  SDataFileHeader h1;
  SDataFilePbxHeader h2;
  return CClsSystemData::ReadFileItems(path, h1, h2, store) == 1;
}

// The whole file, at most `limit` bytes; false when it cannot be read or is larger.
bool ReadBytes(const std::string& path, std::vector<BYTE>& bytes, ULONGLONG limit) {
  ULONGLONG size = 0;
  CClsFileAccess file;
  if (GetFileSize(path, size) != kFileOk || size > limit || file.Open(path, kFileReadBinary, 0) != kFileOk) return false;
  bytes.resize(static_cast<std::size_t>(size));
  UINT got = 0;
  return size == 0 || (file.Read(bytes.data(), static_cast<UINT>(size), got) == kFileOk && got == size);
}

// A data file of the console is far below this; more is no backup of ours.
constexpr ULONGLONG kBackupMax = 256ull << 20;

}  // namespace

CClsInstallBackup::CClsInstallBackup(std::string folder)
    : m_folder(std::move(folder)), m_path(m_folder + "/" + kFileName), m_checkPath(m_folder + "/backup-check.vzd") {}

bool CClsInstallBackup::Exists() const { return FileExists(m_path) == 1; }

bool CClsInstallBackup::KeepAside(std::string& keptAs) const {
  keptAs.clear();
  if (!Exists()) return true;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  for (int n = 1; n < 1000; ++n) {
    std::string name = m_folder + "/backup-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".vzd";
    if (FileExists(name) == 1) continue;
    if (!MoveFile(ToLocalPath(m_path), ToLocalPath(name))) return false;
    keptAs = std::move(name);
    return true;
  }
  return false;
}

bool CClsInstallBackup::Matches(const CClsDataBlockStore& data) const {
  CClsDataBlockStore backup;
  return ReadItems(m_path, backup) && Covers(backup, data);
}

bool CClsInstallBackup::MatchesFile(const std::string& other) const {
  CClsDataBlockStore backup;
  CClsDataBlockStore read;
  return ReadItems(m_path, backup) && ReadItems(other, read) && Covers(backup, read);
}

int CClsInstallBackup::CopyTo(const std::string& target) const {
  std::vector<BYTE> bytes;
  if (!ReadBytes(m_path, bytes, kBackupMax)) return kFileNotOpen;
  CClsFileAccess out;
  out.SetPrivate(true);
  int r = out.Open(target, kFileCreateBinary, 0);
  if (r != kFileOk) return r;
  if (!bytes.empty() && (r = out.Write(bytes.data(), static_cast<UINT>(bytes.size()))) != kFileOk) {
    out.Discard();
    return r;
  }
  if ((r = out.Close()) != kFileOk) return r;
  std::vector<BYTE> copy;
  if (!ReadBytes(target, copy, kBackupMax)) return kFileNotOpen;
  return copy == bytes ? kFileOk : kFileShortRead;
}

bool CClsInstallBackup::Remove() const {
  if (FileExists(m_checkPath) == 1) DeleteFileByPath(m_checkPath);
  return !Exists() || DeleteFileByPath(m_path) == kFileOk;
}
