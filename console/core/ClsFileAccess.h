// The console's file access: open/read/write/close with small result codes (which callers build
// into message codes), the free-space check before every write, the recent-file hook, and a few
// free functions (delete, exists, size, list, time, the TEST.log trace).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"

class CFile;
class CSafeReplace;

// Result codes.
constexpr int kFileOk = 0;
constexpr int kFileEmptyPath = 1;
constexpr int kFileNotOpen = 2;      // not open, or the open failed
constexpr int kFileShortRead = 3;    // fewer bytes than asked, or the end of the file
constexpr int kFileDeleteFailed = 4;
constexpr int kFileNoSpace = 5;      // not enough free space (or the write failed)
constexpr int kFileNoStatus = 6;
constexpr int kFileNoMatch = 7;

// Open modes the console uses (the platform file class's bits).
constexpr UINT kFileReadBinary = 0x8000;
constexpr UINT kFileCreateBinary = 0x9001;
constexpr UINT kFileReadText = 0x4000;
constexpr UINT kFileCreateText = 0x5001;
constexpr UINT kFileAppendText = 0x6001;

class CClsFileAccess {
 public:
  CClsFileAccess();
  ~CClsFileAccess();
  CClsFileAccess(const CClsFileAccess&) = delete;
  CClsFileAccess& operator=(const CClsFileAccess&) = delete;

  // 1 empty path, 2 open failed, else 0. With write and no-truncate the writes append in place.
  // With create and without no-truncate the file is replaced: the writes go to a temporary
  // file beside it (beside a symbolic link's target), which Close renames over the old file (a
  // failed write leaves the old file whole). Only regular files open. remember 1 adds the path
  // to the recent-file list.
  int Open(const std::string& path, UINT mode, int remember);
  // Files that hold secrets (scrambled codes, the system password): set before Open; they are
  // 0600 from their creation on, and an appended one is made 0600 before anything is written.
  void SetPrivate(bool privateFile) { m_private = privateFile; }
  // For a caller that has checked the free space itself just before writing a whole file in a
  // few pieces (the system data file): the writes of this object skip the check (a disk that
  // fills meanwhile still fails the write that meets it, with 5).
  void SetSpaceChecked(bool checked) { m_spaceChecked = checked; }

  // 2 not open; 3 when fewer than n bytes were read; else 0.
  int Read(void* buffer, UINT n, UINT& count);
  // Moves n bytes on without reading them. 2 not open; 3 when the file holds fewer (the position
  // is then undefined); else 0.
  int Skip(ULONGLONG n);
  // 2 not open; 3 at the end of the file; else 0 and the line without its line end.
  int ReadLine(std::string& text);
  // 2 not open; 5 when the file's file system lacks the free space (or the write failed); else 0.
  int Write(const void* buffer, UINT n);
  int WriteString(const std::string& text);
  // Closes (and, for a replaced file, puts the new file in place unless a write failed).
  // 0 done or nothing open; 5 when a write failed or the new file could not be put in place.
  int Close();
  // Closes without putting a replaced file in place (its temporary file is removed).
  void Discard();
  // Closes and opens the recorded path again with the recorded mode.
  int Reopen();

  bool IsOpen() const { return m_file != nullptr; }
  const std::string& GetPath() const { return m_path; }
  UINT GetMode() const { return m_mode; }

 private:
  std::unique_ptr<CFile> m_file;
  int m_remember = 0;
  std::string m_folder;    // the folder whose file system the free-space check reads
  std::string m_path;
  std::unique_ptr<CSafeReplace> m_replace;  // while a replaced file is being written
  UINT m_mode = 0;
  bool m_private = false;
  bool m_spaceChecked = false;
  bool m_writeFailed = false;
  std::string m_line;  // the line being read, kept so that reading line by line reuses it
};

// 1 when the free space of the folder's file system can be read, the machine-wide setting
// `CheckDiskSize` can be read and the free space is at least that many bytes (4 GiB or more always
// passes); 0 otherwise.
int HasEnoughDiskSpace(const std::string& folder);
// 0 deleted, 4 not.
int DeleteFileByPath(const std::string& path);
// 1 when a file or folder exists there.
int FileExists(const std::string& path);
// 0 and the size; 6 without status.
int GetFileSize(const std::string& path, ULONGLONG& size);
// Appends the names of the plain files matching the pattern; 7 when nothing at all matched.
int ListFiles(const std::string& pattern, std::vector<std::string>& names);
// The current time in seconds.
LONGLONG GetTime64();
// Appends "Time = MM/DD hh:mm:ss" and "\t<text1>  <text2>" to TEST.log in the log folder.
void WriteTestLog(const std::string& text1, const std::string& text2);
// The folder part of a path ("." when it has none); "\" and "/" both separate.
std::string FolderOfPath(const std::string& path);
