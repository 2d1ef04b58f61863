// The shared table of open devices: segment, robust lock and slot bookkeeping.
#include "usb/UsbSlotTable.h"

#include "platform/base/Clock.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::uint32_t kMagic = 0x56525155;  // "VRQU"

bool ValidName(const char* s) {
  if (!s || !*s || std::strlen(s) > 200) return false;
  for (const char* p = s; *p; ++p) {
    const char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) {
      return false;
    }
  }
  return true;
}
}  // namespace

// The in-use byte is also read without the lock (a send checks its slot), so it is written atomically.
void SetInUse(SUsbSharedTable* t, int i, std::uint8_t value) { std::atomic_ref<std::uint8_t>(t->inUse[i]).store(value); }
bool InUse(SUsbSharedTable* t, int i) { return std::atomic_ref<std::uint8_t>(t->inUse[i]).load() != 0; }

void CopyField(char* field, const char* text) {
  std::memset(field, 0, kUsbTextSize);
  if (text) std::strncpy(field, text, kUsbTextSize - 1);
}

const char* CUsbSlotTable::SegmentName() {
  static thread_local std::string name;
  const char* env = std::getenv("VRLM_USB_TABLE");
  if (env && ValidName(env)) name = std::string("/") + env;
  else name = "/vrlm-VRQDNUSB-" + std::to_string(static_cast<unsigned>(getuid()));
  return name.c_str();
}

bool CUsbSlotTable::Attach() {
  if (table_) return true;
  const int fd = shm_open(SegmentName(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st{};
  // Only a segment of this user that nobody else may open is trusted.
  if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    close(fd);
    return false;
  }
  flock(fd, LOCK_EX);
  if (static_cast<std::size_t>(st.st_size) < sizeof(SUsbSharedTable) && ftruncate(fd, sizeof(SUsbSharedTable)) != 0) {
    flock(fd, LOCK_UN);
    close(fd);
    return false;
  }
  void* p = mmap(nullptr, sizeof(SUsbSharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    flock(fd, LOCK_UN);
    close(fd);
    return false;
  }
  auto* t = static_cast<SUsbSharedTable*>(p);
  if (t->magic != kMagic || t->size != sizeof(SUsbSharedTable)) {
    std::memset(t, 0, sizeof *t);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&t->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    t->size = sizeof(SUsbSharedTable);
    t->magic = kMagic;
  }
  flock(fd, LOCK_UN);
  fd_ = fd;
  table_ = t;
  return true;
}

void CUsbSlotTable::Detach() {
  if (table_) munmap(table_, sizeof(SUsbSharedTable));
  if (fd_ >= 0) close(fd_);
  table_ = nullptr;
  fd_ = -1;
}

bool CUsbSlotTable::Lock() {
  if (!table_) return false;
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  const long long us = ScaledMicroseconds(kTableWaitMs);
  until.tv_sec += static_cast<time_t>(us / 1000000);
  until.tv_nsec += static_cast<long>((us % 1000000) * 1000);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  const int rc = pthread_mutex_timedlock(&table_->mutex, &until);
  if (rc == EOWNERDEAD) {
    // The holder died: the table is taken over as it stands (its slots are freed by the usual
    // dead-owner check).
    pthread_mutex_consistent(&table_->mutex);
    return true;
  }
  return rc == 0;
}

void CUsbSlotTable::Unlock() {
  if (table_) pthread_mutex_unlock(&table_->mutex);
}

void CUsbSlotTable::FreeSlotLocked(int i) {
  if (i < 1 || i >= kUsbSlots || !table_->inUse[i]) return;
  SetInUse(table_, i, 0);
  if (table_->count > 0) --table_->count;
}

bool CUsbSlotTable::ProcessAlive(std::int32_t pid) {
  if (pid <= 0) return false;
  return kill(pid, 0) == 0 || errno == EPERM;
}

bool CUsbSlotTable::FreeIfOwnerDeadLocked(int i) {
  if (!table_->inUse[i] || ProcessAlive(table_->slots[i].OwnerProcessId)) return false;
  FreeSlotLocked(i);
  return true;
}
