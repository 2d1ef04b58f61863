// Files on POSIX descriptors, folder listing with wildcards, free space and path forms.
#include "platform/file/File.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

namespace {
LONG Fail(LONG* slot, int err) {
  LONG code = ErrorFromErrno(err);
  if (slot) *slot = code;
  SetLastError(static_cast<DWORD>(code));
  return code;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string ToLocalPath(std::string_view path) {
  std::string out(path);
  // An absolute path is already in this system's form; a "\\" in it belongs to a name.
  if (!out.empty() && out.front() == '/') return out;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string ToStoredPath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

CFile::~CFile() { Close(); }

LONG CFile::Open(const std::string& path, UINT flags) {
  Close();
  if (path.empty()) return lastError_ = ERROR_INVALID_PARAMETER;
  int oflags = O_CLOEXEC;
  if (flags & modeReadWrite) {
    oflags |= O_RDWR;
  } else if (flags & modeWrite) {
    oflags |= O_WRONLY;
  } else {
    oflags |= O_RDONLY;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  std::string local = ToLocalPath(path);
  // Non-blocking, so that a FIFO without a writer cannot hold the open; only a regular file is
  // kept, and it is switched back to blocking reads and writes.
  int fd = ::open(local.c_str(), oflags | O_NONBLOCK, 0666);
  if (fd < 0) return Fail(&lastError_, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return lastError_ = ERROR_ACCESS_DENIED;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Attach(fd, local, flags);
  return lastError_ = ERROR_SUCCESS;
}

void CFile::Attach(int fd, const std::string& path, UINT flags) {
  Close();
  fd_ = fd;
  flags_ = flags;
  path_ = path;
  readBuffer_.clear();
  readPos_ = 0;
  lastError_ = ERROR_SUCCESS;
}

void CFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  readBuffer_.clear();
  readPos_ = 0;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (fd_ < 0) {
    lastError_ = ERROR_INVALID_HANDLE;
    return 0;
  }
  char* out = static_cast<char*>(buffer);
  UINT done = 0;
  // Bytes already buffered by ReadString come first.
  while (done < count && readPos_ < readBuffer_.size()) out[done++] = readBuffer_[readPos_++];
  while (done < count) {
    ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(&lastError_, errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  if (fd_ < 0) {
    lastError_ = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  if (readPos_ < readBuffer_.size()) {
    // Writing after a buffered text read: move the descriptor back to the logical position.
    ::lseek(fd_, -static_cast<off_t>(readBuffer_.size() - readPos_), SEEK_CUR);
  }
  readBuffer_.clear();
  readPos_ = 0;
  if (!WriteAll(fd_, static_cast<const char*>(buffer), count)) {
    Fail(&lastError_, errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CFile::FillBuffer() {
  if (readPos_ > 0) {
    readBuffer_.erase(readBuffer_.begin(), readBuffer_.begin() + static_cast<long>(readPos_));
    readPos_ = 0;
  }
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(&lastError_, errno);
    if (n <= 0) return FALSE;
    readBuffer_.insert(readBuffer_.end(), chunk, chunk + n);
    return TRUE;
  }
}

BOOL CFile::ReadString(std::string& line) {
  line.clear();
  if (fd_ < 0) {
    lastError_ = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  bool any = false;
  for (;;) {
    if (readPos_ >= readBuffer_.size() && !FillBuffer()) return any ? TRUE : FALSE;
    // The line's characters in the buffer are taken at once, up to its line feed.
    const char* from = readBuffer_.data() + readPos_;
    const std::size_t left = readBuffer_.size() - readPos_;
    const auto* feed = static_cast<const char*>(std::memchr(from, '\n', left));
    const std::size_t taken = feed != nullptr ? static_cast<std::size_t>(feed - from) : left;
    line.append(from, taken);
    any = true;
    if (feed != nullptr) {
      readPos_ += taken + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return TRUE;
    }
    readPos_ += taken;
  }
}

BOOL CFile::WriteString(std::string_view text) {
  if (!(flags_ & typeText)) return Write(text.data(), static_cast<UINT>(text.size()));
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return Write(out.data(), static_cast<UINT>(out.size()));
}

ULONGLONG CFile::Seek(LONGLONG offset, SeekPosition from) {
  if (fd_ < 0) {
    lastError_ = ERROR_INVALID_HANDLE;
    return ~0ULL;
  }
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  if (from == current) offset -= static_cast<LONGLONG>(readBuffer_.size() - readPos_);
  readBuffer_.clear();
  readPos_ = 0;
  off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) {
    Fail(&lastError_, errno);
    return ~0ULL;
  }
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
  if (fd_ < 0) return 0;
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0) return 0;
  return static_cast<ULONGLONG>(pos) - (readBuffer_.size() - readPos_);
}

ULONGLONG CFile::GetLength() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::SetLength(ULONGLONG length) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    Fail(&lastError_, fd_ < 0 ? EBADF : errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CFile::Flush() {
  if (fd_ < 0 || ::fsync(fd_) != 0) {
    Fail(&lastError_, fd_ < 0 ? EBADF : errno);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileStatus(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (path.empty() || ::stat(ToLocalPath(path).c_str(), &st) != 0) {
    Fail(nullptr, path.empty() ? ENOENT : errno);
    return FALSE;
  }
  status.size = static_cast<ULONGLONG>(st.st_size);
  status.modified = st.st_mtime;
  status.isFolder = S_ISDIR(st.st_mode);
  return TRUE;
}

BOOL PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(ToLocalPath(path).c_str(), &st) == 0 ? TRUE : FALSE;
}

BOOL DeleteFile(const std::string& path) {
  std::string local = ToLocalPath(path);
  struct stat st {};
  if (::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(local.c_str()) != 0) {
    Fail(nullptr, errno);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFile(const std::string& from, const std::string& to) {
  if (::rename(ToLocalPath(from).c_str(), ToLocalPath(to).c_str()) != 0) {
    Fail(nullptr, errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(const std::string& path) {
  std::string local = ToLocalPath(path);
  if (::mkdir(local.c_str(), 0777) == 0) return TRUE;
  struct stat st {};
  if (errno == EEXIST && ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return TRUE;
  Fail(nullptr, errno);
  return FALSE;
}

BOOL CreateDirectories(const std::string& path) {
  std::string local = ToLocalPath(path);
  if (local.empty()) return FALSE;
  for (size_t i = 1; i <= local.size(); ++i) {
    if (i == local.size() || local[i] == '/') {
      std::string part = local.substr(0, i);
      if (!CreateDirectory(part)) return FALSE;
    }
  }
  return TRUE;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Iterative match with back-tracking to the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" without an extension, as on the original.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

size_t FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  std::string local = ToLocalPath(pattern);
  std::string folder = FolderOf(local);
  size_t slash = local.rfind('/');
  std::string mask = slash == std::string::npos ? local : local.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    Fail(nullptr, errno);
    return 0;
  }
  std::vector<FoundFile> hits;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchWildcard(mask, name)) continue;
    FoundFile f;
    f.name = name;
    f.path = (folder == "/" ? "" : folder) + "/" + name;
    struct stat st {};
    if (::stat(f.path.c_str(), &st) == 0) {
      f.isFolder = S_ISDIR(st.st_mode);
      f.size = static_cast<ULONGLONG>(st.st_size);
    }
    hits.push_back(std::move(f));
  }
  ::closedir(dir);
  std::sort(hits.begin(), hits.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  if (hits.empty()) SetLastError(ERROR_FILE_NOT_FOUND);
  found.insert(found.end(), hits.begin(), hits.end());
  return hits.size();
}

BOOL GetDiskFreeSpace(const std::string& folder, ULONGLONG* freeToCaller, ULONGLONG* total,
                      ULONGLONG* totalFree) {
  std::string local = ToLocalPath(folder);
  if (local.empty()) local = ".";
  struct statvfs vfs {};
  // A folder that does not exist yet is measured on the file system that would hold it.
  while (::statvfs(local.c_str(), &vfs) != 0) {
    if (errno != ENOENT || local == "/" || local == ".") {
      Fail(nullptr, errno);
      return FALSE;
    }
    while (local.size() > 1 && local.back() == '/') local.pop_back();
    local = FolderOf(local);
  }
  ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (freeToCaller) *freeToCaller = static_cast<ULONGLONG>(vfs.f_bavail) * unit;
  if (total) *total = static_cast<ULONGLONG>(vfs.f_blocks) * unit;
  if (totalFree) *totalFree = static_cast<ULONGLONG>(vfs.f_bfree) * unit;
  return TRUE;
}

std::string SystemDirectory() {
  if (const char* env = std::getenv("VRLM_SYSTEM_DIR"); env && *env) return ToLocalPath(env);
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&SystemDirectory), &info) != 0 && info.dli_fname) {
    char resolved[4096];
    if (::realpath(info.dli_fname, resolved)) return FolderOf(resolved);
    return FolderOf(info.dli_fname);
  }
  return ".";
}

UINT GetSystemDirectory(char* buffer, UINT size) {
  std::string dir = SystemDirectory();
  if (!buffer || size < dir.size() + 1) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

std::string GetTempPath() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = (env && *env) ? env : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

namespace {

// Temporaries being written by this process, so that the clean-up of stale ones spares them.
std::mutex& LiveTempsLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::string>& LiveTemps() {
  static auto* live = new std::set<std::string>;
  return *live;
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pid of "<name>.~<pid>-<hex>.tmp", or 0 when `entry` is no temporary of `name`.
pid_t TempOwnerPid(const std::string& entry, const std::string& name) {
  const std::string head = name + ".~";
  const std::string tail = ".tmp";
  if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0) {
    return 0;
  }
  const std::string middle = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() || dash > 9) return 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    const bool digit = c >= '0' && c <= '9';
    if (i < dash ? !digit : (i > dash && !digit && !(c >= 'a' && c <= 'f'))) return 0;
  }
  return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

// Removes temporaries of the target left by a save that never ended: ours only, regular files,
// written by a process that is gone or by this one and no longer in use.
void RemoveStaleTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    const pid_t pid = TempOwnerPid(entryName, name);
    if (pid <= 0) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + entryName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (pid == ::getpid()) {
      std::lock_guard<std::mutex> guard(LiveTempsLock());
      if (LiveTemps().count(path) != 0) continue;
    } else if (::kill(pid, 0) == 0 || errno != ESRCH) {
      continue;  // its writer may still be at work
    }
    stale.push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : stale) ::unlink(path.c_str());
}

// The mode a new file gets: 0666 less the umask (read without changing it).
mode_t NewFileMode() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

std::string RandomHex() {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 engine{std::random_device{}() ^
                                             (static_cast<unsigned long long>(::getpid()) << 32)};
  char buf[24];
  std::snprintf(buf, sizeof buf, "%08llx%04x", static_cast<unsigned long long>(engine() & 0xFFFFFFFFull),
                ++counter & 0xFFFFu);
  return buf;
}

}  // namespace

std::string ResolveFileLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return current;
    std::string link(buf.data(), static_cast<size_t>(n));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  return current;  // a loop of links: the open will report it
}

LONG CSafeReplace::Begin(const std::string& target, FileAccess access) {
  Abort();
  if (target.empty()) return Fail(nullptr, ENOENT);
  target_ = ResolveFileLinks(ToLocalPath(target));
  access_ = access;
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return ERROR_ACCESS_DENIED;
  }
  RemoveStaleTemps(target_);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = target_ + ".~" + std::to_string(static_cast<long>(::getpid())) + "-" + RandomHex() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Fail(nullptr, errno);
    {
      std::lock_guard<std::mutex> guard(LiveTempsLock());
      LiveTemps().insert(temp);
    }
    fd_ = fd;
    temp_ = temp;
    return ERROR_SUCCESS;
  }
  return Fail(nullptr, EEXIST);
}

LONG CSafeReplace::Commit() {
  if (fd_ < 0) return Fail(nullptr, EBADF);
  mode_t mode = 0600;
  if (access_ == FileAccess::kKeep) {
    struct stat old {};
    mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  }
  if (::fsync(fd_) != 0 || ::fchmod(fd_, mode) != 0) {
    const int err = errno;
    Abort();
    return Fail(nullptr, err);
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    Abort();
    return Fail(nullptr, err);
  }
  {
    std::lock_guard<std::mutex> guard(LiveTempsLock());
    LiveTemps().erase(temp_);
  }
  temp_.clear();
  // Make the rename itself durable.
  int dirFd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return ERROR_SUCCESS;
}

void CSafeReplace::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    std::lock_guard<std::mutex> guard(LiveTempsLock());
    LiveTemps().erase(temp_);
  }
  temp_.clear();
}

LONG ReplaceFile(const std::string& path, const void* data, size_t size, FileAccess access) {
  CSafeReplace replace;
  LONG r = replace.Begin(path, access);
  if (r != ERROR_SUCCESS) return r;
  if (!WriteAll(replace.Descriptor(), static_cast<const char*>(data), size)) {
    const int err = errno;
    replace.Abort();
    return Fail(nullptr, err);
  }
  return replace.Commit();
}
