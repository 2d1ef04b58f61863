// The console's file access wrapper and its free functions.
#include "console/core/ClsFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsRegistry.h"
#include "console/core/TextFormat.h"
#include "platform/base/Clock.h"
#include "platform/file/File.h"

namespace {

// The required size read from the registry is a DWORD, so it stays below 4 GiB and a free space of
// this size or more meets it whatever its value.
constexpr ULONGLONG kAlwaysEnough = 4ull * 1024 * 1024 * 1024;

// A replacing mode needs the create bit, a write bit and no no-truncate bit. kFileCreateText
// (0x5001) qualifies; kFileAppendText (0x6001) has no-truncate and no create bit, so it writes in
// place.
bool IsReplacingMode(UINT mode) {
  return (mode & CFile::modeCreate) != 0 && (mode & CFile::modeNoTruncate) == 0 &&
         (mode & (CFile::modeWrite | CFile::modeReadWrite)) != 0;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  std::string local = ToLocalPath(path);
  // "/a/b.txt" gives "/a", "b.txt" gives "." and "/b.txt" gives "/", since cutting at position 0
  // would leave an empty folder name.
  std::size_t slash = local.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return local.substr(0, slash);
}

CClsFileAccess::CClsFileAccess() = default;

// Going out of scope commits a replaced file just as an explicit Close does, but the result is
// lost. Call Discard first to keep the old file.
CClsFileAccess::~CClsFileAccess() { Close(); }

int CClsFileAccess::Open(const std::string& path, UINT mode, int remember) {
  if (path.empty()) return kFileEmptyPath;
  // This must precede the assignments below, because Close still reads m_mode of the previous file
  // to decide whether to flush.
  Close();
  m_path = path;
  m_mode = mode;
  m_remember = remember;
  m_folder = FolderOfPath(path);
  m_writeFailed = false;
  m_replace.reset();

  auto file = std::make_unique<CFile>();
  const std::string local = ToLocalPath(path);
  if (IsReplacingMode(mode)) {
    auto replace = std::make_unique<CSafeReplace>();
    if (replace->Begin(local, m_private ? FileAccess::kOwnerOnly : FileAccess::kKeep) != ERROR_SUCCESS) {
      return kFileNotOpen;
    }
    // The file object gets its own descriptor, so closing it in Close leaves the descriptor held
    // by the replacement open for Commit.
    const int fd = ::fcntl(replace->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return kFileNotOpen;
    file->Attach(fd, replace->TempPath(), mode);
    m_replace = std::move(replace);
  } else {
    if (file->Open(local, mode) != ERROR_SUCCESS) return kFileNotOpen;
    if ((mode & CFile::modeWrite) != 0 && (mode & CFile::modeNoTruncate) != 0) file->SeekToEnd();
    if (m_private && (mode & (CFile::modeWrite | CFile::modeReadWrite)) != 0)
      chmod(local.c_str(), S_IRUSR | S_IWUSR);
  }
  // The members take the file only after every step worked. After a failed open m_file is null and
  // the other calls return kFileNotOpen, while m_path and m_mode are already set for Reopen.
  m_file = std::move(file);
  if (remember == 1) {
    if (CClsAppServices* app = CClsAppServices::Get()) app->AddRecentFile(path);
  }
  return kFileOk;
}

int CClsFileAccess::Read(void* buffer, UINT n, UINT& count) {
  if (!m_file) return kFileNotOpen;
  // With 40 bytes left and 100 asked, count becomes 40 and the result is kFileShortRead, so the
  // bytes that did arrive are still usable.
  count = m_file->Read(buffer, n);
  return count < n ? kFileShortRead : kFileOk;
}

int CClsFileAccess::Skip(ULONGLONG n) {
  if (!m_file) return kFileNotOpen;
  const ULONGLONG at = m_file->GetPosition();
  // Testing n against the length first keeps the subtraction from wrapping, and at + n is not
  // formed before both tests pass. With length 100 and position 90, n = 10 passes and n = 11 is
  // refused.
  if (n > m_file->GetLength() || at > m_file->GetLength() - n) return kFileShortRead;
  return m_file->Seek(static_cast<LONGLONG>(at + n), CFile::begin) == at + n ? kFileOk : kFileShortRead;
}

int CClsFileAccess::ReadLine(std::string& text) {
  if (!m_file) return kFileNotOpen;
  if (!m_file->ReadString(m_line)) return kFileShortRead;
  text.assign(m_line);
  return kFileOk;
}

int CClsFileAccess::Write(const void* buffer, UINT n) {
  if (!m_file) return kFileNotOpen;
  // A failure here or in the write itself is remembered in m_writeFailed until the file is closed,
  // so one failed piece makes Close drop the whole replacement even if later pieces succeed.
  if (!m_spaceChecked && !HasEnoughDiskSpace(m_folder)) {
    m_writeFailed = true;
    return kFileNoSpace;
  }
  if (!m_file->Write(buffer, n)) {
    m_writeFailed = true;
    return kFileNoSpace;
  }
  return kFileOk;
}

int CClsFileAccess::WriteString(const std::string& text) {
  if (!m_file) return kFileNotOpen;
  // Without the text bit the characters go out through Write, which makes its own space check; the
  // check below serves the text path alone.
  if ((m_mode & CFile::typeText) == 0) return Write(text.data(), static_cast<UINT>(text.size()));
  if (!m_spaceChecked && !HasEnoughDiskSpace(m_folder)) {
    m_writeFailed = true;
    return kFileNoSpace;
  }
  if (!m_file->WriteString(text)) {
    m_writeFailed = true;
    return kFileNoSpace;
  }
  return kFileOk;
}

int CClsFileAccess::Close() {
  if (!m_file) return kFileOk;
  int result = kFileOk;
  if (m_replace) {
    // The new file replaces the old one only when every write went through.
    m_file->Close();
    // After a failed write Commit is not tried at all, and the temporary file is dropped by Abort.
    if (m_writeFailed || m_replace->Commit() != ERROR_SUCCESS) {
      m_replace->Abort();
      result = kFileNoSpace;
    }
    m_replace.reset();
  } else {
    if ((m_mode & (CFile::modeWrite | CFile::modeReadWrite)) != 0) m_file->Flush();
    m_file->Close();
    if (m_writeFailed) result = kFileNoSpace;
  }
  m_file.reset();
  m_writeFailed = false;
  return result;
}

// The forced failure flag steers Close into its Abort branch. For a file written in place it
// undoes nothing. With no file open Close returns early and the flag stays set until the next Open
// clears it.
void CClsFileAccess::Discard() {
  m_writeFailed = true;
  Close();
}

int CClsFileAccess::Reopen() {
  Close();
  // Open takes its path by reference and assigns m_path from it, so it is given a copy. Passing 0
  // keeps a reopened file from being added to the recent files again.
  const std::string path = m_path;
  return Open(path, m_mode, 0);
}

int HasEnoughDiskSpace(const std::string& folder) {
  ULONGLONG freeToCaller = 0, total = 0, totalFree = 0;
  if (!GetDiskFreeSpace(ToLocalPath(folder), &freeToCaller, &total, &totalFree)) return 0;
  CClsRegistry reg;
  if (reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) != ERROR_SUCCESS) return 0;
  DWORD needed = 0;
  LONG r = reg.GetDword("CheckDiskSize", needed);
  reg.Close();
  if (r != ERROR_SUCCESS) return 0;
  // This test comes after the registry read, so a missing CheckDiskSize gives 0 even on a disk
  // with far more than 4 GiB free.
  if (freeToCaller >= kAlwaysEnough) return 1;
  return freeToCaller >= needed ? 1 : 0;
}

int DeleteFileByPath(const std::string& path) {
  return DeleteFile(ToLocalPath(path)) ? kFileOk : kFileDeleteFailed;
}

int FileExists(const std::string& path) { return PathExists(ToLocalPath(path)) ? 1 : 0; }

int GetFileSize(const std::string& path, ULONGLONG& size) {
  FileStatus status;
  if (!GetFileStatus(ToLocalPath(path), status)) return kFileNoStatus;
  size = status.size;
  return kFileOk;
}

int ListFiles(const std::string& pattern, std::vector<std::string>& names) {
  std::vector<FoundFile> found;
  // A pattern that matches folders alone still returns kFileOk, with no names added.
  if (FindFiles(ToLocalPath(pattern), found) == 0) return kFileNoMatch;
  for (const FoundFile& f : found) {
    if (!f.isFolder) names.push_back(f.name);
  }
  return kFileOk;
}

LONGLONG GetTime64() { return static_cast<LONGLONG>(std::time(nullptr)); }

void WriteTestLog(const std::string& text1, const std::string& text2) {
  CClsAppServices* app = CClsAppServices::Get();
  if (app == nullptr) return;
  const std::string path = ToLocalPath(app->GetCommLogPath()) + "/TEST.log";
  CClsFileAccess file;
  // The append mode lacks the create bit, so the second Open makes the log when the first one
  // cannot open it.
  if (file.Open(path, kFileAppendText, 0) != kFileOk && file.Open(path, kFileCreateText, 0) != kFileOk) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  file.WriteString(FormatText("Time = %02d/%02d %02d:%02d:%02d\n", t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond));
  file.WriteString(FormatText("\t%s  %s\n", text1, text2));
  file.Close();
}
