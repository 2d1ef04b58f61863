// Files, folders, free space and paths: what the console's file access wrapper needs.
//
// Porting notes:
// - CFile: open(2)/read(2)/write(2) on a file descriptor. The mode bits are the original file
//   class's (modeRead 0x0000, modeWrite 0x0001, modeReadWrite 0x0002, modeCreate 0x1000,
//   modeNoTruncate 0x2000, typeText 0x4000, typeBinary 0x8000); share bits are accepted and
//   ignored (no mandatory locking here). modeCreate without modeNoTruncate truncates; a missing
//   file without modeCreate fails. Open does not move to the end: SeekToEnd does.
// - Text mode: ReadString ends a line at LF or CR LF (the line end is not returned; a lone CR
//   stays in the text). WriteString writes each "\n" as CR LF, the line end of the files the
//   system exchanges with the original. Binary mode reads and writes bytes unchanged.
// - Sizes and positions are 64-bit. Read returns the count read (0 at the end; on error 0 and
//   LastError() tells).
// - GetFileStatus: stat(2); size 64-bit, modification time as time_t.
// - FindFiles: the pattern's last component may hold "*" and "?"; matching ignores ASCII case
//   (the original's file names do too), "*.*" matches every name. Folders are reported with
//   isFolder set; "." and ".." never.
// - GetDiskFreeSpace: statvfs(3) of the folder itself (its nearest existing parent when it does
//   not exist yet), not of a drive letter; "free to the user" is f_bavail * f_frsize.
// - GetSystemDirectory: $VRLM_SYSTEM_DIR, else the folder of the installed library (or program)
//   that holds this code, found with dladdr.
// - GetTempPath: $TMPDIR, else /tmp, with a trailing "/".
// - Open opens regular files only: a FIFO, a device or a socket is refused with
//   ERROR_ACCESS_DENIED at once (opened non-blocking and checked with fstat, so it never hangs).
// - Paths: ToLocalPath turns "\" separators into "/" in the original's stored form (a relative
//   path or one with a drive letter, which is left as it stands). A path that begins with "/" is
//   this system's own: its bytes are the file system's (UTF-8) and a "\" in it is part of a name.
//   ToStoredPath turns "/" into "\" for formats that store paths in the original's form.
// - CSafeReplace is the one way a whole file is replaced (ReplaceFile is its short form): the
//   temporary file is made beside the target's real path (a symbolic link is followed, so the
//   link stays and its target gets the new content) with O_CREAT|O_EXCL|O_NOFOLLOW and mode
//   0600 from the start, under the unique name "<name>.~<pid>-<random>.tmp"; Commit writes it
//   to the disk, gives it its final mode (0600 for owner-only files, else the old file's mode
//   or that of a new file), renames it over the target and syncs the folder. Temporaries of the
//   same target left by a process that died (or by this one, no longer in use) are removed at
//   the next Begin.
// - Result codes: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
//   ERROR_ALREADY_EXISTS, ERROR_DISK_FULL, ERROR_INVALID_HANDLE (not open), ERROR_INVALID_PARAMETER,
//   ERROR_READ_FAULT / ERROR_WRITE_FAULT, ERROR_GEN_FAILURE.
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class CFile {
 public:
  static constexpr UINT modeRead = 0x0000;
  static constexpr UINT modeWrite = 0x0001;
  static constexpr UINT modeReadWrite = 0x0002;
  static constexpr UINT shareCompat = 0x0000;
  static constexpr UINT shareExclusive = 0x0010;
  static constexpr UINT shareDenyWrite = 0x0020;
  static constexpr UINT shareDenyRead = 0x0030;
  static constexpr UINT shareDenyNone = 0x0040;
  static constexpr UINT modeCreate = 0x1000;
  static constexpr UINT modeNoTruncate = 0x2000;
  static constexpr UINT typeText = 0x4000;
  static constexpr UINT typeBinary = 0x8000;

  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // ERROR_SUCCESS or the failure; the path may use "\" separators.
  LONG Open(const std::string& path, UINT flags);
  // Takes over an open descriptor (which Close then closes) as a file opened with `flags`.
  void Attach(int fd, const std::string& path, UINT flags);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& GetFilePath() const { return path_; }

  UINT Read(void* buffer, UINT count);
  // TRUE when all bytes were written.
  BOOL Write(const void* buffer, UINT count);
  // FALSE at the end of the file (nothing read).
  BOOL ReadString(std::string& line);
  BOOL WriteString(std::string_view text);
  ULONGLONG Seek(LONGLONG offset, SeekPosition from);  // new position, or ~0 on failure
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  BOOL SetLength(ULONGLONG length);
  BOOL Flush();  // fsync
  LONG LastError() const { return lastError_; }

 private:
  BOOL FillBuffer();

  int fd_ = -1;
  UINT flags_ = 0;
  std::string path_;
  LONG lastError_ = ERROR_SUCCESS;
  std::vector<char> readBuffer_;  // text reads only
  size_t readPos_ = 0;
};

