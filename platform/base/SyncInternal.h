// The waiting core shared by the events of Sync.h and the message queues (not a public face).
//
// Every event has a lock of its own, and every wait a waiter with its own lock and condition: a
// signal wakes only the waiters of that event, each with one notify, and no two events share a
// lock. Lock order: an event's lock, then a waiter's; a waiter never holds its own lock while it
// takes an event's.
#pragma once

#include "platform/base/Types.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vrlm::sync {

struct Waiter {
  std::mutex lock;
  std::condition_variable cv;
  bool woken = false;  // guarded by lock
};

// An event; every field is guarded by its own lock.
struct SyncObject {
  std::mutex lock;
  bool manualReset = false;
  bool signaled = false;
  bool closed = false;
  std::vector<Waiter*> waiters;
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

}  // namespace vrlm::sync
