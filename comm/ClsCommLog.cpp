// Binary communication log: record queue, record layout, file choice and roll-over.
#include "comm/ClsCommLog.h"

#include "platform/base/Clock.h"
#include "platform/file/File.h"

#include <algorithm>
#include <cstdio>

void CClsCommLog::Configure(const SCommLogSettings& settings) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_settings = settings;
  if (!m_settings.on) m_queue.clear();
}

bool CClsCommLog::IsOn() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_settings.on;
}

void CClsCommLog::MaskPassword(std::vector<BYTE>& frame) {
  // LEN 00 01 n password... 0D check: the password bytes and the check byte become '*'.
  if (frame.size() < 5 || frame[1] != 0x00 || frame[2] != 0x01) return;
  const std::size_t n = frame[3];
  for (std::size_t i = 0; i < n && 4 + i < frame.size() - 1; ++i) frame[4 + i] = 0x2A;
  frame.back() = 0x2A;
}

bool CClsCommLog::Queue(int type, const BYTE* data, std::size_t count, DWORD value) {
  std::lock_guard<std::mutex> lk(m_lock);
  if (!m_settings.on || m_queue.size() >= kMaxPending) return false;
  SEntry e;
  e.type = type;
  if (data && count) e.data.assign(data, data + std::min<std::size_t>(count, 255));
  if (type == kTypeSent) MaskPassword(e.data);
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

std::string CClsCommLog::NewFileName(const std::string& path, const SYSTEMTIME& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  std::string folder = ToLocalPath(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Two files started in the same second get a running number, so an earlier file of this
  // second is never replaced.
  std::string name = folder + stamp + ".bry";
  for (int i = 1; PathExists(name) && i < 1000; ++i) name = folder + stamp + "_" + std::to_string(i) + ".bry";
  return name;
}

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
  CFile file;
  bool started = false;
  if (ok && start) {
    current = NewFileName(settings.path, now);
    ok = started = file.Open(current, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) == ERROR_SUCCESS;
  } else if (ok) {
    ok = file.Open(current, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeBinary) == ERROR_SUCCESS;
    if (ok) file.SeekToEnd();
  }
  if (ok) ok = file.Write(record.data(), static_cast<UINT>(record.size())) != FALSE;
  file.Close();

  lk.lock();
  if (started) m_file = current;
  if (!ok) {
    // Any failure switches the log off for the rest of the run; communication goes on.
    m_settings.on = false;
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
