// Binary communication log (".bry" files): records queued from any thread, written one at a
// time by the log thread, a new file when the current one passes its size limit.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct SCommLogSettings {
  bool on = false;
  std::string path;      // folder of the log files
  DWORD maxLength = 0;   // CommLogLen
};

class CClsCommLog {
 public:
  static constexpr int kTypeSent = 0;
  static constexpr int kTypeReceived = 1;
  static constexpr int kTypeOther = 2;
  static constexpr int kTypeEvent = 3;
  static constexpr std::size_t kHeaderSize = 21;
  static constexpr std::size_t kMaxPending = 8192;  // records waiting for the log thread

  void Configure(const SCommLogSettings& settings);
  bool IsOn() const;
  // Queues one record; true when the log is on and the record was queued (the caller then
  // wakes the log thread). A sent password frame is masked here.
  bool Queue(int type, const BYTE* data, std::size_t count, DWORD value);
  // USB event record: the 7-byte pseudo-frame 07 E0 event value (kind 0 before, 1 with result).
  bool QueueUsbEvent(int kind, BYTE event, DWORD value);
  // Writes the oldest queued record (log thread). Free space is checked against
  // CommLogDiskLen, read again for each record through `diskLen` (false: missing).
  void WriteOne(bool (*diskLen)(DWORD*));
  std::string CurrentFile() const;
  std::size_t Pending() const;

  // The record bytes (time, type, length, zeros, data), also for tests.
  static std::vector<BYTE> BuildRecord(const SYSTEMTIME& time, int type, const std::vector<BYTE>& data);
  static void MaskPassword(std::vector<BYTE>& frame);

 private:
  struct SEntry {
    int type;
    std::vector<BYTE> data;  // each record keeps its own bytes
  };
  // The file name started at `time`; `number` > 0 adds a running number.
  static std::string NewFileName(const std::string& folder, const SYSTEMTIME& time, int number);

  mutable std::mutex m_lock;
  SCommLogSettings m_settings;
  std::atomic<bool> m_on{false};  // m_settings.on, read without the lock by the queueing threads
  std::deque<SEntry> m_queue;
  std::string m_file;  // current file; empty until the first record of this run
};