struct FileStatus {
  ULONGLONG size = 0;
  std::time_t modified = 0;
  bool isFolder = false;
};

struct FoundFile {
  std::string name;      // name only
  std::string path;      // folder + "/" + name
  ULONGLONG size = 0;
  bool isFolder = false;
};

BOOL GetFileStatus(const std::string& path, FileStatus& status);
BOOL PathExists(const std::string& path);          // file or folder
BOOL DeleteFile(const std::string& path);          // files only; SetLastError on failure
BOOL MoveFile(const std::string& from, const std::string& to);  // rename(2), same file system
BOOL CreateDirectory(const std::string& path);     // one level; TRUE when it exists already too
BOOL CreateDirectories(const std::string& path);   // with missing parents
// Entries of the pattern's folder that match its last component, sorted by name. Returns the
// number found; ERROR_FILE_NOT_FOUND via SetLastError when none (or no such folder).
size_t FindFiles(const std::string& pattern, std::vector<FoundFile>& found);
bool MatchWildcard(std::string_view pattern, std::string_view name);  // ASCII case ignored
BOOL GetDiskFreeSpace(const std::string& folder, ULONGLONG* freeToCaller, ULONGLONG* total,
                      ULONGLONG* totalFree);
UINT GetSystemDirectory(char* buffer, UINT size);  // length copied, or needed size when too small
std::string SystemDirectory();
std::string GetTempPath();
std::string ToLocalPath(std::string_view path);
std::string ToStoredPath(std::string_view path);
// Who may read a replaced file.
enum class FileAccess {
  kKeep,       // the old file's mode; a new file gets 0666 less the umask
  kOwnerOnly,  // 0600: files that hold secrets
};

// Replaces a whole file: Begin, write through Descriptor(), Commit. Until Commit the target is
// untouched; Abort (or destruction without Commit) removes the temporary file.
class CSafeReplace {
 public:
  CSafeReplace() = default;
  ~CSafeReplace() { Abort(); }
  CSafeReplace(const CSafeReplace&) = delete;
  CSafeReplace& operator=(const CSafeReplace&) = delete;

  // ERROR_SUCCESS and an open temporary file, or the failure (a folder as the target is
  // ERROR_ACCESS_DENIED).
  LONG Begin(const std::string& target, FileAccess access);
  int Descriptor() const { return fd_; }
  const std::string& TempPath() const { return temp_; }
  const std::string& TargetPath() const { return target_; }  // the real path written
  // ERROR_SUCCESS when the target holds the new content; else the failure (the old file stays).
  [[nodiscard]] LONG Commit();
  void Abort();

 private:
  int fd_ = -1;
  FileAccess access_ = FileAccess::kKeep;
  std::string target_;
  std::string temp_;
};

// The real path a file written at `path` ends at: symbolic links of the last component are
// followed (a dangling one too); the path itself when it is no link.
std::string ResolveFileLinks(const std::string& path);
// Atomic replacement of a whole file; ERROR_SUCCESS or the failure (the old file then stays).
LONG ReplaceFile(const std::string& path, const void* data, size_t size,
                 FileAccess access = FileAccess::kKeep);
