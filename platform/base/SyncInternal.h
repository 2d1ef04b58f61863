// The waiting core shared by the events of Sync.h and the message queues (not a public face).
//
// Every event has a lock of its own, and every wait a waiter with its own lock and condition: a
// signal wakes only the waiters of that event, each with one notify, and no two events share a
// lock. A signal takes the event's waiters under the event's lock and wakes them after letting
// it go (each waiter is shared, so it lives until its last signal has woken it): the woken thread,
// which looks at the event again at once, does not meet that lock still held. A waiter never
// holds anything while it sleeps.
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"

#include <semaphore.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vrlm::sync {

// A wait's own wake-up: a semaphore, posted once by each signal that wakes it. A post wakes the
// thread only when it sleeps, and the woken thread takes no lock on its way out of the wait.
struct Waiter {
  Waiter() { sem_init(&posted, 0, 0); }
  ~Waiter() { sem_destroy(&posted); }
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
  sem_t posted;
};

// An event; every field is guarded by its own lock. `signaled` is changed only under it, and may
// be read without it where a stale look is harmless (a set of a set event, a reset of a clear one).
struct SyncObject {
  std::mutex lock;
  bool manualReset = false;
  std::atomic<bool> signaled{false};
  bool closed = false;
  std::vector<std::shared_ptr<Waiter>> waiters;
};

constexpr int kTimeout = -1;
constexpr int kFailed = -2;

std::shared_ptr<SyncObject> MakeEvent(bool manualReset, bool initialState);
void Signal(SyncObject& object);
void Unsignal(SyncObject& object);
// Index of the object that released the wait (all: 0), kTimeout or kFailed. timeoutUs < 0 waits
// for ever.
int WaitObjects(SyncObject* const* objects, size_t count, bool all, long long timeoutUs);

// Handle table of the public events.
std::shared_ptr<SyncObject> FromHandle(HANDLE handle);

// The objects of one wait, looked up by their handles and held for it; a few in place, so a wait
// takes nothing from the heap.
class HeldObjects {
 public:
  // False, with the last error set, when a handle is not open (count at most
  // MAXIMUM_WAIT_OBJECTS).
  bool Take(const HANDLE* handles, DWORD count);
  SyncObject* const* Objects() const { return objects_; }

 private:
  static constexpr DWORD kInPlace = 4;
  std::shared_ptr<SyncObject> inPlace_[kInPlace];
  std::vector<std::shared_ptr<SyncObject>> more_;
  SyncObject* objects_[MAXIMUM_WAIT_OBJECTS] = {};
};

}  // namespace vrlm::sync
