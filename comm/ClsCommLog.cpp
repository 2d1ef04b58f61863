// Binary communication log: record queue, record layout, file choice and roll-over.
#include "comm/ClsCommLog.h"

#include "comm/ClsLineMask.h"

#include "platform/base/Clock.h"
#include "platform/file/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

void CClsCommLog::Configure(const SCommLogSettings& settings) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_settings = settings;
  m_on.store(m_settings.on, std::memory_order_release);
  if (!m_settings.on) m_queue.clear();
}

bool CClsCommLog::IsOn() const { return m_on.load(std::memory_order_acquire); }

void CClsCommLog::MaskPassword(std::vector<BYTE>& frame) {
  // LEN 00 01 n password... 0D check: the password bytes and the check byte become '*'.
  if (frame.size() < 5 || frame[1] != 0x00 || frame[2] != 0x01) return;
  const std::size_t n = frame[3];
  for (std::size_t i = 0; i < n && 4 + i < frame.size() - 1; ++i) frame[4 + i] = 0x2A;
  frame.back() = 0x2A;
}

bool CClsCommLog::Queue(int type, const BYTE* data, std::size_t count, DWORD value) {
  // A log that is off costs the frame's way no lock.
  if (!m_on.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lk(m_lock);
  if (!m_settings.on || m_queue.size() >= kMaxPending) return false;
  SEntry e;
  e.type = type;
  if (data && count) e.data.assign(data, data + std::min<std::size_t>(count, 255));
  if (type == kTypeSent) MaskPassword(e.data);
  if (type == kTypeSent || type == kTypeReceived) CClsLineMask::MaskFrame(e.data);
  if (e.data.empty() && value != 0) {
    // An event without bytes of its own holds its 4-byte value.
    e.type = kTypeEvent;
    for (int i = 0; i < 4; ++i) e.data.push_back(static_cast<BYTE>(value >> (8 * i)));
  } else if (value != 0) {
    e.type = kTypeEvent;
  }
  m_queue.push_back(std::move(e));
  return true;
}

bool CClsCommLog::QueueUsbEvent(int kind, BYTE event, DWORD value) {
  if (!m_on.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lk(m_lock);
  if (!m_settings.on || m_queue.size() >= kMaxPending) return false;
  SEntry e;
  e.type = kind;
  e.data = {0x07, 0xE0, event};
  for (int i = 0; i < 4; ++i) e.data.push_back(static_cast<BYTE>(value >> (8 * i)));
  m_queue.push_back(std::move(e));
  return true;
}

std::vector<BYTE> CClsCommLog::BuildRecord(const SYSTEMTIME& t, int type, const std::vector<BYTE>& data) {
  std::vector<BYTE> r;
  r.reserve(kHeaderSize + data.size());
  for (WORD w : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}) {
    r.push_back(LOBYTE(w));
    r.push_back(HIBYTE(w));
  }
  r.push_back(static_cast<BYTE>(type));
  r.push_back(static_cast<BYTE>(std::min<std::size_t>(data.size(), 255)));
  r.insert(r.end(), 3, 0);
  r.insert(r.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), 255)));
  return r;
}

std::string CClsCommLog::NewFileName(const std::string& path, const SYSTEMTIME& t, int number) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  std::string folder = ToLocalPath(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Two files started in the same second get a running number, so an earlier file of this
  // second is never replaced.
  if (number == 0) return folder + stamp + ".bry";
  return folder + stamp + "_" + std::to_string(number) + ".bry";
}

namespace {

// The log holds what went over the line (the system's data, the logon): it is readable by its
// owner alone from the moment it exists. A new file is created 0600 and never over an existing
// name; an appended one must still be a plain file of its own (no link followed) and is set to
// 0600. -1 when the file cannot be used.
int OpenNewLog(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int OpenLogForAppend(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(fd, 0600) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const BYTE* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void CClsCommLog::WriteOne(bool (*diskLen)(DWORD*)) {
  std::unique_lock<std::mutex> lk(m_lock);
  if (m_queue.empty()) return;
  SEntry e = std::move(m_queue.front());
  m_queue.pop_front();
  if (!m_settings.on) return;
  const SCommLogSettings settings = m_settings;
  std::string current = m_file;
  // The file work runs without the lock, so that the threads queuing records never wait for
  // the disk; only the log thread writes files.
  lk.unlock();

  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::vector<BYTE> record = BuildRecord(now, e.type, e.data);
  bool ok = true;
  bool start = current.empty();
  if (!start) {
    FileStatus st;
    // A current file that is gone, or larger than the limit (or 4 GB), starts a new one.
    if (!GetFileStatus(current, st) || st.size > settings.maxLength || st.size >= 0xFFFFFFFFull) start = true;
  }
  DWORD minFree = 0;
  ULONGLONG freeToCaller = 0, total = 0, totalFree = 0;
  if (!diskLen || !diskLen(&minFree)) {
    ok = false;
  } else if (!GetDiskFreeSpace(ToLocalPath(settings.path), &freeToCaller, &total, &totalFree) ||
             freeToCaller < minFree) {
    ok = false;
  }
  int fd = -1;
  bool started = false;
  if (ok && start) {
    for (int number = 0; number < 1000 && fd < 0; ++number) {
      current = NewFileName(settings.path, now, number);
      fd = OpenNewLog(current);
      if (fd < 0 && errno != EEXIST) break;
    }
    ok = started = fd >= 0;
  } else if (ok) {
    fd = OpenLogForAppend(current);
    ok = fd >= 0;
  }
  if (ok) ok = WriteAll(fd, record.data(), record.size());
  if (fd >= 0) ::close(fd);

  lk.lock();
  if (started) m_file = current;
  if (!ok) {
    // Any failure switches the log off for the rest of the run; communication goes on.
    m_settings.on = false;
    m_on.store(false, std::memory_order_release);
    m_queue.clear();
  }
}

std::string CClsCommLog::CurrentFile() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_file;
}

std::size_t CClsCommLog::Pending() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_queue.size();
}
