// The table of open devices. The part all processes share lies in a per-user shared memory
// segment: owner process, ids, names and the in-use map, guarded by a lock that the system
// releases when its holder dies. Handles, threads, events and the callback stay in the process
// (UsbLocalSlot).
//
// Porting notes:
// - The segment is "/vrlm-VRQDNUSB-<uid>" (or $VRLM_USB_TABLE: letters, digits, '-', '_'),
//   created with mode 0600; a segment owned by another user or open to others is not used (the
//   library then has no table lock, and every call that needs it gives 4).
// - The lock is a process-shared robust mutex: a holder that died leaves it to the next waiter,
//   which takes over the table as it stands. Waits are bounded (kTableWaitMs on the scaled clock).
#pragma once

#include "platform/base/Types.h"

#include <pthread.h>

#include <cstdint>

constexpr int kUsbSlots = 128;       // slot 0 is never used; handles are 1..127
constexpr int kUsbTextSize = 128;    // 127 characters and a NUL
constexpr DWORD kTableWaitMs = 10000;

struct SUsbSharedSlot {
  std::int32_t Number;
  std::int32_t OwnerProcessId;
  char HardwareId[kUsbTextSize];
  char Manufacturer[kUsbTextSize];
  char Name[kUsbTextSize];
  char DevicePath[kUsbTextSize];
};

struct SUsbSharedTable {
  std::uint32_t magic;
  std::uint32_t size;
  pthread_mutex_t mutex;
  SUsbSharedSlot slots[kUsbSlots];
  std::uint8_t inUse[kUsbSlots];
  std::int32_t count;
};

class CUsbSlotTable {
 public:
  // Maps the segment (creating it when missing); false when it cannot be used.
  bool Attach();
  void Detach();
  bool Attached() const { return table_ != nullptr; }
  // Takes the lock (bounded); false on time-out or without a table.
  bool Lock();
  void Unlock();
  SUsbSharedTable* Shared() { return table_; }
  // Frees slot i (in-use byte 0, count - 1); caller holds the lock.
  void FreeSlotLocked(int i);
  // True when the slot is in use and its owner is gone (and frees it); caller holds the lock.
  bool FreeIfOwnerDeadLocked(int i);
  static bool ProcessAlive(std::int32_t pid);
  // The segment's name for this user.
  static const char* SegmentName();

 private:
  SUsbSharedTable* table_ = nullptr;
  int fd_ = -1;
};

// The in-use byte of slot i, read and written atomically (sends read it without the lock).
void SetInUse(SUsbSharedTable* table, int i, std::uint8_t value);
bool InUse(SUsbSharedTable* table, int i);

// Copies `text` into a 128-byte field, cut to 127 characters.
void CopyField(char* field, const char* text);
