// Events, waits on one or several of them with a time-out, locks and a machine-wide named mutex.
//
// Porting notes:
// - CreateEvent/SetEvent/ResetEvent/CloseHandle: objects of a handle table of this layer (no
//   kernel object, no names, no security attributes). A handle carries its slot's generation, which
//   every close moves on, so a closed handle fails (WAIT_FAILED, FALSE) and is not handed out again. Closing a handle that a thread waits on ends that wait with
//   WAIT_FAILED rather than leaving it undefined.
// - Each event has a lock of its own and each wait a condition of its own: a set wakes only the
//   threads that wait on that event, each with one notify; no lock is shared between events.
// - WaitForSingleObject/WaitForMultipleObjects: time-outs in ms of the scaled clock (Clock.h),
//   INFINITE waits for ever. An auto-reset event is reset by the wait that it releases; with
//   waitAll the auto-reset events are taken all at once or not at all. At most
//   MAXIMUM_WAIT_OBJECTS handles. Messages are not pumped here: MsgWaitForMultipleObjects does.
// - MsgWaitForMultipleObjects: as WaitForMultipleObjects (waitAll not offered) that also returns
//   WAIT_OBJECT_0 + count when the calling thread's queue has new work; sent messages are
//   answered while it waits.
// - CriticalSection: a recursive std::mutex (the original is recursive too); offers lock/unlock
//   so std::lock_guard works. Also EnterCriticalSection-like Lock/Unlock.
// - NamedMutex: a machine-wide lock by name: flock on a file "vrlm-<name>.lock" in
//   $VRLM_LOCK_DIR, else /dev/shm, else /tmp (shared by all users, no security descriptor).
//   Released by the system when the holder dies (the original reports WAIT_ABANDONED; here the
//   next waiter simply gets it). Not recursive; each object is one holder, so two objects of one
//   name exclude each other even in one process.
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"

#include <mutex>
#include <string>

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

HANDLE CreateEvent(BOOL manualReset, BOOL initialState);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, DWORD timeoutMs);

// An event that owns its handle.
class Event {
 public:
  explicit Event(bool manualReset = false, bool initialState = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE Handle() const { return handle_; }
  BOOL Set() { return SetEvent(handle_); }
  BOOL Reset() { return ResetEvent(handle_); }
  DWORD Wait(DWORD timeoutMs = INFINITE) { return WaitForSingleObject(handle_, timeoutMs); }

 private:
  HANDLE handle_;
};

class CriticalSection {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  bool TryLock() { return mutex_.try_lock(); }
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

class NamedMutex {
 public:
  NamedMutex() = default;
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  // ERROR_SUCCESS, or ERROR_INVALID_NAME (empty, or a name with '/'), or the file's open error.
  LONG Create(const std::string& name);
  // WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED (not created); timeout in ms of the scaled clock.
  DWORD Wait(DWORD timeoutMs = INFINITE);
  BOOL Release();
  void Close();
  bool IsCreated() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool held_ = false;
};
